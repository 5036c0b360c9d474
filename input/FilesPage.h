#pragma once

#include "FileList.h"

#include <QFrame>

#include <functional>

class FileListModel;
class FolderInput;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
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
    FilesPage(const Platform::Services &services, QWidget *parent = nullptr);
    ~FilesPage() override;

    // The files to convert, which LstFiles shows.
    const FileList &files() const { return m_list; }
    FileList &files() { return m_list; }

    int fileCount() const;
    QString fileAt(int index) const;
    // The folder that "Add Directory..." or a dropped folder searched to find entry index (not the
    // sub-folder it lies in), ending in a separator; empty for a file picked or dropped on its own.
    QString fileRootAt(int index) const;

    // Picks several files of one folder and appends them, within the limit; then runs afterwards, also when
    // the person cancelled. Returns at once: the picker answers on a later turn of the event loop.
    void browseFiles(std::function<void()> afterwards);
    // "Also convert FLAC, AIFF, Ogg and Opus": the chooser, "Add Directory..." and drops take those too.
    void setAllFormats(bool allFormats);

    // "Add F&ile...": browseFiles with nothing to do afterwards.
    void CmdBrowse_Click();
    // "Re&move": removes the selected entries; the others keep their order.
    void CmdRemove_Click();
    // "&Clear": removes every entry, without asking.
    void CmdClear_Click();

    // The count line under the list: "1,204 files", "1 file".
    static QString FileCountText(qsizetype count);

    QListView *fileList() const;                                       // LstFiles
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
    FileList m_list;
    FileListModel *m_model = nullptr;
    QListView *m_files = nullptr;
    QLabel *m_count = nullptr; // LblFileCount
    QCheckBox *m_includeSubDir = nullptr;
    QPushButton *m_addFolder = nullptr;
    QPushButton *m_browse = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_clear = nullptr;
    QLineEdit *m_outDir = nullptr;
    QPushButton *m_selectOutDir = nullptr;
    QPushButton *m_quickStart = nullptr;
    FolderInput *m_folderInput = nullptr;
    bool m_allFormats = false;
};
