/*
 * Owns the program's state and wires its parts at construction: the folder search and drop queue
 * work on the shared file list, and the run's signals feed the done list, the options and the
 * desktop announcer. Start takes a snapshot of options and files, from the RunSource when one is
 * set. When the run asks for files, the source's picker, or else the session's own, runs first,
 * and continueStart follows with a fresh snapshot.
 */
#include "Session.h"

#include "AudioFiles.h"
#include "BatchBookkeeping.h"
#include "BatchRun.h"
#include "Desktop.h"
#include "Dialogs.h"
#include "DirectoryLister.h"
#include "DirectorySearch.h"
#include "DoneList.h"
#include "DropQueue.h"
#include "EncoderLauncher.h"
#include "FileListFeed.h"
#include "OptionsHolder.h"
#include "RunAnnouncer.h"
#include "RunTally.h"
#include "Settings.h"
#include "SettingsFormat.h"

#include <QCoreApplication>
#include <QPointer>

Session::Session(const Platform::Services &services, QObject *parent)
    : QObject(parent), m_services(services), m_options(std::make_unique<OptionsHolder>())
{
    // The search, drops and run are built after this, so each of them sees the filled-in lister;
    // m_ownLister keeps the fallback alive as long as the session.
    if (!m_services.lister) {
        m_ownLister = std::make_unique<Platform::PosixDirectoryLister>();
        m_services.lister = m_ownLister.get();
    }
    // The lambda reads m_includeSubDir at each call, so a later change of the box applies to the
    // next search; only 1 (ticked) searches sub-folders, and 2 (grayed) does not.
    m_search = new DirectorySearch(
        m_files, *m_services.dialogs, *m_services.lister, [this] { return m_includeSubDir == 1; }, this);
    m_drops = new DropQueue(m_files, *m_search, *m_services.dialogs, *m_services.lister, this);
    // A drop asks the window for a page through pageWanted; the files it added go to
    // convertDropped.
    m_drops->setActions({[this](Page page) { emit pageWanted(page); },
                         [this](const QList<FileEntry> &added) { convertDropped(added); }});
    m_done = new DoneList(this);
    m_run = new BatchRun(m_services, this);

    // Only the AllFormats option concerns the search and the drops; other changes are not followed
    // here.
    connect(m_options.get(), &OptionsHolder::changed, this, [this](Option option) {
        if (option == Option::AllFormats)
            followAllFormats();
    });
    connect(m_run, &BatchRun::tagsExtracted, m_options.get(), &OptionsHolder::showExtraction);
    connect(m_run, &BatchRun::doneListCleared, m_done, &DoneList::clear);
    // The entry is appended before fileDone, so the progress the announcer gets already counts
    // this file.
    connect(m_run, &BatchRun::fileDone, this, [this](const DoneEntry &entry) {
        m_done->append(entry);
        fileDone();
    });
    // Slots run in the order they were connected, so the announcer hears of the run before
    // runningChanged reaches the window.
    connect(m_run, &BatchRun::runningChanged, this, &Session::announceRun);
    connect(m_run, &BatchRun::runningChanged, this, &Session::runningChanged);
    connect(m_run, &BatchRun::filesWanted, this, [this] {
        // The QPointer makes goOn do nothing if the run is deleted while the picker's dialog is
        // still open.
        const auto goOn = [run = QPointer<BatchRun>(m_run), this] {
            if (run)
                run->continueStart(snapshot());
        };
        if (m_source.pickFiles)
            m_source.pickFiles(goOn);
        else
            pickFiles(goOn);
    });
}

Session::~Session()
{
    // What fills the list goes before the list does.
    delete m_drops;
    // As children of this object they would otherwise be deleted by ~QObject, after m_files is
    // already gone; the drops go first since they were built on the search.
    delete m_search;
}

void Session::load()
{
    m_options->load(*m_services.settings);
    // Example: a stored 0 or 2 applies as it is; 1, or any other value such as 5, becomes 1. Since
    // remember defaults to true, the state is written back, except when it equals the current
    // state: a stored 0 at start-up neither saves nor emits, because m_includeSubDir is already 0.
    switch (const int state = m_services.settings->value(SettingKeys::IncludeSubDir)) {
    case 0:
    case 2:
        setIncludeSubDir(state);
        break;
    default:
        // A stored value the box cannot show counts like an absent one: ticked.
        setIncludeSubDir(1);
        break;
    }
}

void Session::setIncludeSubDir(int state, bool remember)
{
    // Setting the present state again does nothing, so listeners and the store only hear real
    // changes.
    if (state == m_includeSubDir)
        return;
    m_includeSubDir = state;
    if (remember)
        m_services.settings->setValue(SettingKeys::IncludeSubDir, state);
    emit includeSubDirChanged(state);
}

