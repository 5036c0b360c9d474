#pragma once

#include "FileList.h"
#include "Page.h"
#include "RunSettings.h"
#include "Services.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class BatchRun;
class DirectorySearch;
class DoneList;
class DropQueue;
class OptionsHolder;
namespace Platform {
class DirectoryLister;
}

// The program without its window: the one owner of every value the program has. It holds the options, the
// file list, "Include SubDirectory", the folder search and the drop queue, the run and its done list. The
// window's pages bind their controls to it and own nothing; corvalen-batch drives the same session from a
// terminal. Questions go through the services' dialogs, which decide where (and whether) they are shown.
class Session : public QObject
{
    Q_OBJECT

public:
    // Where Start gets what it converts and how "Select files now?" picks files: by default the session's own
    // values and its own picker.
    struct RunSource
    {
        std::function<RunSettings()> settings;
        std::function<void(std::function<void()> afterwards)> pickFiles;
    };

    explicit Session(const Platform::Services &services, QObject *parent = nullptr);
    ~Session() override;

    const Platform::Services &services() const { return m_services; }
    OptionsHolder &options() const { return *m_options; }
    FileList &files() { return m_files; }
    const FileList &files() const { return m_files; }
    DirectorySearch &search() const { return *m_search; }
    DropQueue &drops() const { return *m_drops; }
    BatchRun &run() const { return *m_run; }
    DoneList &doneList() const { return *m_done; }

    // Start-up: the saved options and "Include SubDirectory".
    void load();

    // "Include SubDirectory": 0 clear, 1 ticked, 2 grayed (only the store sets it). A change is saved, unless
    // it holds for this session only (a command line's choice).
    int includeSubDir() const { return m_includeSubDir; }
    void setIncludeSubDir(int state, bool remember = true);

    // What Start converts: the options and the file list as they are now.
    RunSettings runSettings() const;
    void setRunSource(RunSource source) { m_source = std::move(source); }

    // "Add F&ile...": picks several files and appends them, within the limit; then runs afterwards, also when
    // the person cancelled.
    void pickFiles(std::function<void()> afterwards = {});
    // "Add Directory...": asks for a folder and searches it.
    void addFolder();
    // Start and Cancel of the run.
    void start();
    void cancel();
    // Opens the converted file of a done-list row with the desktop's handler; other rows open nothing.
    void openDone(int row);
    // The Unload steps: the run stops hearing its encoders and launches nothing more.
    void unload();

signals:
    void includeSubDirChanged(int state);
    // A drop wants the window to show a page (the Files page while it adds, the Convert page when it starts).
    void pageWanted(Page page);
    // Start is free again, or taken: a run began or ended.
    void runningChanged(bool running);

private:
    void convertDropped(const QList<FileEntry> &added);
    void followAllFormats();
    void announceRun(bool running);
    void fileDone();
    RunSettings snapshot() const;

    Platform::Services m_services;
    std::unique_ptr<Platform::DirectoryLister> m_ownLister;
    std::unique_ptr<OptionsHolder> m_options;
    FileList m_files;
    int m_includeSubDir = 0;
    DirectorySearch *m_search = nullptr;
    DropQueue *m_drops = nullptr;
    DoneList *m_done = nullptr;
    BatchRun *m_run = nullptr;
    RunSource m_source;
};
