/*
 * Binds the Files page's folder controls to the session. Add Directory calls Session::addFolder,
 * and the list view is registered as a drop target for the session's drop queue. The output
 * directory's browse button gets a FolderChooser. The Include SubDirectory box mirrors the
 * session's 0/1/2 value in both directions, with valueOf translating Qt's check states.
 */
#include "FolderInput.h"

#include "DropTargets.h"
#include "FolderChooser.h"
#include "Session.h"

#include <QAbstractItemView>
#include <QCheckBox>

namespace {

// Check-box values 0, 1 and 2 against Qt's states, whose numbers differ.
int valueOf(Qt::CheckState state)
{
    switch (state) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

} // namespace

FolderInput::FolderInput(Session &session, const Controls &controls, QWidget *page)
    : QObject(page), m_session(session), m_includeSubDir(controls.includeSubDir)
{
    m_targets = new DropTargets(session.drops(), this);
    m_targets->addTarget(controls.files, false);

    connect(controls.addFolder, &QAbstractButton::clicked, &session, &Session::addFolder);
    // The box is set from the session before stateChanged is connected, so this first display is
    // not written back.
    showIncludeSubDir(session.includeSubDir());
    connect(&session, &Session::includeSubDirChanged, this, &FolderInput::showIncludeSubDir);
    connect(m_includeSubDir, &QCheckBox::stateChanged, this, &FolderInput::ChkIncludeSubDir_Click);
    new FolderChooser(controls.selectOutDir, controls.outputDirectory, *session.services().dialogs,
                      tr("Select Directory:"));
}

FolderInput::~FolderInput() = default;

DirectorySearch &FolderInput::search() const
{
    return m_session.search();
}

DropQueue &FolderInput::drops() const
{
    return m_session.drops();
}

void FolderInput::setIncludeSubDir(int state)
{
    // Any value other than 0 or 2 is stored as 1; e.g. 5 becomes ticked.
    m_session.setIncludeSubDir(state == 0 || state == 2 ? state : 1);
}

void FolderInput::showIncludeSubDir(int state)
{
    // Returns early when the box already shows state, so a session change that this box itself
    // caused does not set it again.
    if (valueOf(m_includeSubDir->checkState()) == state)
        return;
    if (state == 2)
        m_includeSubDir->setTristate(true); // grayed comes only from the store
    m_includeSubDir->setCheckState(state == 0 ? Qt::Unchecked : state == 2 ? Qt::PartiallyChecked : Qt::Checked);
}

int FolderInput::includeSubDir() const
{
    return m_session.includeSubDir();
}

void FolderInput::ChkIncludeSubDir_Click()
{
    const int value = valueOf(m_includeSubDir->checkState());
    // A person's click goes between clear and ticked, also after grayed.
    if (value != 2)
        m_includeSubDir->setTristate(false);
    // If the session announces the change, showIncludeSubDir finds that the box already matches
    // and does nothing.
    m_session.setIncludeSubDir(value);
}
