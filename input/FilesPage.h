#pragma once

#include <QFrame>

class QCheckBox;
class QLineEdit;
class QListWidget;
namespace Platform {
struct Services;
}

// The Files page, FraWin(0): the file list, its picker and buttons, folders, the output directory copy.
class FilesPage : public QFrame
{
    Q_OBJECT

public:
    FilesPage(const Platform::Services &services, QWidget *parent = nullptr);

    int fileCount() const;
    QString fileAt(int index) const;
    void CmdBrowse_Click();

    QListWidget *fileList() const;        // LstFiles
    QLineEdit *outputDirectoryBox() const; // TxtQOutDir
    QCheckBox *includeSubDirBox() const;   // ChkIncludeSubDir

signals:
    void quickStartRequested(); // CmdQStart

private:
    const Platform::Services &m_services;
    QListWidget *m_files = nullptr;
    QLineEdit *m_outDir = nullptr;
    QCheckBox *m_includeSubDir = nullptr;
};
