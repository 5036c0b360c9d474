#pragma once

#include <QObject>

class DirectorySearch;
class DropQueue;
class DropTargets;
class QAbstractButton;
class QAbstractItemView;
class QCheckBox;
class QLineEdit;
class QWidget;
class Session;

// The Files page's controls besides the picker, bound to the session: "Add Directory...", "Include
// SubDirectory", drops on the list, and the "..." chooser of the output directory.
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

    FolderInput(Session &session, const Controls &controls, QWidget *page);
    ~FolderInput() override;

    // The state of "Include SubDirectory" (0 clear, 1 ticked, 2 grayed); a change is saved like a click.
    void setIncludeSubDir(int state);
    int includeSubDir() const;

    DirectorySearch &search() const;
    DropQueue &drops() const;
    // The controls of the window that take drops.
    DropTargets &dropTargets() const { return *m_targets; }

private:
    void showIncludeSubDir(int state);
    void ChkIncludeSubDir_Click();

    Session &m_session;
    QCheckBox *m_includeSubDir;
    DropTargets *m_targets = nullptr;
};
