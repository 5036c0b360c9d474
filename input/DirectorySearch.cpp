#include "DirectorySearch.h"

#include "AudioFiles.h"
#include "Dialogs.h"
#include "DirectoryLister.h"
#include "FileErrors.h"
#include "FileSystem.h"

#include <QElapsedTimer>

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

DirectorySearch::DirectorySearch(FileList &files, Dialogs &dialogs, DirectoryLister &lister,
                                 std::function<bool()> includeSubDirectories, QObject *parent)
    : QObject(parent), m_dialogs(dialogs), m_lister(lister), m_includeSubDirectories(std::move(includeSubDirectories)),
      m_feed(files), m_budget(SliceBudget)
{
    m_slice.setSingleShot(true);
    m_slice.setInterval(0);
    connect(&m_slice, &QTimer::timeout, this, &DirectorySearch::runSlice);
}

DirectorySearch::~DirectorySearch() = default;

void DirectorySearch::CmdAddFolder_Click()
{
    m_dialogs.chooseFolder(nullptr, tr("Select Directory:"), this, [this](const QString &folder) {
        if (!folder.isEmpty())
            searchFolder(folder);
    });
}

quint64 DirectorySearch::searchFolder(const QString &folder)
{
    // Every name is listed either way: without every format, the other formats are counted, to say so.
    return enqueue(folder, m_allFormats ? Formats::Every : Formats::WavCountingOthers);
}

QStringList DirectorySearch::pendingFolders() const
{
    return QStringList(m_folders.begin(), m_folders.end());
}

quint64 DirectorySearch::enqueue(const QString &folder, Formats formats)
{
    const quint64 id = ++m_lastId;
    m_queue.append({id, folder, FileSystem::WithTrailingSeparator(folder), formats});
    // While a question is open the search goes on with its answer.
    if (m_state == State::Idle)
        m_state = State::Listing;
    if (m_state == State::Listing)
        m_slice.start();
    return id;
}

void DirectorySearch::runSlice()
{
    if (m_state != State::Listing)
        return;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (!m_current) {
            if (m_queue.isEmpty())
                break;
            begin(m_queue.takeFirst());
        }
        step();
        if (m_state == State::AwaitingAnswer)
            break;
        // A folder's file listing starts right after its sub-folder listing, so that the lister serves
        // both from one reading of the folder.
        const bool folderHalfListed = m_current && (m_phase == Phase::SubFolderNames || m_phase == Phase::StartFiles);
        if (!folderHalfListed && clock.elapsed() >= m_budget.count())
            break;
    }
    m_feed.flush();
    if (m_state == State::AwaitingAnswer)
        return;
    if (m_current || !m_queue.isEmpty()) {
        m_slice.start();
        return;
    }
    // Said once when the searches found nothing the list takes, only files that another box would add.
    const int leftOut = std::exchange(m_leftOut, 0);
    if (std::exchange(m_found, 0) == 0 && leftOut > 0) {
        tellLeftOut(leftOut);
        return;
    }
    m_state = State::Idle;
    if (std::exchange(m_gaveUp, false))
        emit runButtonsEnableRequested();
    emit finished();
}

void DirectorySearch::begin(const Request &request)
{
    m_current = request;
    m_unlisted.clear();
    m_folders.push_back(request.folder);
    m_phase = Phase::SubFolders;
    m_searched.clear();
    FolderIdentity identity;
    if (m_lister.folderIdentity(request.folder, identity))
        m_searched.insert(identity);
}

void DirectorySearch::awaitAnswer()
{
    m_state = State::AwaitingAnswer;
    m_feed.flush(); // the person sees every entry found so far
}

void DirectorySearch::answered()
{
    m_state = State::Listing;
    m_slice.start();
}

FileErrorAsker DirectorySearch::askAbout(const QString &path)
{
    return [this, path](int errorNumber, FileErrorHandler handler) {
        awaitAnswer();
        ShowFileError(m_dialogs, nullptr, errorNumber, path, this, std::move(handler));
    };
}

