#pragma once

#include "DoneEntry.h"
#include "RunFlags.h"

#include <QElapsedTimer>
#include <QFrame>

class BatchRun;
class DoneListModel;
class ProgressShape;
class QLabel;
class QMenu;
class QTreeView;
class QPushButton;
class RunTrace;
class Session;

// The Convert page, FraWin(2): the two progress bars, the done list, Start and Cancel. It shows the session's
// batch run and done list and hands the session the presses of its buttons.
class ConvertPage : public QFrame
{
    Q_OBJECT

public:
    explicit ConvertPage(Session &session, QWidget *parent = nullptr);
    ~ConvertPage() override;

    // Start: converts every entry of the file list. Returns once the first files are launched; the run
    // goes on as the encoders report.
    void CmdStart_Click();
    // Cancel: the first stops the run on its next turn; a second one, while the first is still pending,
    // offers to break at once.
    void CmdCancel_Click();
    // Double-click on the done list: opens the selected converted file with the desktop's default application.
    void LstDone_DblClick();
    // The menu of a row of the done list ("Open", "Open containing folder", "Copy path"), for the row at pos
    // (viewport coordinates); nullptr where there is no row.
    QMenu *doneMenu(const QPoint &pos);
    // Start is enabled unless a run is in progress; after a give-up of the folder search too.
    void showStartState();

    // HookMessageWindow: reports from encoders reach the page from now on. A second call changes nothing.
    void installProgressHook();
    // UnhookMessageWindow: reports are no longer heard.
    void uninstallProgressHook();
    bool progressHookInstalled() const;
    // The Unload steps of the engine: unhook, clear EncoderBusy, cancel, delete the run trace.
    void unload();

    BatchRun &run() const;
    const RunFlags &runFlags() const;
    RunTrace &runTrace() const;

    QTreeView *doneList() const { return m_done; }
    QLabel *runSummary() const { return m_summary; }
    QPushButton *startButton() const { return m_start; }
    QPushButton *cancelButton() const { return m_cancel; }
    ProgressShape *fileBar() const { return m_barOne; }
    ProgressShape *overallBar() const { return m_barAll; }

private:
    void createProgressFrame();
    void createDoneList();
    void createButtons();
    void connectRun();
    void showRunSummary(bool running);
    void showDoneMenu(const QPoint &pos);
    void openContainingFolder(const DoneEntry &entry);

    void showOverallProgress(qint32 value, qint32 total);
    void showFileCaption(const QString &caption);
    void showFileProgress(qint32 percent);

    Session &m_session;
    DoneListModel *m_doneModel = nullptr;

    QLabel *m_onePrgLabel = nullptr;   // LblOnePrgLabel
    ProgressShape *m_barOne = nullptr; // ShpPrgBarOne
    QLabel *m_barOneLabel = nullptr;   // LblPrgBarOne
    QLabel *m_overallLabel = nullptr;  // Label4
    ProgressShape *m_barAll = nullptr; // ShpPrgBarAll
    QLabel *m_barAllLabel = nullptr;   // LblPrgBarAll
    QTreeView *m_done = nullptr;       // LstDone
    QLabel *m_summary = nullptr;       // LblRunSummary
    QElapsedTimer m_runClock;
    QPushButton *m_start = nullptr;  // CmdStart
    QPushButton *m_cancel = nullptr; // CmdCancel
};
