#pragma once

#include <QObject>

#include <memory>

class DirectorySearch;
class DropHandler;
class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QWidget;
namespace Platform {
class DirectoryLister;
struct Services;
} // namespace Platform

// What the Files page adds to its file list besides the picker: "Add Directory..." with the hidden work
// list LstDirs, "Include SubDirectory" kept in the settings store, drops on the list, and the "..."
// chooser of the output directory.
class FolderInput : public QObject
{
    Q_OBJECT

public:
    struct Controls
    {
        QListWidget *files = nullptr;            // LstFiles
        QCheckBox *includeSubDir = nullptr;      // ChkIncludeSubDir
        QAbstractButton *addFolder = nullptr;    // CmdAddFolder
        QLineEdit *outputDirectory = nullptr;    // TxtQOutDir
        QAbstractButton *selectOutDir = nullptr; // CmdSelectOutDir
    };

    // page holds LstDirs, which is never shown.
    FolderInput(const Platform::Services &services, const Controls &controls, QWidget *page);
    ~FolderInput() override;

    // The state of "Include SubDirectory" (0 clear, 1 ticked, 2 grayed), as start-up loads it; a change
    // writes it back to the store like a click.
    void setIncludeSubDir(int state);
    int includeSubDir() const;

    DirectorySearch &search() const { return *m_search; }
    DropHandler &drops() const { return *m_drops; }
    QListWidget *workList() const { return m_dirs; } // LstDirs

private:
    void ChkIncludeSubDir_Click();

    const Platform::Services &m_services;
    std::unique_ptr<Platform::DirectoryLister> m_ownLister;
    QCheckBox *m_includeSubDir;
    QListWidget *m_dirs = nullptr;
    DirectorySearch *m_search = nullptr;
    DropHandler *m_drops = nullptr;
};
