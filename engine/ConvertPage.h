#pragma once

#include <QFrame>

class BatchHost;
namespace Platform {
struct Services;
}

// The Convert page, FraWin(2): progress bars, the done list, Start and Cancel; runs the batch.
class ConvertPage : public QFrame
{
    Q_OBJECT

public:
    ConvertPage(const Platform::Services &services, BatchHost &host, QWidget *parent = nullptr);

    void CmdStart_Click();
    void CmdCancel_Click();
    // HookMessageWindow: reports from encoders reach the page from now on.
    void installProgressHook();
    // The Unload steps of the engine: unhook, clear EncoderBusy, cancel.
    void unload();

private:
    const Platform::Services &m_services;
    BatchHost &m_host;
};
