#include "DirectorySearch.h"

#include "Dialogs.h"
#include "DirectoryLister.h"
#include "FileErrors.h"
#include "FileSystem.h"
#include "FolderChooser.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QScopedValueRollback>

using namespace Platform;
using namespace std::chrono_literals;

namespace {

// Long enough that a search spends its time listing rather than laying out the list after each slice,
// short enough that a key press or a repaint never waits noticeably.
constexpr std::chrono::milliseconds SliceBudget = 12ms;
// Names taken from one file listing before the slice looks at its clock again.
constexpr int NamesPerStep = 1024;
// Names the message about names that are no text shows; the rest it counts.
constexpr qsizetype UnlistedShown = 30;

} // namespace

DirectorySearch::DirectorySearch(QListWidget *files, QListWidget *workList, Dialogs &dialogs, DirectoryLister &lister,
                                 std::function<bool()> includeSubDirectories, QWidget *dialogParent, QObject *parent)
    : QObject(parent), m_dirs(workList), m_dialogs(dialogs), m_lister(lister),
      m_includeSubDirectories(std::move(includeSubDirectories)), m_dialogParent(dialogParent), m_feed(files),
      m_budget(SliceBudget)
{
    m_slice.setSingleShot(true);
    m_slice.setInterval(0);
    connect(&m_slice, &QTimer::timeout, this, &DirectorySearch::runSlice);
}

DirectorySearch::~DirectorySearch() = default;

void DirectorySearch::CmdAddFolder_Click()
{
    const QString folder = BrowseForFolder(m_dialogs, m_dialogParent ? m_dialogParent->window() : nullptr,
                                           QStringLiteral("Select Directory:"));
    if (folder.isEmpty())
        return;
    enqueue(folder, QStringLiteral("*.wav"), false);
}

quint64 DirectorySearch::searchFolder(const QString &folder)
{
    return enqueue(folder, QStringLiteral("*.wav"), false);
}

quint64 DirectorySearch::FindFilesDir(const QString &dirPath, const QString &filespec)
{
    return enqueue(dirPath, filespec, true);
}

quint64 DirectorySearch::enqueue(const QString &folder, const QString &filespec, bool filesOnly)
{
    const quint64 id = ++m_lastId;
    m_queue.append({id, folder, filespec, filesOnly, FileSystem::WithTrailingSeparator(folder)});
    m_slice.start();
    return id;
}

void DirectorySearch::runSlice()
{
    // A message box of this slice runs an event loop of its own; the slice does not start again inside it.
    if (m_inSlice || !isRunning())
        return;
    {
        const QScopedValueRollback inSlice(m_inSlice, true);
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            if (!m_current) {
                if (m_queue.isEmpty())
                    break;
                begin(m_queue.takeFirst());
            }
            step();
            // A folder's file listing starts right after its sub-folder listing, so that the lister serves
            // both from one reading of the folder.
            const bool folderHalfListed = m_current && m_phase == Phase::StartFiles;
            if (!folderHalfListed && clock.elapsed() >= m_budget.count())
                break;
        }
        m_feed.flush();
    }
    if (isRunning()) {
        m_slice.start();
        return;
    }
    m_slice.stop();
    becomeIdle();
}

void DirectorySearch::begin(const Request &request)
{
    m_current = request;
    m_unlisted.clear();
    if (request.filesOnly) {
        // Blanks are kept: in these file systems they belong to the name.
        m_filesDirectory = FileSystem::WithTrailingSeparator(request.folder);
        m_phase = Phase::StartFiles;
    } else {
        m_dirs->addItem(request.folder);
        m_phase = Phase::SubFolders;
        m_searched.clear();
        FolderIdentity identity;
        if (m_lister.folderIdentity(request.folder, identity))
            m_searched.insert(identity);
    }
}

void DirectorySearch::step()
{
    switch (m_phase) {
    case Phase::SubFolders:
        if (m_dirs->count() == 0) {
            end(Outcome::Finished);
            return;
        }
        if (m_includeSubDirectories() && queueSubDirectories(m_dirs->item(0)->text()) == Outcome::GaveUp) {
            end(Outcome::GaveUp);
            return;
        }
        m_filesDirectory = FileSystem::WithTrailingSeparator(m_dirs->item(0)->text());
        m_phase = Phase::StartFiles;
        return;
    case Phase::StartFiles: {
        const FileStepOutcome started = RunFileStep(
            [this] {
                return m_lister.startListing(m_filesDirectory, m_current->filespec,
                                             AttributeHidden | AttributeSystem | AttributeArchive);
            },
            [this](int error) { return fileError(error, m_filesDirectory); });
        if (started == FileStepOutcome::Done) {
            for (const UnlistedName &name : m_lister.unlistedNames())
                m_unlisted.append(m_filesDirectory + name.shown);
            m_phase = Phase::ListFiles;
            return;
        }
        // Giving up on one folder's files gives up that folder only; the search goes on.
        if (started == FileStepOutcome::GaveUp)
            m_gaveUp = true;
        filesListed();
        return;
    }
    case Phase::ListFiles:
        for (int n = 0; n < NamesPerStep; ++n) {
            QString name;
            if (!m_lister.nextName(name)) {
                filesListed();
                return;
            }
            if (m_feed.count() >= MaxFiles) {
                tooManyFiles();
                filesListed();
                return;
            }
            m_feed.append(m_filesDirectory + name, m_current->root);
        }
        return;
    }
}

