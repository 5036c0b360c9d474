#pragma once

#include "DirectoryLister.h"
#include "FileErrors.h"
#include "FileListFeed.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>

class FileList;
namespace Platform {
class Dialogs;
} // namespace Platform

// "Add Directory...": the sound files of a folder (WAV files, or with "Also convert FLAC, AIFF, Ogg and Opus"
// every format the encoder reads; never MP3 files), and with "Include SubDirectory" those of its sub-folders
// at any depth, appended to the file list. The folders wait in a work queue, first in first out, so the list
// fills level by level.
//
// The search is driven by the event loop: it works in short slices and returns to the event loop between
// them, so the window stays usable. A question (a file error, a full list) is a state of the search: it
// waits for the answer and goes on in the slice that the answer starts. Folders chosen or dropped while a
// search runs wait their turn and are searched one after another, each as a search of its own.
class DirectorySearch : public QObject
{
    Q_OBJECT

public:
    enum class Outcome { Finished, GaveUp };
    Q_ENUM(Outcome)

    // includeSubDirectories tells at each folder whether its sub-folders are searched too. The dialogs decide
    // which window their questions open over (none: no window).
    DirectorySearch(FileList &files, Platform::Dialogs &dialogs, Platform::DirectoryLister &lister,
                    std::function<bool()> includeSubDirectories, QObject *parent = nullptr);
    ~DirectorySearch() override;

    // The Click of CmdAddFolder: asks for a folder and queues its search.
    void CmdAddFolder_Click();
    // A dropped folder: searched like a chosen one, without the chooser. Returns the number that
    // searchEnded reports it with.
    quint64 searchFolder(const QString &folder);
    // "Also convert FLAC, AIFF, Ogg and Opus": folders searched from now on find those too, never MP3s.
    void setAllFormats(bool allFormats) { m_allFormats = allFormats; }

    // True from the first queued search until the last one has ended, questions included.
    bool isRunning() const { return m_state != State::Idle; }
    // The folders the current search has still to list, the one being listed first.
    QStringList pendingFolders() const;

    // How long one slice may work before the window gets its turn; zero makes every step a slice of its
    // own (one folder's sub-folder listing and the start of its file listing, or a bounded run of names),
    // which tests use to come in between.
    void setSliceBudget(std::chrono::milliseconds budget) { m_budget = budget; }

signals:
    // A search that gave up enables Start and the Files and Setting page buttons again; sent when the last
    // queued search has ended, whichever of them gave up.
    void runButtonsEnableRequested();
    // One search (one chosen or dropped folder) has ended.
    void searchEnded(quint64 id, DirectorySearch::Outcome outcome);
    // The last queued search has ended; queued drops may go on.
    void finished();

private:
    // Which of the names the pattern takes are kept.
    enum class Formats {
        WavCountingOthers, // WAV files; the files of the other formats are counted
        Every,             // every format the encoder reads
    };
    struct Request
    {
        quint64 id = 0;
        QString folder;
        QString root; // what every file found is listed under: the folder searched
        Formats formats = Formats::WavCountingOthers;
    };
    enum class State {
        Idle,           // nothing queued
        Listing,        // slices run
        AwaitingAnswer, // a question is open; its answer goes on
    };
    // Where the current search stands with the first folder of the work queue.
    enum class Phase { SubFolders, SubFolderNames, StartFiles, ListFiles };

    quint64 enqueue(const QString &folder, Formats formats);
    void runSlice();
    void begin(const Request &request);
    void step();
    void subFoldersStarted(FileStepOutcome outcome);
    void testSubFolderNames();
    void nameTested(FileStepOutcome outcome);
    void filesStarted(FileStepOutcome outcome);
    void listFiles();
    // Whether the current search keeps a listed file of this name.
    bool takes(const QString &name) const;
    void filesListed();
    void end(Outcome outcome);
    void ended(Outcome outcome);
    bool firstVisit(const QString &folder, int attributes);
    // A question is open: the search waits, and then runs goOn and its next slice.
    void awaitAnswer();
    void answered();
    FileErrorAsker askAbout(const QString &path);
    std::function<void(FileStepOutcome)> whenAnswered(void (DirectorySearch::*goOn)(FileStepOutcome));
    void showUnlisted(const QStringList &paths, Outcome outcome);
    // The "NOTE:" of files left out that "Also convert FLAC, AIFF, Ogg and Opus" would add.
    void tellLeftOut(int count);

    Platform::Dialogs &m_dialogs;
    Platform::DirectoryLister &m_lister;
    std::function<bool()> m_includeSubDirectories;
    FileListFeed m_feed;
    QTimer m_slice;
    std::chrono::milliseconds m_budget;
    State m_state = State::Idle;
    QList<Request> m_queue;
    bool m_allFormats = false;
    std::optional<Request> m_current;
    Phase m_phase = Phase::SubFolders;
    std::deque<QString> m_folders;             // the work queue of the current search
    QString m_filesDirectory;                  // of the folder being listed, with a trailing separator
    QString m_tested;                          // the listed name whose folder test runs
    int m_testedAttributes = 0;                // what that test found
    QSet<Platform::FolderIdentity> m_searched; // every folder the current search has queued, its own included
    QStringList m_unlisted; // what the current search found but could not add: names that are no text
    quint64 m_lastId = 0;
    bool m_gaveUp = false; // since the searches last went idle
    int m_found = 0;       // files found since then
    int m_leftOut = 0;     // and files of the other formats left out
};
