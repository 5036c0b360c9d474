#include "ConvertPage.h"

#include "BatchBookkeeping.h"
#include "BatchRun.h"
#include "Desktop.h"
#include "Dialogs.h"
#include "PageWidgets.h"
#include "ProgressBar.h"
#include "ProgressShape.h"
#include "RunAnnouncer.h"
#include "Services.h"
#include "Twips.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

using namespace PageWidgets;

namespace {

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

namespace {

// What a done-list line keeps besides its text.
enum DoneRole {
    OutcomeRole = Qt::UserRole,
    FileRole,
};

} // namespace

ConvertPage::ConvertPage(const Platform::Services &services, QWidget *parent)
    : QFrame(parent), m_services(services), m_run(new BatchRun(services, this))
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
    m_onePrgLabel =
        Label(QStringLiteral("LblOnePrgLabel"), QStringLiteral("Encoding ..."), frame2, TwipsRect(180, 150, 4920, 180));

    QFrame *frame8 = captionlessFrame(QStringLiteral("Frame8"), frame2, TwipsRect(210, 360, 4935, 315));
    m_barOne = new ProgressShape(ProgressShape::RoundedRectangle, BarColour, frame8);
    m_barOne->setObjectName(QStringLiteral("ShpPrgBarOne"));
    m_barOne->setTag(QStringLiteral("4800"));
    m_barOne->setPlace(60, 150, 15, 135);
    m_barOneLabel = percentLabel(QStringLiteral("LblPrgBarOne"), frame8);

    m_overallLabel =
        Label(QStringLiteral("Label4"), QStringLiteral("Overall Progress"), frame2, TwipsRect(210, 720, 4905, 225));

    QFrame *frame3 = captionlessFrame(QStringLiteral("Frame3"), frame2, TwipsRect(210, 930, 4915, 315));
    m_barAll = new ProgressShape(ProgressShape::Rectangle, BarColour, frame3);
    m_barAll->setObjectName(QStringLiteral("ShpPrgBarAll"));
    m_barAll->setTag(QStringLiteral("4800"));
    m_barAll->setPlace(60, 150, 15, 135);
    m_barAllLabel = percentLabel(QStringLiteral("LblPrgBarAll"), frame3);
}

void ConvertPage::createDoneList()
{
    Label(QStringLiteral("Label7"), QStringLiteral("Files Completed\r\n"), this, TwipsRect(330, 1950, 5565, 315));
    m_done = new QListWidget(this);
    m_done->setObjectName(QStringLiteral("LstDone"));
    // Every entry is one line: the view need not measure each row again when one is added.
    m_done->setUniformItemSizes(true);
    m_done->setGeometry(TwipsRect(270, 2190, 4245, 1680));
    connect(m_done, &QListWidget::itemDoubleClicked, this, &ConvertPage::LstDone_DblClick);
}

void ConvertPage::createButtons()
{
    m_start = Button(QStringLiteral("CmdStart"), QStringLiteral("S&tart"), this, TwipsRect(4620, 2550, 1035, 465));
    m_cancel = Button(QStringLiteral("CmdCancel"), QStringLiteral("&Cancel"), this, TwipsRect(4620, 3120, 1035, 465));
    connect(m_start, &QPushButton::clicked, this, &ConvertPage::CmdStart_Click);
    connect(m_cancel, &QPushButton::clicked, this, &ConvertPage::CmdCancel_Click);
}

void ConvertPage::connectRun()
{
    m_runDialogs = std::make_unique<Platform::WindowDialogs>(*m_services.dialogs, window());
    m_run->setDialogs(*m_runDialogs);
    m_run->setOverallShapeKind(m_barAll->kind());
    connect(m_run, &BatchRun::doneListCleared, m_done, &QListWidget::clear);
    connect(m_run, &BatchRun::runningChanged, this, &ConvertPage::showStartState);
    connect(m_run, &BatchRun::overallProgressChanged, this, &ConvertPage::showOverallProgress);
    connect(m_run, &BatchRun::fileCaptionChanged, this, &ConvertPage::showFileCaption);
    connect(m_run, &BatchRun::fileProgressChanged, this, &ConvertPage::showFileProgress);
    connect(m_run, &BatchRun::fileDone, this, &ConvertPage::addDoneEntry);
    connect(m_run, &BatchRun::fileDone, this, &ConvertPage::countDoneEntry);
    connect(m_run, &BatchRun::runningChanged, this, &ConvertPage::announceRun);
    connect(m_run, &BatchRun::filesWanted, this, [this] {
        if (!m_source.pickFiles) {
            m_run->continueStart(snapshot());
            return;
        }
        m_source.pickFiles([run = QPointer<BatchRun>(m_run), this] {
            if (run)
                run->continueStart(snapshot());
        });
    });
    connect(m_run, &BatchRun::overallTitleChanged, m_overallLabel, &QLabel::setText);
}

