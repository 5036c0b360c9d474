/*
 * Builds the Convert page: a frame with the per-file and overall bars and their captions, the list
 * of finished files with its context menu, a summary line, and the Start and Cancel buttons. The
 * page keeps no run state of its own. It connects to the session's BatchRun and redraws bars,
 * captions and the summary from its signals. Start, Cancel, opening entries, unloading and the
 * progress hook are handed to the session or the run. connectRun() must come after
 * createProgressFrame(), since it reads the overall bar's kind.
 */
#include "ConvertPage.h"

#include "BatchBookkeeping.h"
#include "BatchRun.h"
#include "Desktop.h"
#include "Dialogs.h"
#include "DoneList.h"
#include "DoneListModel.h"
#include "PageWidgets.h"
#include "ProgressBar.h"
#include "ProgressShape.h"
#include "RunSummary.h"
#include "Services.h"
#include "Session.h"
#include "Twips.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>

using namespace PageWidgets;

namespace {

// A sunken box that fills its own background with the page colour, so the bar and label set inside
// it sit on a painted area.
QFrame *captionlessFrame(const QString &name, QWidget *parent, const QRect &place)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setGeometry(place);
    frame->setAutoFillBackground(true);
    Fill(frame, QPalette::Window, PageColour);
    return frame;
}

// The percentage over a bar: a fixed single border, white centred text, the bar showing through.
QLabel *percentLabel(const QString &name, QWidget *parent)
{
    QLabel *percent = Label(name, QStringLiteral("0%"), parent, TwipsRect(0, 90, 4905, 210));
    percent->setFrameShape(QFrame::Box);
    percent->setAlignment(Qt::AlignCenter);
    Fill(percent, QPalette::WindowText, Qt::white);
    return percent;
}

} // namespace

ConvertPage::ConvertPage(Session &session, QWidget *parent) : QFrame(parent), m_session(session)
{
    setObjectName(QStringLiteral("FraWin2"));
    createProgressFrame();
    createDoneList();
    createButtons();
    connectRun();
}

ConvertPage::~ConvertPage() = default;

void ConvertPage::createProgressFrame()
{
    QFrame *frame2 = captionlessFrame(QStringLiteral("Frame2"), this, TwipsRect(270, 360, 5325, 1425));
    m_onePrgLabel = Label(QStringLiteral("LblOnePrgLabel"), tr("Encoding ..."), frame2, TwipsRect(180, 150, 4920, 180));

    QFrame *frame8 = captionlessFrame(QStringLiteral("Frame8"), frame2, TwipsRect(210, 360, 4935, 315));
    m_barOne = new ProgressShape(ProgressShape::RoundedRectangle, BarColour, frame8);
    m_barOne->setObjectName(QStringLiteral("ShpPrgBarOne"));
    // The tag holds the bar's full scale as text; the show methods turn it back into a number for
    // SetProgressBar, so resizing the bar means changing the tag too.
    m_barOne->setTag(QStringLiteral("4800"));
    m_barOne->setPlace(60, 150, 15, 135);
    m_barOneLabel = percentLabel(QStringLiteral("LblPrgBarOne"), frame8);

    m_overallLabel = Label(QStringLiteral("Label4"), tr("Overall Progress"), frame2, TwipsRect(210, 720, 4905, 225));

    QFrame *frame3 = captionlessFrame(QStringLiteral("Frame3"), frame2, TwipsRect(210, 930, 4915, 315));
    // This bar's kind is what connectRun() hands the run for its trace.
    m_barAll = new ProgressShape(ProgressShape::Rectangle, BarColour, frame3);
    m_barAll->setObjectName(QStringLiteral("ShpPrgBarAll"));
    m_barAll->setTag(QStringLiteral("4800"));
    m_barAll->setPlace(60, 150, 15, 135);
    m_barAllLabel = percentLabel(QStringLiteral("LblPrgBarAll"), frame3);
}

