#pragma once

#include "Dialogs.h"
#include "RunFlags.h"
#include "RunTrace.h"

#include <QFrame>

class BatchHost;
class ProgressChannel;
class ProgressShape;
class QLabel;
class QListWidget;
class QPushButton;
namespace Platform {
struct Services;
}

// The Convert page, FraWin(2): the two progress bars, the done list, Start and Cancel. It runs the batch:
// one encoder per listed file, waiting for each end report while the user interface goes on.
class ConvertPage : public QFrame
{
    Q_OBJECT

public:
    ConvertPage(const Platform::Services &services, BatchHost &host, QWidget *parent = nullptr);
    ~ConvertPage() override;

    // Start: converts every entry of the file list, in order. Returns when the run is over or refused.
    void CmdStart_Click();
    // Cancel: the first asks the run to stop after the current file's wait; a second one, while the first
    // is still pending, offers to break at once.
    void CmdCancel_Click();
    // Double-click on the done list: opens a converted file with the desktop's default application.
    void LstDone_DblClick();

    // HookMessageWindow: reports from encoders reach the page from now on. A second call changes nothing.
    void installProgressHook();
    // UnhookMessageWindow: reports are no longer heard.
    void uninstallProgressHook();
    bool progressHookInstalled() const { return m_hooked; }
    // The Unload steps of the engine: unhook, clear EncoderBusy, cancel, delete the run trace.
    void unload();

    const RunFlags &runFlags() const { return m_flags; }
    RunTrace &runTrace() { return m_trace; }
    ProgressChannel &progressChannel() const { return *m_channel; }

    QListWidget *doneList() const { return m_done; }
    QPushButton *startButton() const { return m_start; }
    QPushButton *cancelButton() const { return m_cancel; }
    ProgressShape *fileBar() const { return m_barOne; }
    ProgressShape *overallBar() const { return m_barAll; }

private:
    enum class FileOutcome { Next, EndRun, Cancelled };

    void createProgressFrame();
    void createDoneList();
    void createButtons();
    void createReportReceivers();

    FileOutcome convertFile(qint32 i, qint32 last, const QString &applicationDirectory, const QString &outputDirectory);
    void showOverallProgress(qint32 i, qint32 last);
    void waitForEncoder();
    void setRunButtonsEnabled(bool enabled);
    Platform::Answer ask(const QString &text, Platform::MessageStyle style, const QString &title);

    void onEncoderReport(qint32 progress, qint32 status);
    void setProgressText(const QString &text);
    void setStatusText(const QString &text);
    void progressReaction();
    void statusReaction();

    const Platform::Services &m_services;
    BatchHost &m_host;
    RunFlags m_flags;
    RunTrace m_trace;
    ProgressChannel *m_channel = nullptr;
    bool m_hooked = false;

    QLabel *m_onePrgLabel = nullptr;   // LblOnePrgLabel
    ProgressShape *m_barOne = nullptr; // ShpPrgBarOne
    QLabel *m_barOneLabel = nullptr;   // LblPrgBarOne
    ProgressShape *m_barAll = nullptr; // ShpPrgBarAll
    QLabel *m_barAllLabel = nullptr;   // LblPrgBarAll
    QListWidget *m_done = nullptr;     // LstDone
    QPushButton *m_start = nullptr;    // CmdStart
    QPushButton *m_cancel = nullptr;   // CmdCancel
    QWidget *m_myMsg = nullptr;        // MyMSG
    QLabel *m_mapMsg = nullptr;        // MAPMSG, the progress text
    QLabel *m_errMsg = nullptr;        // ERRMSG, the status text
};