void ConvertPage::showStartState()
{
    m_start->setEnabled(!m_run->isRunning());
}

RunSettings ConvertPage::snapshot() const
{
    return m_source.settings ? m_source.settings() : RunSettings();
}

void ConvertPage::CmdStart_Click()
{
    m_run->start(snapshot());
}

void ConvertPage::CmdCancel_Click()
{
    m_run->cancel();
}

void ConvertPage::showOverallProgress(qint32 value, qint32 total)
{
    m_barAll->setWidthTwips(SetProgressBar(Batch::WholeNumberOf(m_barAll->tag()), value, total));
    m_barAllLabel->setText(Batch::OverallPercentText(value, total));
}

void ConvertPage::countDoneEntry(const DoneEntry &entry)
{
    m_tally.count(entry);
    // The taskbar counts finished files: it is full when the last one is, not when it starts.
    if (m_services.announcer)
        m_services.announcer->runProgress(OverallFraction(m_tally.finished(), m_run->fileCount()));
}

void ConvertPage::announceRun(bool running)
{
    if (running)
        m_tally = RunTally();
    if (!m_services.announcer)
        return;
    if (running) {
        m_services.announcer->runStarted();
        if (m_run->fileCount() > 0)
            m_services.announcer->runProgress(0.0);
    } else
        m_services.announcer->runEnded(m_tally.text(m_run->fileCount()));
}

void ConvertPage::showFileCaption(const QString &caption)
{
    m_onePrgLabel->setText(caption);
    m_onePrgLabel->setToolTip(caption);
}

void ConvertPage::showFileProgress(qint32 percent)
{
    m_barOne->setWidthTwips(SetProgressBar(Batch::WholeNumberOf(m_barOne->tag()), percent, 100));
    m_barOneLabel->setText(QString::number(percent) + u'%');
}

void ConvertPage::addDoneEntry(const DoneEntry &entry)
{
    auto *item = new QListWidgetItem(entry.text());
    item->setToolTip(entry.reason);
    item->setData(OutcomeRole, int(entry.outcome));
    item->setData(FileRole, entry.file);
    m_done->addItem(item);
}

void ConvertPage::LstDone_DblClick()
{
    const QList<QListWidgetItem *> selected = m_done->selectedItems();
    if (selected.isEmpty())
        return;
    const QListWidgetItem *item = selected.first();
    const QVariant outcome = item->data(OutcomeRole);
    if (!outcome.isValid())
        return;
    const DoneEntry entry{DoneEntry::Outcome(outcome.toInt()), item->data(FileRole).toString(), item->toolTip()};
    if (!entry.opens())
        return;
    if (Platform::ShellOpen(*m_services.desktop, entry.file) == Platform::ShellOpenError) {
        m_services.dialogs->tell(
            window(),
            QStringLiteral("Could not open\r\n%1\r\n(error %2: the file is gone, or no program on this desktop "
                           "opens this kind of file).")
                .arg(entry.file)
                .arg(Platform::ShellOpenError),
            Platform::Icon::Exclamation | Platform::Buttons::Ok, QString());
    }
}

void ConvertPage::installProgressHook()
{
    m_run->setHooked(true);
}

void ConvertPage::uninstallProgressHook()
{
    m_run->setHooked(false);
}

bool ConvertPage::progressHookInstalled() const
{
    return m_run->hooked();
}

void ConvertPage::unload()
{
    m_run->unload();
}

const RunFlags &ConvertPage::runFlags() const
{
    return m_run->flags();
}

RunTrace &ConvertPage::runTrace() const
{
    return m_run->trace();
}