void Session::followAllFormats()
{
    const bool allFormats = m_options->run().allFormats;
    m_search->setAllFormats(allFormats);
    m_drops->setAllFormats(allFormats);
}

RunSettings Session::runSettings() const
{
    const OptionsState &options = m_options->state();
    RunSettings settings;
    settings.options = options.options;
    settings.tagBlock = options.extraction.block;
    settings.extractTags = options.extraction.enabled;
    settings.tags = options.extraction.results;
    settings.outputDirectory = Batch::OutputDirectoryOf(options.options.outputDirectory);
    settings.missingOutputDirectory = Batch::MissingOutputDirectoryOf(options.options.outputDirectory);
    settings.overwrite = options.options.overwrite;
    settings.simultaneous = SimultaneousConversions(options.run.jobs);
    settings.keepFolders = options.run.keepFolders;
    settings.skipDone = options.run.skipDone;
    settings.folderCover = options.run.folderCover;
    settings.namePattern = options.run.namePattern;
    settings.portableNames = options.run.portableNames;
    // Each entry's path and folder are copied into the settings, so later edits of the list do not
    // change a snapshot already taken.
    settings.files.reserve(m_files.count());
    for (const FileEntry &file : m_files.entries())
        settings.files.append({file.path, file.folder});
    return settings;
}

RunSettings Session::snapshot() const
{
    // A set source replaces the session's values wholesale; without one, runSettings builds them
    // from the options and the list.
    return m_source.settings ? m_source.settings() : runSettings();
}

void Session::pickFiles(std::function<void()> afterwards)
{
    // Every format: all the encoder reads first, then WAV alone, then anything.
    const QString filter =
        m_options->run().allFormats
            ? tr("Sound files (%1);;Wave files(*.wav);;All files (*)").arg(AudioFiles::EncodablePatterns())
            : tr("Wave files(*.wav)");
    m_services.dialogs->chooseFiles(nullptr, tr("Open Wave files (allows multiple selections)"), filter, this,
                                    [this, afterwards = std::move(afterwards)](const QStringList &picked) {
                                        // The dialog may return files of several folders (typed names, "Recent", a
                                        // search): each full path is listed as it is.
                                        if (m_files.append(picked) < picked.size()) {
                                            TellTooManyFiles(*m_services.dialogs, nullptr, this, afterwards);
                                            return;
                                        }
                                        // A cancelled dialog gives an empty list, which appends
                                        // nothing and still reaches afterwards.
                                        if (afterwards)
                                            afterwards();
                                    });
}

void Session::addFolder()
{
    m_search->CmdAddFolder_Click();
}

void Session::start()
{
    m_run->start(snapshot());
}

void Session::cancel()
{
    m_run->cancel();
}

void Session::convertDropped(const QList<FileEntry> &added)
{
    // During a run the dropped files join it; its done list stays as it is.
    if (m_run->isRunning()) {
        QList<RunFile> files;
        files.reserve(added.size());
        for (const FileEntry &entry : added)
            files.append({entry.path, entry.folder});
        m_run->join(files);
        return;
    }
    // With no run going, start() takes a snapshot of the whole list (or of the run source), not
    // only of the dropped files.
    start();
}

void Session::fileDone()
{
    // The taskbar counts finished files: it is full when the last one is, not when it starts.
    if (m_services.announcer)
        m_services.announcer->runProgress(OverallFraction(m_done->count(), m_run->fileCount()));
}

void Session::announceRun(bool running)
{
    if (!m_services.announcer)
        return;
    if (running) {
        m_services.announcer->runStarted();
        // A run with no files gets no first progress call.
        if (m_run->fileCount() > 0)
            m_services.announcer->runProgress(0.0);
        return;
    }
    // The summary counts every entry of the done list with RunTally, measured against the run's
    // file count.
    RunTally tally;
    for (const DoneEntry &entry : m_done->entries())
        tally.count(entry);
    m_services.announcer->runEnded(tally.text(m_run->fileCount()));
}

void Session::openDone(int row)
{
    // Rows outside the done list are ignored without a message.
    if (row < 0 || row >= m_done->count())
        return;
    const DoneEntry entry = m_done->at(row);
    if (!entry.opens())
        return;
    // Only the ShellOpenError result brings the message, which shows that constant as the error
    // number.
    if (Platform::ShellOpen(*m_services.desktop, entry.file()) == Platform::ShellOpenError) {
        m_services.dialogs->tell(nullptr,
                                 tr("Could not open\r\n%1\r\n(error %2: the file is gone, or no program on this "
                                    "desktop opens this kind of file).")
                                     .arg(entry.file())
                                     .arg(Platform::ShellOpenError),
                                 Platform::Icon::Exclamation | Platform::Buttons::Ok, QString());
    }
}

void Session::unload()
{
    m_run->unload();
}