void ConvertPage::createDoneList()
{
    Label(QStringLiteral("Label7"), tr("Files Completed") + QStringLiteral("\r\n"), this,
          TwipsRect(330, 1950, 5565, 315));
    // The model reads the session's done list, the same list that openDone() and the context menu
    // index by row.
    m_doneModel = new DoneListModel(m_session.doneList(), this);
    QStyle *look = style();
    // The themed check mark falls back to the style's apply icon when the icon theme has none.
    m_doneModel->setOutcomeDecorations(
        QIcon::fromTheme(QStringLiteral("emblem-ok-symbolic"), look->standardIcon(QStyle::SP_DialogApplyButton)),
        look->standardIcon(QStyle::SP_MessageBoxCritical), look->standardIcon(QStyle::SP_MessageBoxInformation));
    m_done = new QTreeView(this);
    m_done->setObjectName(QStringLiteral("LstDone"));
    m_done->setRootIsDecorated(false);
    m_done->setItemsExpandable(false);
    m_done->setAllColumnsShowFocus(true);
    // Every entry is one line: the view need not measure each row again when one is added.
    m_done->setUniformRowHeights(true);
    m_done->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_done->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_done->setGeometry(TwipsRect(270, 2190, 4245, 1680));
    m_done->setModel(m_doneModel);
    // The name takes what room there is; the result keeps the width of its longest word, the reason reads on
    // in its tool tip or by scrolling.
    QHeaderView *header = m_done->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(DoneListModel::FileColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(DoneListModel::ResultColumn, QHeaderView::Interactive);
    header->setSectionResizeMode(DoneListModel::ReasonColumn, QHeaderView::Interactive);
    // The result column takes the widest of its header hint and each outcome word plus a small
    // icon and 16 pixels: a 60-pixel word with a 16-pixel icon needs 92, which beats a 70-pixel
    // hint.
    int resultWidth = header->sectionSizeHint(DoneListModel::ResultColumn);
    for (DoneEntry::Outcome outcome :
         {DoneEntry::Outcome::Converted, DoneEntry::Outcome::Failed, DoneEntry::Outcome::Skipped}) {
        resultWidth = qMax(resultWidth, m_done->fontMetrics().horizontalAdvance(DoneListModel::outcomeText(outcome)) +
                                            look->pixelMetric(QStyle::PM_SmallIconSize, nullptr, m_done) + 16);
    }
    header->resizeSection(DoneListModel::ResultColumn, resultWidth);
    // The view's geometry is set above, so its width is known here; the quarter is fixed once and
    // does not follow later resizes.
    header->resizeSection(DoneListModel::ReasonColumn, m_done->width() / 4);
    // Right clicks reach showDoneMenu() with a position in viewport coordinates.
    m_done->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_done, &QTreeView::doubleClicked, this, &ConvertPage::LstDone_DblClick);
    connect(m_done, &QTreeView::customContextMenuRequested, this, &ConvertPage::showDoneMenu);

    // Empty until the first run ends; showRunSummary() fills it.
    m_summary = Label(QStringLiteral("LblRunSummary"), QString(), this, TwipsRect(270, 3900, 5325, 225));
}

void ConvertPage::createButtons()
{
    m_start = Button(QStringLiteral("CmdStart"), tr("S&tart"), this, TwipsRect(4620, 2550, 1035, 465));
    m_cancel = Button(QStringLiteral("CmdCancel"), tr("&Cancel"), this, TwipsRect(4620, 3120, 1035, 465));
    connect(m_start, &QPushButton::clicked, this, &ConvertPage::CmdStart_Click);
    connect(m_cancel, &QPushButton::clicked, this, &ConvertPage::CmdCancel_Click);
}

void ConvertPage::connectRun()
{
    BatchRun &run = m_session.run();
    run.setOverallShapeKind(m_barAll->kind());
    // Two slots hear runningChanged: the Start button's state and the summary, which starts its
    // clock when a run begins and writes its text when it ends.
    connect(&run, &BatchRun::runningChanged, this, &ConvertPage::showStartState);
    connect(&run, &BatchRun::runningChanged, this, &ConvertPage::showRunSummary);
    connect(&run, &BatchRun::overallProgressChanged, this, &ConvertPage::showOverallProgress);
    connect(&run, &BatchRun::fileCaptionChanged, this, &ConvertPage::showFileCaption);
    connect(&run, &BatchRun::fileProgressChanged, this, &ConvertPage::showFileProgress);
    connect(&run, &BatchRun::overallTitleChanged, m_overallLabel, &QLabel::setText);
}

BatchRun &ConvertPage::run() const
{
    return m_session.run();
}

void ConvertPage::showStartState()
{
    // The signal's argument is dropped: isRunning() decides, which also counts a launch waiting
    // for the answer to a question.
    m_start->setEnabled(!run().isRunning());
}

void ConvertPage::CmdStart_Click()
{
    m_session.start();
}

void ConvertPage::CmdCancel_Click()
{
    m_session.cancel();
}

void ConvertPage::showOverallProgress(qint32 value, qint32 total)
{
    // WholeNumberOf turns the tag into the full scale SetProgressBar maps value of total onto; the
    // label's text comes from Batch's own arithmetic.
    m_barAll->setWidthTwips(SetProgressBar(Batch::WholeNumberOf(m_barAll->tag()), value, total));
    m_barAllLabel->setText(Batch::OverallPercentText(value, total));
}

