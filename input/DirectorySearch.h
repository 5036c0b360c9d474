#pragma once

#include "DirectoryLister.h"
#include "FileListFeed.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

class QListWidget;
class QWidget;
namespace Platform {
class Dialogs;
} // namespace Platform

// "Add Directory...": every WAV file of a folder, and with "Include SubDirectory" of its sub-folders at
// any depth, appended to the file list. The folders wait in the hidden work list LstDirs, first in first
// out, so the list fills level by level.
//
// The search is driven by the event loop: it works in short slices and returns to the event loop between
// them, so the window stays usable without a nested loop. Folders chosen or dropped while a search runs
// wait their turn and are searched one after another, each as a search of its own.
class DirectorySearch : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxFiles = 30000;
    enum class Outcome { Finished, GaveUp };
    Q_ENUM(Outcome)

    // includeSubDirectories reads "Include SubDirectory" at each folder; dialogParent owns the dialogs.
    DirectorySearch(QListWidget *files, QListWidget *workList, Platform::Dialogs &dialogs,
                    Platform::DirectoryLister &lister, std::function<bool()> includeSubDirectories,
                    QWidget *dialogParent, QObject *parent = nullptr);
    ~DirectorySearch() override;

    // The Click of CmdAddFolder: asks for a folder and queues its search.
    void CmdAddFolder_Click();
    // A dropped folder: searched like a chosen one, without the chooser. Returns the number that
    // searchEnded reports it with.
    quint64 searchFolder(const QString &folder);
    // Queues the listing of every file of dirPath that matches filespec, on its own.
    quint64 FindFilesDir(const QString &dirPath, const QString &filespec);

    // True from the first queued search until the last one has ended.
    bool isRunning() const { return m_current.has_value() || !m_queue.isEmpty(); }
    QListWidget *workList() const { return m_dirs; }

    // How long one slice may work before the window gets its turn; zero makes every step a slice of its
    // own (one folder's sub-folder listing and the start of its file listing, or a bounded run of names),
    // which tests use to come in between.
    void setSliceBudget(std::chrono::milliseconds budget) { m_budget = budget; }

signals:
    // A search that gave up enables Start and the Files and Setting page buttons again; sent when the last
    // queued search has ended, whichever of them gave up.
    void runButtonsEnableRequested();
    // One search (one chosen or dropped folder, or one FindFilesDir) has ended.
    void searchEnded(quint64 id, DirectorySearch::Outcome outcome);
    // The last queued search has ended; queued drops may go on.
    void finished();

private:
    struct Request
    {
        quint64 id = 0;
        QString folder;
        QString filespec;
        bool filesOnly = false; // FindFilesDir on its own: no work list, no sub-folders
        QString root;           // what every file found is listed under: the folder searched
    };
    // Where the current search stands with the first folder of the work list.
    enum class Phase { SubFolders, StartFiles, ListFiles };

    quint64 enqueue(const QString &folder, const QString &filespec, bool filesOnly);
    void runSlice();
    void begin(const Request &request);
    void step();
    void end(Outcome outcome);
    void filesListed();
    void becomeIdle();
    Outcome queueSubDirectories(const QString &directory);
    bool firstVisit(const QString &folder, int attributes);
    // Asks what to do after a file error on path (a folder or a listed name), naming it.
    int fileError(int errorNumber, const QString &path);
    void tooManyFiles();
    void showUnlisted(const QStringList &paths);

    QListWidget *m_dirs;
    Platform::Dialogs &m_dialogs;
    Platform::DirectoryLister &m_lister;
    std::function<bool()> m_includeSubDirectories;
    QWidget *m_dialogParent;
    FileListFeed m_feed;
    QTimer m_slice;
    std::chrono::milliseconds m_budget;
    QList<Request> m_queue;
    std::optional<Request> m_current;
    Phase m_phase = Phase::SubFolders;
    QString m_filesDirectory;                  // of the file listing in progress, with a trailing separator
    QSet<Platform::FolderIdentity> m_searched; // every folder the current search has queued, its own included
    QStringList m_unlisted; // what the current search found but could not add: names that are no text
    quint64 m_lastId = 0;
    bool m_inSlice = false;
    bool m_gaveUp = false; // since the searches last went idle
};
