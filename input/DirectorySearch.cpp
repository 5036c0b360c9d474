#include "DirectorySearch.h"

#include "Dialogs.h"
#include "DirectoryLister.h"
#include "FileErrors.h"
#include "FileSystem.h"
#include "FolderChooser.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QScopeGuard>

using namespace Platform;

DirectorySearch::DirectorySearch(QListWidget *files, QListWidget *workList, Dialogs &dialogs, DirectoryLister &lister,
                                 std::function<bool()> includeSubDirectories, QWidget *dialogParent, QObject *parent)
    : QObject(parent), m_dirs(workList), m_dialogs(dialogs), m_lister(lister),
      m_includeSubDirectories(std::move(includeSubDirectories)), m_dialogParent(dialogParent), m_feed(files)
{}

void DirectorySearch::CmdAddFolder_Click()
{
    const QString folder = BrowseForFolder(m_dialogs, m_dialogParent ? m_dialogParent->window() : nullptr,
                                           QStringLiteral("Select Directory:"));
    if (folder.isEmpty())
        return;
    m_dirs->addItem(folder);
    // A search that is still yielding takes the new folder in its turn: one listing at a time.
    if (m_running)
        return;
    if (runWorkList() == Outcome::GaveUp)
        emit runButtonsEnableRequested();
}

DirectorySearch::Outcome DirectorySearch::searchFolder(const QString &folder)
{
    m_dirs->addItem(folder);
    if (m_running)
        return Outcome::Finished;
    return runWorkList();
}

DirectorySearch::Outcome DirectorySearch::runWorkList()
{
    m_running = true;
    Outcome outcome = Outcome::Finished;
    while (m_dirs->count() > 0) {
        if (m_includeSubDirectories() && queueSubDirectories(m_dirs->item(0)->text()) == Outcome::GaveUp) {
            outcome = Outcome::GaveUp;
            break;
        }
        FindFilesDir(m_dirs->item(0)->text(), QStringLiteral("*.wav"));
        delete m_dirs->takeItem(0);
    }
    // An abandoned search leaves nothing behind: the next one starts with its own folder.
    if (outcome == Outcome::GaveUp)
        m_dirs->clear();
    m_feed.flush();
    m_running = false;
    emit finished();
    return outcome;
}

DirectorySearch::Outcome DirectorySearch::queueSubDirectories(const QString &directory)
{
    const QString s = FileSystem::WithTrailingSeparator(directory);
    bool listed = true;
    for (;;) {
        const int error = m_lister.startListing(s, QStringLiteral("*.*"), AttributeDirectory);
        if (error == 0)
            break;
        const int code = fileError(error);
        if (code == FileErrorRepeat)
            continue;
        if (code != FileErrorSkip)
            return Outcome::GaveUp;
        listed = false;
        break;
    }
    QString name;
    while (listed && m_lister.nextName(name)) {
        if (name == u"." || name == u"..")
            continue;
        const QString path = s + name;
        for (;;) {
            int attributes = 0;
            const int error = m_lister.attributes(path, attributes);
            if (error == 0) {
                // Links are not followed: one that points back to a parent would never end.
                if ((attributes & AttributeDirectory) && !(attributes & AttributeLink))
                    m_dirs->addItem(path + FileSystem::NativeSeparator);
                break;
            }
            const int code = fileError(error);
            if (code == FileErrorRepeat)
                continue;
            if (code != FileErrorSkip)
                return Outcome::GaveUp;
            m_dirs->addItem(path + FileSystem::NativeSeparator); // skipping the test runs the step it guards
            break;
        }
    }
    return Outcome::Finished;
}

void DirectorySearch::FindFilesDir(const QString &dirPath, const QString &filespec)
{
    // Called on its own, it hands its entries over before returning; inside a search, the search does.
    const auto handOver = qScopeGuard([this] {
        if (!m_running)
            m_feed.flush();
    });
    // Blanks are kept: in these file systems they belong to the name.
    const QString directory = FileSystem::WithTrailingSeparator(dirPath);
    for (;;) {
        const int error =
            m_lister.startListing(directory, filespec, AttributeHidden | AttributeSystem | AttributeArchive);
        if (error == 0)
            break;
        const int code = fileError(error);
        if (code == FileErrorRepeat)
            continue;
        if (code != FileErrorSkip)
            emit runButtonsEnableRequested();
        return;
    }
    QString name;
    bool listed = m_lister.nextName(name);
    for (;;) {
        yield();
        if (!listed)
            return;
        if (m_feed.count() >= MaxFiles) {
            m_feed.flush();
            m_dialogs.messageBox(m_dialogParent ? m_dialogParent->window() : nullptr,
                                 QStringLiteral("TOO MANY FILES!(MAX=30000)"),
                                 Platform::Icon::Critical | Platform::Buttons::Ok, QStringLiteral("NOTE:"));
            return;
        }
        m_feed.append(directory + name);
        listed = m_lister.nextName(name);
    }
}

int DirectorySearch::fileError(int errorNumber)
{
    m_feed.flush(); // the person sees every entry found so far
    return ShowFileError(m_dialogs, m_dialogParent ? m_dialogParent->window() : nullptr, errorNumber);
}

void DirectorySearch::yield()
{
    m_feed.flushIfDue();
    QCoreApplication::processEvents();
}
