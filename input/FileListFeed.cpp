#include "FileListFeed.h"

#include <QListWidget>

FileListFeed::FileListFeed(QListWidget *list) : m_list(list) {}

FileListFeed::~FileListFeed()
{
    flush();
}

int FileListFeed::count() const
{
    return (m_list ? m_list->count() : 0) + int(m_pending.size());
}

void FileListFeed::append(const QString &path)
{
    m_pending.append(path);
}

void FileListFeed::flush()
{
    if (m_pending.isEmpty())
        return;
    if (m_list)
        m_list->addItems(m_pending);
    m_pending.clear();
}
