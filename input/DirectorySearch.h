#pragma once

#include "FileListFeed.h"

#include <QObject>

#include <functional>

class QListWidget;
class QWidget;
namespace Platform {
class Dialogs;
class DirectoryLister;
} // namespace Platform

// "Add Directory...": every WAV file of a folder, and with "Include SubDirectory" of its sub-folders at
// any depth, appended to the file list. The folders wait in the hidden work list LstDirs, first in first
// out, so the list fills level by level.
class DirectorySearch : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxFiles = 30000;
    enum class Outcome { Finished, GaveUp };

    // includeSubDirectories reads "Include SubDirectory" at each folder; dialogParent owns the dialogs.
    DirectorySearch(QListWidget *files, QListWidget *workList, Platform::Dialogs &dialogs,
                    Platform::DirectoryLister &lister, std::function<bool()> includeSubDirectories,
                    QWidget *dialogParent, QObject *parent = nullptr);

    // The Click of CmdAddFolder.
    void CmdAddFolder_Click();
    // A dropped folder: queued in the work list and searched like a chosen one, without the chooser.
    // Returns GaveUp when the person gave up on a file error.
    Outcome searchFolder(const QString &folder);
    // Appends every file of dirPath that matches filespec, with one yield per file.
    void FindFilesDir(const QString &dirPath, const QString &filespec);

    // True while a search works through the work list, also while it yields.
    bool isRunning() const { return m_running; }
    QListWidget *workList() const { return m_dirs; }

signals:
    // Giving up enables Start and the Files and Setting page buttons again.
    void runButtonsEnableRequested();
    // A search has ended; queued drops may go on.
    void finished();

private:
    Outcome runWorkList();
    Outcome queueSubDirectories(const QString &directory);
    int fileError(int errorNumber);
    void yield();

    QListWidget *m_dirs;
    Platform::Dialogs &m_dialogs;
    Platform::DirectoryLister &m_lister;
    std::function<bool()> m_includeSubDirectories;
    QWidget *m_dialogParent;
    FileListFeed m_feed;
    bool m_running = false;
};
