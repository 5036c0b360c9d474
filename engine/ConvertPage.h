#pragma once

#include "DoneEntry.h"
#include "RunFlags.h"
#include "RunSettings.h"
#include "RunTally.h"

#include "Dialogs.h"

#include <QFrame>

#include <functional>
#include <memory>

class BatchRun;
class ProgressShape;
class QLabel;
class QListWidget;
class QPushButton;
class RunTrace;
namespace Platform {
struct Services;
}

// The Convert page, FraWin(2): the two progress bars, the done list, Start and Cancel. It shows the batch
// run (BatchRun) and hands it the presses of its buttons.
class ConvertPage : public QFrame
{
    Q_OBJECT

public:
    // Where Start gets what it converts: a snapshot of the window's pages, and the file picker that
    // "Select files now?" opens (it calls afterwards once the picker has closed).
    struct RunSource
    {
        std::function<RunSettings()> settings;
        std::function<void(std::function<void()> afterwards)> pickFiles;
    };

    explicit ConvertPage(const Platform::Services &services, QWidget *parent = nullptr);
    ~ConvertPage() override;

    void setRunSource(RunSource source) { m_source = std::move(source); }

    // Start: converts every entry of the file list. Returns once the first files are launched; the run
    // goes on as the encoders report.
    void CmdStart_Click();
    // Cancel: the first stops the run on its next turn; a second one, while the first is still pending,
    // offers to break at once.
    void CmdCancel_Click();
    // Double-click on the done list: opens a converted file with the desktop's default application.
    void LstDone_DblClick();
    // Start is enabled unless a run is in progress; after a give-up of the folder search too.
    void showStartState();
    // One line of the done list; the line keeps its outcome and file for the double-click.
    void addDoneEntry(const DoneEntry &entry);

    // HookMessageWindow: reports from encoders reach the page from now on. A second call changes nothing.
    void installProgressHook();
    // UnhookMessageWindow: reports are no longer heard.
    void uninstallProgressHook();
    bool progressHookInstalled() const;
    // The Unload steps of the engine: unhook, clear EncoderBusy, cancel, delete the run trace.
    void unload();

    BatchRun &run() const { return *m_run; }
    const RunFlags &runFlags() const;
    RunTrace &runTrace() const;

    QListWidget *doneList() const { return m_done; }
    QPushButton *startButton() const { return m_start; }
    QPushButton *cancelButton() const { return m_cancel; }
    ProgressShape *fileBar() const { return m_barOne; }
    ProgressShape *overallBar() const { return m_barAll; }

private:
    void createProgressFrame();
    void createDoneList();
    void createButtons();
    void connectRun();

    void showOverallProgress(qint32 value, qint32 total);
    void showFileCaption(const QString &caption);
    void showFileProgress(qint32 percent);
    void announceRun(bool running);
    void countDoneEntry(const DoneEntry &entry);
    RunSettings snapshot() const;

    const Platform::Services &m_services;
    std::unique_ptr<Platform::WindowDialogs> m_runDialogs; // the run's questions, over this page's window
    BatchRun *m_run = nullptr;
    RunSource m_source;
    RunTally m_tally; // of the run in progress, or the last one

    QLabel *m_onePrgLabel = nullptr;   // LblOnePrgLabel
    ProgressShape *m_barOne = nullptr; // ShpPrgBarOne
    QLabel *m_barOneLabel = nullptr;   // LblPrgBarOne
    QLabel *m_overallLabel = nullptr;  // Label4
    ProgressShape *m_barAll = nullptr; // ShpPrgBarAll
    QLabel *m_barAllLabel = nullptr;   // LblPrgBarAll
    QListWidget *m_done = nullptr;     // LstDone
    QPushButton *m_start = nullptr;    // CmdStart
    QPushButton *m_cancel = nullptr;   // CmdCancel
};