void ConvertPage::showFileCaption(const QString &caption)
{
    m_onePrgLabel->setText(caption);
    // The tool tip repeats the caption, so a long file name the label may cut off can still be
    // read.
    m_onePrgLabel->setToolTip(caption);
}

void ConvertPage::showFileProgress(qint32 percent)
{
    m_barOne->setWidthTwips(SetProgressBar(Batch::WholeNumberOf(m_barOne->tag()), percent, 100));
    m_barOneLabel->setText(QString::number(percent) + u'%');
}

void ConvertPage::LstDone_DblClick()
{
    // With whole rows selected there is one index per column; the first one's row names the entry,
    // and an empty selection opens nothing.
    const QModelIndexList selected = m_done->selectionModel()->selectedIndexes();
    if (!selected.isEmpty())
        m_session.openDone(selected.first().row());
}

void ConvertPage::showRunSummary(bool running)
{
    // A run's start restarts the clock and empties the summary, so the summary never shows while a
    // run goes.
    if (running) {
        m_runClock.start();
        m_summary->clear();
        return;
    }
    // An end with no start heard since (a repeated signal) leaves the summary as it is;
    // invalidating below makes each run write once.
    if (!m_runClock.isValid())
        return;
    m_summary->setText(RunSummary::text(m_session.doneList().entries(), m_runClock.elapsed(), locale()));
    m_runClock.invalidate();
}

QMenu *ConvertPage::doneMenu(const QPoint &pos)
{
    const QModelIndex at = m_done->indexAt(pos);
    if (!at.isValid())
        return nullptr;
    const int row = at.row();
    // The menu acts on the entry it was opened on, even if a new run has cleared the list meanwhile.
    const DoneEntry entry = m_session.doneList().at(row);
    m_done->setCurrentIndex(at);
    // The menu is parented to the view and deletes itself when closed, so repeated right clicks do
    // not pile up menus.
    auto *menu = new QMenu(m_done);
    menu->setObjectName(QStringLiteral("MnuDone"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Open checks that the row still holds the same entry; after the list changed it does nothing
    // rather than open another file.
    QAction *open = menu->addAction(tr("Open"), this, [this, row, entry] {
        if (row < m_session.doneList().count() && m_session.doneList().at(row) == entry)
            m_session.openDone(row);
    });
    // Open is the default action, greyed out for entries that do not open.
    open->setEnabled(entry.opens());
    menu->setDefaultAction(open);
    // The folder and copy actions work from the entry's copy, so they still act after the list was
    // cleared.
    menu->addAction(tr("Open containing folder"), this, [this, entry] { openContainingFolder(entry); });
    const QString path = DoneListModel::pathOf(entry);
    menu->addAction(tr("Copy path"), this,
                    [path] { QApplication::clipboard()->setText(QDir::toNativeSeparators(path)); });
    return menu;
}

void ConvertPage::showDoneMenu(const QPoint &pos)
{
    // doneMenu() gives no menu for a click off the rows.
    if (QMenu *menu = doneMenu(pos))
        menu->popup(m_done->viewport()->mapToGlobal(pos));
}

void ConvertPage::openContainingFolder(const DoneEntry &entry)
{
    // absolutePath() of the entry's path is the folder that holds it, whether or not the file
    // itself still exists.
    const QString folder = QFileInfo(DoneListModel::pathOf(entry)).absolutePath();
    // The message shows the native form of the folder and the error number ShellOpen returned.
    if (Platform::ShellOpen(*m_session.services().desktop, folder) == Platform::ShellOpenError) {
        m_session.services().dialogs->tell(
            this,
            tr("Could not open the folder\r\n%1\r\n(error %2: it is gone, or no program on this desktop opens "
               "folders).")
                .arg(QDir::toNativeSeparators(folder))
                .arg(Platform::ShellOpenError),
            Platform::Icon::Exclamation | Platform::Buttons::Ok, QString());
    }
}

void ConvertPage::installProgressHook()
{
    // While unhooked the run still reads reports but drops them, so the bars and captions stand
    // still.
    run().setHooked(true);
}

void ConvertPage::uninstallProgressHook()
{
    run().setHooked(false);
}

bool ConvertPage::progressHookInstalled() const
{
    return run().hooked();
}

void ConvertPage::unload()
{
    run().unload();
}

const RunFlags &ConvertPage::runFlags() const
{
    return run().flags();
}

RunTrace &ConvertPage::runTrace() const
{
    return run().trace();
}
