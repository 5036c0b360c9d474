#pragma once

#include <QPointer>
#include <QStringList>

class QListWidget;

// Found files on their way into the file list. A list view lays itself out after every insertion it sees
// between two turns of the event loop, so the entries of one slice of work gather here and reach the list
// together when the slice ends, and before any message box. Nothing is ever held back across a turn of the
// event loop: every handler (Start, Remove, Clear, the picker, a drop, Convert) sees every entry found.
class FileListFeed
{
public:
    explicit FileListFeed(QListWidget *list);
    ~FileListFeed();
    FileListFeed(const FileListFeed &) = delete;
    FileListFeed &operator=(const FileListFeed &) = delete;

    // Entries in the list plus those still to reach it.
    int count() const;
    void append(const QString &path);
    void flush();

private:
    QPointer<QListWidget> m_list;
    QStringList m_pending;
};