std::function<void(FileStepOutcome)> DirectorySearch::whenAnswered(void (DirectorySearch::*goOn)(FileStepOutcome))
{
    return [this, goOn](FileStepOutcome outcome) {
        (this->*goOn)(outcome);
        answered();
    };
}

void DirectorySearch::step()
{
    switch (m_phase) {
    case Phase::SubFolders: {
        if (m_folders.empty()) {
            end(Outcome::Finished);
            return;
        }
        m_filesDirectory = FileSystem::WithTrailingSeparator(m_folders.front());
        if (!m_includeSubDirectories()) {
            m_phase = Phase::StartFiles;
            return;
        }
        const std::optional<FileStepOutcome> listing = RunFileStep(
            [this] { return m_lister.startListing(m_filesDirectory, QStringLiteral("*.*"), AttributeDirectory); },
            askAbout(m_filesDirectory), whenAnswered(&DirectorySearch::subFoldersStarted));
        if (listing)
            subFoldersStarted(*listing);
        return;
    }
    case Phase::SubFolderNames:
        testSubFolderNames();
        return;
    case Phase::StartFiles: {
        // Hidden files stay out, as file managers leave them out: "._x.flac" beside every file of a disk that
        // a Mac has written is no sound file.
        const std::optional<FileStepOutcome> started = RunFileStep(
            [this] {
                return m_lister.startListing(m_filesDirectory, QStringLiteral("*"), AttributeSystem | AttributeArchive);
            },
            askAbout(m_filesDirectory), whenAnswered(&DirectorySearch::filesStarted));
        if (started)
            filesStarted(*started);
        return;
    }
    case Phase::ListFiles:
        listFiles();
        return;
    }
}

void DirectorySearch::subFoldersStarted(FileStepOutcome outcome)
{
    switch (outcome) {
    case FileStepOutcome::Done:
        for (const UnlistedName &unlisted : m_lister.unlistedNames()) {
            if (unlisted.attributes & AttributeDirectory)
                m_unlisted.append(m_filesDirectory + unlisted.shown + FileSystem::NativeSeparator);
        }
        m_phase = Phase::SubFolderNames;
        return;
    case FileStepOutcome::Skipped:
        m_phase = Phase::StartFiles;
        return;
    case FileStepOutcome::GaveUp:
        end(Outcome::GaveUp);
        return;
    }
}

void DirectorySearch::testSubFolderNames()
{
    while (m_state == State::Listing && m_current && m_phase == Phase::SubFolderNames) {
        if (m_tested.isEmpty()) {
            QString name;
            if (!m_lister.nextName(name)) {
                m_phase = Phase::StartFiles;
                return;
            }
            if (name == u"." || name == u"..")
                continue;
            m_tested = m_filesDirectory + name;
        }
        const std::optional<FileStepOutcome> test = RunFileStep(
            [this] {
                m_testedAttributes = 0;
                return m_lister.attributes(m_tested, m_testedAttributes);
            },
            askAbout(m_tested), whenAnswered(&DirectorySearch::nameTested));
        if (!test)
            return;
        nameTested(*test);
    }
}

void DirectorySearch::nameTested(FileStepOutcome outcome)
{
    const QString path = std::exchange(m_tested, {});
    if (outcome == FileStepOutcome::GaveUp) {
        end(Outcome::GaveUp);
        return;
    }
    // Skipping the test runs the step it guards: the name is queued as a folder whatever it is.
    const bool skipped = outcome == FileStepOutcome::Skipped;
    if (skipped || (m_testedAttributes & AttributeDirectory)) {
        if (firstVisit(path, m_testedAttributes) || skipped)
            m_folders.push_back(path + FileSystem::NativeSeparator);
    }
}

