#include "FilesPage.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>

FilesPage::FilesPage(const Platform::Services &services, QWidget *parent)
    : QFrame(parent)
    , m_services(services)
{
    setObjectName(QStringLiteral("FraWin0"));
    m_files = new QListWidget(this);
    m_files->setObjectName(QStringLiteral("LstFiles"));
    m_outDir = new QLineEdit(this);
    m_outDir->setObjectName(QStringLiteral("TxtQOutDir"));
    m_includeSubDir = new QCheckBox(this);
    m_includeSubDir->setObjectName(QStringLiteral("ChkIncludeSubDir"));
}

int FilesPage::fileCount() const
{
    return m_files->count();
}

QString FilesPage::fileAt(int index) const
{
    return m_files->item(index)->text();
}

void FilesPage::CmdBrowse_Click() {}

QListWidget *FilesPage::fileList() const
{
    return m_files;
}

QLineEdit *FilesPage::outputDirectoryBox() const
{
    return m_outDir;
}

QCheckBox *FilesPage::includeSubDirBox() const
{
    return m_includeSubDir;
}