void DirectorySearch::filesListed()
{
    if (m_current->filesOnly) {
        end(Outcome::Finished);
        return;
    }
    delete m_dirs->takeItem(0);
    m_phase = Phase::SubFolders;
}

void DirectorySearch::end(Outcome outcome)
{
    // An abandoned search leaves nothing behind: the next one starts with its own folder.
    if (outcome == Outcome::GaveUp) {
        m_dirs->clear();
        m_gaveUp = true;
    }
    const quint64 id = m_current->id;
    m_current.reset();
    m_feed.flush();
    if (!m_unlisted.isEmpty())
        showUnlisted(std::exchange(m_unlisted, {}));
    emit searchEnded(id, outcome);
}

void DirectorySearch::showUnlisted(const QStringList &paths)
{
    // Qt holds a name as text and turns bytes that are no UTF-8 into U+FFFD: such a path would name another
    // file, or none. Rather than lose them without a word, the search names them, once.
    QString text = QStringLiteral("Not added: these names are not valid UTF-8, which the file list cannot hold. "
                                  "Rename them to add them.\n\n") +
                   paths.first(std::min(paths.size(), UnlistedShown)).join(u'\n');
    if (paths.size() > UnlistedShown)
        text += QStringLiteral("\n... and %1 more").arg(paths.size() - UnlistedShown);
    m_dialogs.messageBox(m_dialogParent ? m_dialogParent->window() : nullptr, text,
                         Platform::Icon::Exclamation | Platform::Buttons::Ok, QStringLiteral("NOTE:"));
}

void DirectorySearch::becomeIdle()
{
    if (std::exchange(m_gaveUp, false))
        emit runButtonsEnableRequested();
    emit finished();
}

DirectorySearch::Outcome DirectorySearch::queueSubDirectories(const QString &directory)
{
    const QString s = FileSystem::WithTrailingSeparator(directory);
    const FileStepOutcome listing =
        RunFileStep([&] { return m_lister.startListing(s, QStringLiteral("*.*"), AttributeDirectory); },
                    [&](int error) { return fileError(error, s); });
    if (listing == FileStepOutcome::GaveUp)
        return Outcome::GaveUp;
    if (listing == FileStepOutcome::Done) {
        for (const UnlistedName &unlisted : m_lister.unlistedNames()) {
            if (unlisted.attributes & AttributeDirectory)
                m_unlisted.append(s + unlisted.shown + FileSystem::NativeSeparator);
        }
    }
    QString name;
    while (listing == FileStepOutcome::Done && m_lister.nextName(name)) {
        if (name == u"." || name == u"..")
            continue;
        const QString path = s + name;
        int attributes = 0;
        const FileStepOutcome test = RunFileStep([&] { return m_lister.attributes(path, attributes); },
                                                 [&](int error) { return fileError(error, path); });
        if (test == FileStepOutcome::GaveUp)
            return Outcome::GaveUp;
        // Skipping the test runs the step it guards: the name is queued as a folder whatever it is.
        const bool skipped = test == FileStepOutcome::Skipped;
        if (skipped || (attributes & AttributeDirectory)) {
            if (firstVisit(path, attributes) || skipped)
                m_dirs->addItem(path + FileSystem::NativeSeparator);
        }
    }
    return Outcome::Finished;
}

bool DirectorySearch::firstVisit(const QString &folder, int attributes)
{
    // Links are followed, but every real folder is searched once, so a link back up ends. A folder that
    // cannot be told apart is searched when it is no link: it cannot lead back.
    FolderIdentity identity;
    if (!m_lister.folderIdentity(folder, identity))
        return !(attributes & AttributeLink);
    if (m_searched.contains(identity))
        return false;
    m_searched.insert(identity);
    return true;
}

int DirectorySearch::fileError(int errorNumber, const QString &path)
{
    m_feed.flush(); // the person sees every entry found so far
    return ShowFileError(m_dialogs, m_dialogParent ? m_dialogParent->window() : nullptr, errorNumber, path);
}

void DirectorySearch::tooManyFiles()
{
    m_feed.flush();
    m_dialogs.messageBox(m_dialogParent ? m_dialogParent->window() : nullptr,
                         QStringLiteral("TOO MANY FILES!(MAX=30000)"), Platform::Icon::Critical | Platform::Buttons::Ok,
                         QStringLiteral("NOTE:"));
}
