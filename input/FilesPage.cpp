/*
 * Builds the Files page at fixed twip positions and wires it to the session. The list view shows
 * the session's FileList through a FileListModel and a FileListDelegate, and the count label
 * follows the list's inserted, removed and reset signals. The buttons call the session's picker or
 * change its list. Adding folders, the subfolder check box, drops and the output folder chooser go
 * to a FolderInput, which is built last from the controls the create steps made, so those steps
 * must run first.
 */
#include "FilesPage.h"

#include "FileListDelegate.h"
#include "FileListModel.h"
#include "FolderInput.h"
#include "PageWidgets.h"
#include "Session.h"
#include "Twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QPushButton>

using namespace PageWidgets;

namespace {

// One edge of the heading box, a line one pixel thick.
void line(const QString &name, QWidget *parent, const QRect &place, QPalette::ColorRole colour)
{
    auto *edge = new QFrame(parent);
    edge->setObjectName(name);
    edge->setGeometry(place);
    edge->setAutoFillBackground(true);
    // The frame is filled with the parent's colour for the given role, so each edge follows the
    // page's palette.
    Fill(edge, QPalette::Window, parent->palette().color(colour));
}

} // namespace

FilesPage::FilesPage(Session &session, QWidget *parent) : QFrame(parent), m_session(session)
{
    setObjectName(QStringLiteral("FraWin0"));
    createFrameAndHeading();
    createFileList();
    createListButtons();
    createOutputDirectoryRow();
    // FolderInput takes the widgets made above; because it is built after them, none of them is
    // null here.
    m_folderInput = new FolderInput(m_session, {m_files, m_includeSubDir, m_addFolder, m_outDir, m_selectOutDir}, this);
}

FilesPage::~FilesPage()
{
    // Deleted in this order before QObject deletes the other children: first the folder input,
    // which registered the list view as a drop target, then the view, then the model it shows.
    delete m_folderInput;
    delete m_files;
    delete m_model;
}

void FilesPage::setIncludeSubDir(int state)
{
    // Passes the value through; FolderInput stores any value other than 0 or 2 as 1.
    m_folderInput->setIncludeSubDir(state);
}

void FilesPage::createFrameAndHeading()
{
    // Positions are given in twips and converted to pixels by TwipsRect and TwipsToPixels.
    QLabel *border = Label(QStringLiteral("Label1"), QString(), this, TwipsRect(210, 60, 5475, 4065));
    border->setFrameShape(QFrame::Box);

    // A raised heading box: light top and left edges, dark bottom and right edges.
    const int left = TwipsToPixels(450);
    const int top = TwipsToPixels(180);
    const int right = TwipsToPixels(5550);
    const int bottom = TwipsToPixels(540);
    // Light Base colour on the top and left edges, dark Text colour on the bottom and right; the
    // +1 makes each line include both of its end coordinates, so the edges meet at the corners.
    line(QStringLiteral("Line1"), this, QRect(left, top, right - left + 1, 1), QPalette::Base);
    line(QStringLiteral("Line2"), this, QRect(left, top, 1, bottom - top + 1), QPalette::Base);
    line(QStringLiteral("Line3"), this, QRect(left, bottom, right - left + 1, 1), QPalette::Text);
    line(QStringLiteral("Line4"), this, QRect(right, top, 1, bottom - top + 1), QPalette::Text);
    Label(QStringLiteral("Label2"), tr("File list to be processed."), this, TwipsRect(570, 240, 4875, 285));
}

void FilesPage::createFileList()
{
    // The model comes before the view so setModel below has it; both read the session's list.
    m_model = new FileListModel(m_session.files(), this);
    m_files = new QListView(this);
    m_files->setObjectName(QStringLiteral("LstFiles"));
    m_files->setGeometry(TwipsRect(450, 540, 5115, 2400));
    m_files->setToolTip(tr("Show the file list to be converted"));
    m_files->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_files->setUniformItemSizes(true); // appending does not measure every row again
    m_files->setModel(m_model);
    m_files->setItemDelegate(new FileListDelegate(m_files));

    m_count = Label(QStringLiteral("LblFileCount"), QString(), this, TwipsRect(450, 2955, 5115, 240));
    // m_count is the connection context, so the connections end when the label is deleted.
    const auto showCount = [this] { m_count->setText(FileCountText(files().count())); };
    for (const auto changed : {&FileList::inserted, &FileList::removed, &FileList::reset})
        connect(&files(), changed, m_count, showCount);
    // Shows the count once now, since the list may already hold entries before any signal arrives.
    showCount();
}

