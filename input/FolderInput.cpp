#include "FolderInput.h"

#include "DirectoryLister.h"
#include "DirectorySearch.h"
#include "DropHandler.h"
#include "FolderChooser.h"
#include "Services.h"
#include "Settings.h"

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

FolderInput::FolderInput(const Platform::Services &services, FileList &files, const Controls &controls, QWidget *page)
    : QObject(page), m_services(services), m_includeSubDir(controls.includeSubDir)
{
    Platform::DirectoryLister *lister = services.lister;
    if (!lister) {
        m_ownLister = std::make_unique<Platform::PosixDirectoryLister>();
        lister = m_ownLister.get();
    }

    QCheckBox *box = controls.includeSubDir;
    m_search = new DirectorySearch(
        files, *services.dialogs, *lister, [box] { return valueOf(box->checkState()) == 1; }, page, this);
    m_drops = new DropHandler(files, *m_search, *services.dialogs, *lister, page, this);
    m_drops->addTarget(controls.files, false);

    connect(controls.addFolder, &QAbstractButton::clicked, m_search, &DirectorySearch::CmdAddFolder_Click);
    connect(box, &QCheckBox::stateChanged, this, &FolderInput::ChkIncludeSubDir_Click);
    new FolderChooser(controls.selectOutDir, controls.outputDirectory, *services.dialogs, tr("Select Directory:"));
}

FolderInput::~FolderInput() = default;

void FolderInput::setIncludeSubDir(int state)
{
    switch (state) {
    case 0:
        m_includeSubDir->setCheckState(Qt::Unchecked);
        break;
    case 2:
        m_includeSubDir->setTristate(true); // grayed comes only from the store
        m_includeSubDir->setCheckState(Qt::PartiallyChecked);
        break;
    default:
        // A stored value the box cannot show counts like an absent one: ticked.
        m_includeSubDir->setCheckState(Qt::Checked);
        break;
    }
}

int FolderInput::includeSubDir() const
{
    return valueOf(m_includeSubDir->checkState());
}

void FolderInput::ChkIncludeSubDir_Click()
{
    const int value = includeSubDir();
    // A person's click goes between clear and ticked, also after grayed.
    if (value != 2)
        m_includeSubDir->setTristate(false);
    m_services.settings->setValue(SettingKeys::IncludeSubDir, value);
}
