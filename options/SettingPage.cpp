#include "SettingPage.h"

#include <QLineEdit>

SettingPage::SettingPage(const Platform::Services &services, QWidget *parent)
    : QFrame(parent)
    , m_services(services)
{
    setObjectName(QStringLiteral("FraWin1"));
    m_outDir = new QLineEdit(this);
    m_outDir->setObjectName(QStringLiteral("TxtOutDir"));
}

QString SettingPage::getParams(const QString &)
{
    return QStringLiteral(" -b  32 -m j -h ");
}

QLineEdit *SettingPage::outputDirectoryBox() const
{
    return m_outDir;
}

bool SettingPage::overwriteFiles() const
{
    return false;
}

void SettingPage::hideAdvancedOptions() {}

void SettingPage::loadSettings(SettingsStore &, const std::function<void(int)> &applyIncludeSubDir)
{
    applyIncludeSubDir(1);
}
