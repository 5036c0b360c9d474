#pragma once

#include <QObject>

#include <memory>

class DirectorySearch;
class DropHandler;
class FileList;
class QAbstractButton;
class QAbstractItemView;
class QCheckBox;
class QLineEdit;
class QWidget;
namespace Platform {
class DirectoryLister;
struct Services;
} // namespace Platform

// What the Files page adds to its file list besides the picker: "Add Directory...", "Include SubDirectory"
// kept in the settings store, drops on the list, and the "..." chooser of the output directory.
class FolderInput : public QObject
{
    Q_OBJECT

public:
    struct Controls
    {
        QAbstractItemView *files = nullptr;      // LstFiles, which takes drops
        QCheckBox *includeSubDir = nullptr;      // ChkIncludeSubDir
        QAbstractButton *addFolder = nullptr;    // CmdAddFolder
        QLineEdit *outputDirectory = nullptr;    // TxtQOutDir
        QAbstractButton *selectOutDir = nullptr; // CmdSelectOutDir
    };

    // Files found or dropped join files; page owns the dialogs.
    FolderInput(const Platform::Services &services, FileList &files, const Controls &controls, QWidget *page);
    ~FolderInput() override;

    // The state of "Include SubDirectory" (0 clear, 1 ticked, 2 grayed), as start-up loads it; a change
    // writes it back to the store like a click.
    void setIncludeSubDir(int state);
    int includeSubDir() const;

    DirectorySearch &search() const { return *m_search; }
    DropHandler &drops() const { return *m_drops; }

private:
    void ChkIncludeSubDir_Click();

    const Platform::Services &m_services;
    std::unique_ptr<Platform::DirectoryLister> m_ownLister;
    QCheckBox *m_includeSubDir;
    DirectorySearch *m_search = nullptr;
    DropHandler *m_drops = nullptr;
};
