#pragma once

#include <QList>
#include <QPointer>
#include <QString>

class QListWidget;

// Found files on their way into the file list. A list view lays itself out after every insertion it sees
// between two turns of the event loop, so the entries of one slice of work gather here and reach the list
// together when the slice ends, and before any message box. Nothing is ever held back across a turn of the
// event loop: every handler (Start, Remove, Clear, the picker, a drop, Convert) sees every entry found.
class FileListFeed
{
public:
    // Item data of an entry found by a folder search: the folder that was searched (the one chosen or
    // dropped, not the sub-folder the file lies in), ending in a separator. Being the entry's own data, it
    // goes wherever the entry goes: Remove and Clear keep it right.
    static constexpr int RootRole = 0x0100 + 1; // Qt::UserRole + 1

    explicit FileListFeed(QListWidget *list);
    ~FileListFeed();
    FileListFeed(const FileListFeed &) = delete;
    FileListFeed &operator=(const FileListFeed &) = delete;

    // Entries in the list plus those still to reach it.
    int count() const;
    // root is the searched folder, empty for a file added on its own.
    void append(const QString &path, const QString &root = {});
    void flush();

    // The searched folder of a list entry; empty for a file added on its own.
    static QString rootOf(const QListWidget &list, int row);

private:
    struct Entry
    {
        QString path;
        QString root;
    };

    QPointer<QListWidget> m_list;
    QList<Entry> m_pending;
};
