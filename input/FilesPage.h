#pragma once

#include <QFrame>

class FolderInput;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
namespace Platform {
struct Services;
}

// The Files page, FraWin(0): the file list with its picker, Remove and Clear, the folder search, the
// output directory copy and the quick "Convert" button.
class FilesPage : public QFrame
{
    Q_OBJECT

public:
    // The list never grows beyond this through the picker or the folder search.
    static constexpr int MaxFiles = 30000;

    FilesPage(const Platform::Services &services, QWidget *parent = nullptr);

    int fileCount() const;
    QString fileAt(int index) const;
    // The folder that "Add Directory..." or a dropped folder searched to find entry index (not the
    // sub-folder it lies in), ending in a separator; empty for a file picked or dropped on its own.
    QString fileRootAt(int index) const;

    // "Add F&ile...": picks several files of one folder and appends them, within the limit.
    void CmdBrowse_Click();
    // "Re&move": removes the selected entries; the others keep their order.
    void CmdRemove_Click();
    // "&Clear": removes every entry, without asking.
    void CmdClear_Click();

    // Appends one path unless the list is full; when it is, shows "TOO MANY FILES!(MAX=30000)" and
    // returns false, so that the caller stops adding.
    bool appendWithinLimit(const QString &path);

    QListWidget *fileList() const;                                     // LstFiles
    QLineEdit *outputDirectoryBox() const;                             // TxtQOutDir
    QCheckBox *includeSubDirBox() const;                               // ChkIncludeSubDir
    QPushButton *addFolderButton() const { return m_addFolder; }       // CmdAddFolder
    QPushButton *selectOutDirButton() const { return m_selectOutDir; } // CmdSelectOutDir

    // "Add Directory...", "Include SubDirectory", drops on the list and the "..." chooser.
    FolderInput *folderInput() const { return m_folderInput; }
    // Start-up: the stored "Include SubDirectory" state (0, 1 or 2); a change is written back to the store.
    void setIncludeSubDir(int state);

signals:
    void quickStartRequested(); // CmdQStart

protected:
    const Platform::Services &services() const { return m_services; }

private:
    void createFrameAndHeading();
    void createFileList();
    void createListButtons();
    void createOutputDirectoryRow();

    const Platform::Services &m_services;
    QListWidget *m_files = nullptr;
    QCheckBox *m_includeSubDir = nullptr;
    QPushButton *m_addFolder = nullptr;
    QPushButton *m_browse = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_clear = nullptr;
    QLineEdit *m_outDir = nullptr;
    QPushButton *m_selectOutDir = nullptr;
    QPushButton *m_quickStart = nullptr;
    FolderInput *m_folderInput = nullptr;
};