QString FilesPage::FileCountText(qsizetype count)
{
    // Grouped as the user's language groups; the plain C locale of a terminal has no grouping, English has.
    QLocale locale;
    // E.g. 1204 prints as "1204" under the C locale, but as "1,204" with the English locale.
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    const QString number = locale.toString(qint64(count));
    // Only exactly 1 takes the singular; 0 gives "0 files".
    return count == 1 ? tr("%1 file").arg(number) : tr("%1 files").arg(number);
}

void FilesPage::createListButtons()
{
    m_includeSubDir = new QCheckBox(tr("&Include SubDirectory"), this);
    m_includeSubDir->setObjectName(QStringLiteral("ChkIncludeSubDir"));
    // Its place would reach 105 twips into "Add F&ile..." beside it; it is only as wide as its caption needs
    // (a pixel of rounding is all that touches the button), so no click on the button lands on it.
    m_includeSubDir->setGeometry(TwipsRect(390, 3270, 2115, 165));
    m_includeSubDir->setAutoFillBackground(true);
    Fill(m_includeSubDir, QPalette::Window, PageColour);

    // "Add Directory..." is connected by FolderInput, not here.
    m_addFolder = Button(QStringLiteral("CmdAddFolder"), tr("Add &Directory..."), this, TwipsRect(390, 3480, 2055, 225),
                         tr("Browse and add files from a directory"));
    m_browse = Button(QStringLiteral("CmdBrowse"), tr("Add F&ile..."), this, TwipsRect(2490, 3390, 1185, 315),
                      tr("Browse and add one or more files under the same directory for conversion"));
    m_remove = Button(QStringLiteral("CmdRemove"), tr("Re&move"), this, TwipsRect(3690, 3390, 915, 315),
                      tr("Remove the selected files"));
    m_clear = Button(QStringLiteral("CmdClear"), tr("&Clear"), this, TwipsRect(4620, 3390, 915, 315),
                     tr("Clear the whole file list"));
    connect(m_browse, &QPushButton::clicked, this, &FilesPage::CmdBrowse_Click);
    connect(m_remove, &QPushButton::clicked, this, &FilesPage::CmdRemove_Click);
    connect(m_clear, &QPushButton::clicked, this, &FilesPage::CmdClear_Click);
}

void FilesPage::createOutputDirectoryRow()
{
    Label(QStringLiteral("Label25"), tr("Output Directory:"), this, TwipsRect(360, 3780, 1635, 225));
    m_outDir = new QLineEdit(this);
    m_outDir->setObjectName(QStringLiteral("TxtQOutDir"));
    m_outDir->setGeometry(TwipsRect(1950, 3750, 2175, 270));
    m_selectOutDir = Button(QStringLiteral("CmdSelectOutDir"), QStringLiteral("..."), this,
                            TwipsRect(4110, 3750, 435, 285), tr("Select Output Directory..."));
    m_quickStart = Button(QStringLiteral("CmdQStart"), tr("Convert"), this, TwipsRect(4620, 3750, 915, 315),
                          tr("Start conversion"), QuickStartColour);
    // Convert is only announced by a signal; the page starts nothing itself.
    connect(m_quickStart, &QPushButton::clicked, this, &FilesPage::quickStartRequested);
}

const FileList &FilesPage::files() const
{
    return m_session.files();
}

FileList &FilesPage::files()
{
    return m_session.files();
}

int FilesPage::fileCount() const
{
    return files().count();
}

QString FilesPage::fileAt(int index) const
{
    // An index outside the list gives an empty string instead of calling at().
    return index >= 0 && index < fileCount() ? files().at(index).path : QString();
}

QString FilesPage::fileRootAt(int index) const
{
    return index >= 0 && index < fileCount() ? files().at(index).folder : QString();
}

void FilesPage::CmdBrowse_Click()
{
    m_session.pickFiles();
}

void FilesPage::CmdRemove_Click()
{
    // Without a current index nothing is removed, even if some rows are selected.
    if (!m_files->currentIndex().isValid())
        return;
    QList<int> rows;
    // The model has one column, so each selected row gives one index; the rows come in selection
    // order, unsorted, and remove gets them as they are.
    for (const QModelIndex &index : m_files->selectionModel()->selectedIndexes())
        rows.append(index.row());
    m_session.files().remove(rows);
}

void FilesPage::CmdClear_Click()
{
    // Clears without asking.
    m_session.files().clear();
}

QListView *FilesPage::fileList() const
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
