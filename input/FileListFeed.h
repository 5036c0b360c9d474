#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class FileList;
class QObject;
class QWidget;
namespace Platform {
class Dialogs;
}

// Found files on their way into the file list. A list view lays itself out after every insertion it sees
// between two turns of the event loop, so the entries of one slice of work gather here and reach the list
// together when the slice ends, and before any message box. Nothing is ever held back across a turn of the
// event loop: every handler (Start, Remove, Clear, the picker, a drop, Convert) sees every entry found.
class FileListFeed
{
public:
    explicit FileListFeed(FileList &list);
    FileListFeed(const FileListFeed &) = delete;
    FileListFeed &operator=(const FileListFeed &) = delete;

    // Entries in the list plus those still to reach it.
    int count() const;
    // Takes path, found under folder (empty for a file added on its own), unless the list has no room
    // left for it; then returns false, and the caller stops adding and says so with TellTooManyFiles.
    bool append(const QString &path, const QString &folder = {});
    void flush();

private:
    FileList &m_list;
    QStringList m_paths; // all found under m_folder
    QString m_folder;
};

// "TOO MANY FILES!(MAX=30000)", the one message of a full list, whichever way the files came; then runs
// once the person has answered (not at all once context is gone).
void TellTooManyFiles(Platform::Dialogs &dialogs, QWidget *parent, const QObject *context, std::function<void()> then);
