#include "ConvertPage.h"

#include "BatchHost.h"

ConvertPage::ConvertPage(const Platform::Services &services, BatchHost &host, QWidget *parent)
    : QFrame(parent)
    , m_services(services)
    , m_host(host)
{
    setObjectName(QStringLiteral("FraWin2"));
}

void ConvertPage::CmdStart_Click() {}
void ConvertPage::CmdCancel_Click() {}
void ConvertPage::installProgressHook() {}
void ConvertPage::unload() {}