void DirectorySearch::filesStarted(FileStepOutcome outcome)
{
    if (outcome == FileStepOutcome::Done) {
        for (const UnlistedName &name : m_lister.unlistedNames()) {
            if (takes(name.shown))
                m_unlisted.append(m_filesDirectory + name.shown);
        }
        m_phase = Phase::ListFiles;
        return;
    }
    // Giving up on one folder's files gives up that folder only; the search goes on.
    if (outcome == FileStepOutcome::GaveUp)
        m_gaveUp = true;
    filesListed();
}

void DirectorySearch::listFiles()
{
    for (int n = 0; n < NamesPerStep; ++n) {
        QString name;
        if (!m_lister.nextName(name)) {
            filesListed();
            return;
        }
        // The listing takes every file, and only the ones of the formats asked for are kept.
        if (!takes(name)) {
            if (m_current->formats == Formats::WavCountingOthers && AudioFiles::IsEncodable(name))
                ++m_leftOut;
            continue;
        }
        ++m_found;
        if (!m_feed.append(m_filesDirectory + name, m_current->root)) {
            awaitAnswer();
            TellTooManyFiles(m_dialogs, nullptr, this, [this] {
                filesListed();
                answered();
            });
            return;
        }
    }
}

bool DirectorySearch::takes(const QString &name) const
{
    switch (m_current->formats) {
    case Formats::WavCountingOthers:
        return AudioFiles::IsWav(name);
    case Formats::Every:
        return AudioFiles::IsEncodable(name);
    }
    return false;
}

void DirectorySearch::filesListed()
{
    m_folders.pop_front();
    m_phase = Phase::SubFolders;
}

void DirectorySearch::end(Outcome outcome)
{
    // An abandoned search leaves nothing behind: the next one starts with its own folder.
    if (outcome == Outcome::GaveUp) {
        m_folders.clear();
        m_tested.clear();
        m_phase = Phase::SubFolders;
        m_gaveUp = true;
    }
    m_feed.flush();
    if (!m_unlisted.isEmpty()) {
        showUnlisted(std::exchange(m_unlisted, {}), outcome);
        return;
    }
    ended(outcome);
}

void DirectorySearch::ended(Outcome outcome)
{
    const quint64 id = m_current->id;
    m_current.reset();
    emit searchEnded(id, outcome);
}

void DirectorySearch::showUnlisted(const QStringList &paths, Outcome outcome)
{
    // Qt holds a name as text and turns bytes that are no UTF-8 into U+FFFD: such a path would name another
    // file, or none. Rather than lose them without a word, the search names them, once.
    QString text = tr("Not added: these names are not valid UTF-8, which the file list cannot hold. "
                      "Rename them to add them.\n\n") +
                   paths.first(std::min(paths.size(), UnlistedShown)).join(u'\n');
    if (paths.size() > UnlistedShown)
        text += tr("\n... and %1 more").arg(paths.size() - UnlistedShown);
    awaitAnswer();
    m_dialogs.ask(nullptr, text, Platform::Icon::Exclamation | Platform::Buttons::Ok, tr("NOTE:"), this,
                  [this, outcome](Platform::Answer) {
                      ended(outcome);
                      answered();
                  });
}

void DirectorySearch::tellLeftOut(int count)
{
    const QString text =
        count == 1 ? tr("No WAV file was found, but 1 file of another format (FLAC, AIFF, Ogg or Opus) was left "
                        "out.\n\nTick \"Also convert FLAC, AIFF, Ogg and Opus\" on the Setting page (Advanced) "
                        "to add it.")
                   : tr("No WAV file was found, but %1 files of other formats (FLAC, AIFF, Ogg or Opus) were left "
                        "out.\n\nTick \"Also convert FLAC, AIFF, Ogg and Opus\" on the Setting page (Advanced) "
                        "to add them.")
                         .arg(count);
    awaitAnswer();
    m_dialogs.ask(nullptr, text, Platform::Icon::Information | Platform::Buttons::Ok, tr("NOTE:"), this,
                  [this](Platform::Answer) { answered(); });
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
