#include "FileListFeed.h"

#include <QListWidget>

static_assert(FileListFeed::RootRole == Qt::UserRole + 1);

FileListFeed::FileListFeed(QListWidget *list) : m_list(list) {}

FileListFeed::~FileListFeed()
{
    flush();
}

int FileListFeed::count() const
{
    return (m_list ? m_list->count() : 0) + int(m_pending.size());
}

void FileListFeed::append(const QString &path, const QString &root)
{
    m_pending.append({path, root});
}

void FileListFeed::flush()
{
    if (m_pending.isEmpty())
        return;
    if (m_list) {
        // Items get their data before they join the list: no change signal per entry.
        for (const Entry &entry : std::as_const(m_pending)) {
            auto *item = new QListWidgetItem(entry.path);
            if (!entry.root.isEmpty())
                item->setData(RootRole, entry.root);
            m_list->addItem(item);
        }
    }
    m_pending.clear();
}

QString FileListFeed::rootOf(const QListWidget &list, int row)
{
    const QListWidgetItem *item = list.item(row);
    return item ? item->data(RootRole).toString() : QString();
}
