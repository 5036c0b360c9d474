/*
 * Gathers found paths in a FileListFeed and hands them to the FileList in batches, one batch per
 * run of paths under the same folder. A change of folder or an explicit flush passes the gathered
 * paths on. TellTooManyFiles shows the full-list message through the platform dialogs.
 */
#include "FileListFeed.h"

#include "Dialogs.h"
#include "FileList.h"

#include <QCoreApplication>

FileListFeed::FileListFeed(FileList &list) : m_list(list) {}

int FileListFeed::count() const
{
    return m_list.count() + int(m_paths.size());
}

bool FileListFeed::append(const QString &path, const QString &folder)
{
    // Buffered paths count against m_list.room(), so append refuses once the batch has reached it.
    if (m_paths.size() >= m_list.room())
        return false;
    if (folder != m_folder) {
        // A batch carries a single folder, so the paths of the previous folder go to the list
        // before the folder changes.
        flush();
        m_folder = folder;
    }
    m_paths.append(path);
    return true;
}

void FileListFeed::flush()
{
    if (m_paths.isEmpty())
        return;
    m_list.append(m_paths, m_folder);
    m_paths.clear();
}

void TellTooManyFiles(Platform::Dialogs &dialogs, QWidget *parent, const QObject *context, std::function<void()> then)
{
    dialogs.ask(parent, QCoreApplication::translate("FileList", "TOO MANY FILES!(MAX=%1)").arg(FileList::MaxFiles),
                Platform::Icon::Critical | Platform::Buttons::Ok, QCoreApplication::translate("FileList", "NOTE:"),
                context, [then = std::move(then)](Platform::Answer) {
                    // An empty function is accepted; then answering only closes the message.
                    if (then)
                        then();
                });
}
