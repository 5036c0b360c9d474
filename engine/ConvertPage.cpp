#include "ConvertPage.h"

#include "BatchBookkeeping.h"
#include "BatchHost.h"
#include "Desktop.h"
#include "Dialogs.h"
#include "EncoderLauncher.h"
#include "ProgressBar.h"
#include "ProgressChannel.h"
#include "ProgressShape.h"
#include "Services.h"
#include "Twips.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

const QColor PageColour(192, 192, 255);
const QColor BarColour(0, 0, 192);

void fillWith(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

QFrame *captionlessFrame(const QString &name, QWidget *parent, const QRect &place)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setGeometry(place);
    frame->setAutoFillBackground(true);
    fillWith(frame, QPalette::Window, PageColour);
    return frame;
}

QLabel *label(const QString &name, const QString &caption, QWidget *parent, const QRect &place)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    return label;
}

// The percentage over a bar: a fixed single border, white centred text, the bar showing through.
QLabel *percentLabel(const QString &name, QWidget *parent)
{
    QLabel *percent = label(name, QStringLiteral("0%"), parent, TwipsRect(0, 90, 4905, 210));
    percent->setFrameShape(QFrame::Box);
    percent->setAlignment(Qt::AlignCenter);
    fillWith(percent, QPalette::WindowText, Qt::white);
    return percent;
}

QPushButton *button(const QString &name, const QString &caption, QWidget *parent, const QRect &place)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    fillWith(button, QPalette::Button, PageColour);
    return button;
}

} // namespace

ConvertPage::ConvertPage(const Platform::Services &services, BatchHost &host, QWidget *parent)
    : QFrame(parent), m_services(services), m_host(host), m_trace(services.configDirectory),
      m_channel(new ProgressChannel(this))
{
    setObjectName(QStringLiteral("FraWin2"));
    createProgressFrame();
    createDoneList();
    createButtons();
    createReportReceivers();
    connect(m_channel, &ProgressChannel::report, this, &ConvertPage::onEncoderReport);
}

ConvertPage::~ConvertPage() = default;

void ConvertPage::createProgressFrame()
{
    QFrame *frame2 = captionlessFrame(QStringLiteral("Frame2"), this, TwipsRect(270, 360, 5325, 1425));
    m_onePrgLabel =
        label(QStringLiteral("LblOnePrgLabel"), QStringLiteral("Encoding ..."), frame2, TwipsRect(180, 150, 4920, 180));

    QFrame *frame8 = captionlessFrame(QStringLiteral("Frame8"), frame2, TwipsRect(210, 360, 4935, 315));
    m_barOne = new ProgressShape(ProgressShape::RoundedRectangle, BarColour, frame8);
    m_barOne->setObjectName(QStringLiteral("ShpPrgBarOne"));
    m_barOne->setTag(QStringLiteral("4800"));
    m_barOne->setPlace(60, 150, 15, 135);
    m_barOneLabel = percentLabel(QStringLiteral("LblPrgBarOne"), frame8);

    label(QStringLiteral("Label4"), QStringLiteral("Overall Progress"), frame2, TwipsRect(210, 720, 4905, 225));

    QFrame *frame3 = captionlessFrame(QStringLiteral("Frame3"), frame2, TwipsRect(210, 930, 4915, 315));
    m_barAll = new ProgressShape(ProgressShape::Rectangle, BarColour, frame3);
    m_barAll->setObjectName(QStringLiteral("ShpPrgBarAll"));
    m_barAll->setTag(QStringLiteral("4800"));
    m_barAll->setPlace(60, 150, 15, 135);
    m_barAllLabel = percentLabel(QStringLiteral("LblPrgBarAll"), frame3);
}

void ConvertPage::createDoneList()
{
    label(QStringLiteral("Label7"), QStringLiteral("Files Completed\r\n"), this, TwipsRect(330, 1950, 5565, 315));
    m_done = new QListWidget(this);
    m_done->setObjectName(QStringLiteral("LstDone"));
    m_done->setGeometry(TwipsRect(270, 2190, 4245, 1680));
    connect(m_done, &QListWidget::itemDoubleClicked, this, &ConvertPage::LstDone_DblClick);
}

void ConvertPage::createButtons()
{
    m_start = button(QStringLiteral("CmdStart"), QStringLiteral("S&tart"), this, TwipsRect(4620, 2550, 1035, 465));
    m_cancel = button(QStringLiteral("CmdCancel"), QStringLiteral("&Cancel"), this, TwipsRect(4620, 3120, 1035, 465));
    connect(m_start, &QPushButton::clicked, this, &ConvertPage::CmdStart_Click);
    connect(m_cancel, &QPushButton::clicked, this, &ConvertPage::CmdCancel_Click);
}

void ConvertPage::createReportReceivers()
{
    // Window controls below the client area, never seen: the report endpoint and the last report's texts.
    QWidget *window = parentWidget() ? parentWidget() : this;
    m_myMsg = new QWidget(window);
    m_myMsg->setObjectName(QStringLiteral("MyMSG"));
    m_myMsg->move(TwipsToPixels(2610), TwipsToPixels(5760));
    m_mapMsg = label(QStringLiteral("MAPMSG"), QStringLiteral("-1"), window, {});
    m_mapMsg->move(TwipsToPixels(270), TwipsToPixels(5730));
    m_errMsg = label(QStringLiteral("ERRMSG"), QStringLiteral("0"), window, {});
    m_errMsg->move(TwipsToPixels(1350), TwipsToPixels(5790));
    for (QWidget *hidden : {m_myMsg, static_cast<QWidget *>(m_mapMsg), static_cast<QWidget *>(m_errMsg)})
        hidden->hide();
}

Platform::Answer ConvertPage::ask(const QString &text, Platform::MessageStyle style, const QString &title)
{
    return m_services.dialogs->messageBox(window(), text, style, title);
}

void ConvertPage::setRunButtonsEnabled(bool enabled)
{
    m_start->setEnabled(enabled);
    m_host.setPageButtonsEnabled(enabled);
}

void ConvertPage::CmdStart_Click()
{
    const QString applicationDirectory = FileSystem::WithTrailingSeparator(m_services.applicationDirectory);
    m_trace.checkpoint(Checkpoint::ApplicationDirectory(applicationDirectory));

    if (m_host.fileCount() == 0) {
        if (ask(QStringLiteral("Select files now?"), Platform::Buttons::YesNo | Platform::Icon::Information,
                QStringLiteral("Error:files not found!")) == Platform::Answer::Yes) {
            m_host.browseFiles();
        }
    }

    const QString outputDirectory = Batch::OutputDirectoryOf(m_host.outputDirectoryText());
    m_trace.checkpoint(Checkpoint::OutputDirectory(outputDirectory));
    m_done->clear();
    if (m_flags.EncoderBusy)
        return;

    setRunButtonsEnabled(false);
    m_flags.CancelRequested = false;
    m_flags.AbortRequested = false;
    const qint32 last = qint32(m_host.fileCount()) - 1;
    m_trace.checkpoint(Checkpoint::LastIndex(last));

    for (qint32 i = 0; i <= last; ++i) {
        const FileOutcome outcome = convertFile(i, last, applicationDirectory, outputDirectory);
        if (outcome == FileOutcome::Cancelled)
            return;
        if (outcome == FileOutcome::EndRun)
            break;
    }
    m_trace.checkpoint(Checkpoint::RunEnd());
    setRunButtonsEnabled(true);
}

void ConvertPage::showOverallProgress(qint32 i, qint32 last)
{
    m_trace.checkpoint(Checkpoint::OverallShape(m_barAll->kind(), i, last));
    m_barAll->setWidthTwips(SetProgressBar(Batch::WholeNumberOf(m_barAll->tag()), i, last));
    if (last > 0)
        m_trace.checkpoint(Checkpoint::OverallScale(i, last));
    m_barAllLabel->setText(Batch::OverallPercentText(i, last));
}

ConvertPage::FileOutcome ConvertPage::convertFile(qint32 i, qint32 last, const QString &applicationDirectory,
                                                  const QString &outputDirectory)
{
    showOverallProgress(i, last);

    const QString input = m_host.fileAt(i);
    m_trace.checkpoint(Checkpoint::CurrentFile(input));
    m_trace.checkpoint(Checkpoint::Encoding());
    const QString caption = Batch::EncodingCaption(input);
    m_onePrgLabel->setText(caption);
    m_onePrgLabel->setToolTip(caption);
    m_trace.checkpoint(Checkpoint::CaptionToolTip(m_onePrgLabel->toolTip()));

    m_trace.checkpoint(Checkpoint::SwitchTextComing());
    // Asked for every file, MP3 inputs included: it may fill the tag fields of the Setting page.
    const QString optionString = m_host.optionString(FileSystem::BaseNameOf(m_host.fileAt(i)));
    const QString optionPart = Batch::OptionPart(m_host.fileAt(i), optionString);
    const QString switchText = Batch::SwitchText(optionPart, ReportDescriptor);
    m_trace.checkpoint(Checkpoint::SwitchText(switchText));

    m_trace.checkpoint(Checkpoint::OutputPathComing());
    const Batch::OutputPath output = Batch::OutputPathOf(m_host.fileAt(i), outputDirectory);
    if (!outputDirectory.isEmpty()) {
        m_trace.checkpoint(Checkpoint::OutputDirectoryPathComing());
        m_trace.checkpoint(Checkpoint::OutputDirectoryPath(output.withoutExtension));
    } else {
        m_trace.checkpoint(Checkpoint::InputFolderPathComing());
        m_trace.checkpoint(Checkpoint::InputFolderPath(output.withoutExtension));
    }
    m_trace.checkpoint(Checkpoint::ExtensionComing());
    m_trace.checkpoint(Batch::IsMp3Input(input) ? Checkpoint::WavOutput(output.path)
                                                : Checkpoint::Mp3Output(output.path));

    if (!m_host.overwriteFiles()) {
        m_trace.checkpoint(Checkpoint::ExistingOutputLookup());
        if (Batch::PathExists(output.path)) {
            const Platform::Answer answer = ask(Batch::OverwriteQuestion(output.path),
                                                Platform::Buttons::YesNoCancel | Platform::Icon::Question, QString());
            if (answer == Platform::Answer::No) {
                m_done->addItem(Batch::SkipEntry(m_host.fileAt(i)));
                return FileOutcome::Next;
            }
            if (answer != Platform::Answer::Yes)
                return FileOutcome::EndRun;
            m_trace.checkpoint(Checkpoint::OverwriteAnswer(int(Platform::Answer::Yes)));
        }
    }

    m_trace.checkpoint(Checkpoint::LaunchOutput(output.path));
    setStatusText(QStringLiteral("0"));
    m_flags.EncoderBusy = true;
    const int result = m_channel->launch(
        applicationDirectory, Batch::EncoderArguments(optionPart, ReportDescriptor, m_host.fileAt(i), output.path));
    m_trace.checkpoint(Checkpoint::LaunchResult(result));
    if (Launch::Failed(result)) {
        ask(Batch::LaunchFailureText(result, switchText), Platform::Icon::Critical | Platform::Buttons::Ok,
            QStringLiteral("Exec Err:"));
        m_flags.EncoderBusy = false;
        return FileOutcome::EndRun;
    }

    m_trace.checkpoint(Checkpoint::WaitComing());
    waitForEncoder();
    m_trace.checkpoint(Checkpoint::WaitOver(m_flags.CancelRequested, m_flags.AbortRequested, m_flags.EncoderBusy));

    if (m_flags.CancelRequested) {
        m_flags.CancelRequested = false;
        setRunButtonsEnabled(true);
        return FileOutcome::Cancelled;
    }
    if (m_errMsg->text() != QStringLiteral("0")) {
        auto *entry = new QListWidgetItem(Batch::ErrorEntry(m_host.fileAt(i)));
        const QString reason = m_channel->lastErrorLine();
        entry->setToolTip(reason.isEmpty()
                              ? QStringLiteral("mp3enc stopped without saying why (status %1).").arg(m_errMsg->text())
                              : reason);
        m_done->addItem(entry);
    } else {
        m_done->addItem(output.path);
    }
    return FileOutcome::Next;
}

void ConvertPage::waitForEncoder()
{
    // The flags change only inside events (a report, Cancel, the unload), so between passes the wait
    // sleeps until the next event instead of spinning: the encoder keeps its processor core.
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (m_flags.CancelRequested || m_flags.AbortRequested || !m_flags.EncoderBusy)
            return;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

void ConvertPage::CmdCancel_Click()
{
    if (m_start->isEnabled())
        return; // no run in progress
    if (!m_flags.CancelRequested) {
        m_flags.CancelRequested = true;
        return;
    }
    if (ask(QStringLiteral("Waiting for safe exiting of converting processs...\r\n"
                           "Click [yes] if you want to immediate break"),
            Platform::Buttons::YesNo | Platform::Icon::Information, QStringLiteral("NOTE:")) != Platform::Answer::Yes) {
        return;
    }
    if (ask(QStringLiteral("current file of convert WILL BE BAD!"),
            Platform::Buttons::YesNo | Platform::Icon::Exclamation,
            QStringLiteral("Are you sure?")) == Platform::Answer::Yes) {
        m_flags.AbortRequested = true;
    }
}

void ConvertPage::LstDone_DblClick()
{
    const QList<QListWidgetItem *> selected = m_done->selectedItems();
    if (selected.isEmpty())
        return;
    const QString entry = selected.first()->text();
    if (!Batch::IsOpenableDoneEntry(entry))
        return;
    if (Platform::ShellOpen(*m_services.desktop, entry) == Platform::ShellOpenError) {
        ask(QStringLiteral("Could not open\r\n%1\r\n(error %2: the file is gone, or no program on this desktop "
                           "opens this kind of file).")
                .arg(entry)
                .arg(Platform::ShellOpenError),
            Platform::Icon::Exclamation | Platform::Buttons::Ok, QString());
    }
}

void ConvertPage::installProgressHook()
{
    m_hooked = true;
}

void ConvertPage::uninstallProgressHook()
{
    m_hooked = false;
}

void ConvertPage::unload()
{
    uninstallProgressHook();
    m_flags.EncoderBusy = false;
    CmdCancel_Click();
    m_trace.deleteTrail();
}

void ConvertPage::onEncoderReport(qint32 progress, qint32 status)
{
    if (!m_hooked)
        return;
    // Both texts are written and both reactions run for every report, also when a text keeps its value:
    // the run must see the end of every file.
    setProgressText(QString::number(progress));
    setStatusText(QString::number(status));
}

void ConvertPage::setProgressText(const QString &text)
{
    m_mapMsg->setText(text);
    progressReaction();
}

void ConvertPage::setStatusText(const QString &text)
{
    m_errMsg->setText(text);
    statusReaction();
}

void ConvertPage::progressReaction()
{
    const QString text = m_mapMsg->text();
    const qint32 fullWidth = Batch::WholeNumberOf(m_barOne->tag());
    if (text != QStringLiteral("-1")) {
        m_barOne->setWidthTwips(SetProgressBar(fullWidth, Batch::WholeNumberOf(text), 100));
        m_barOneLabel->setText(text + u'%');
        return;
    }
    m_flags.EncoderBusy = false;
    m_barOne->setWidthTwips(SetProgressBar(fullWidth, 100, 100));
    m_barOneLabel->setText(QStringLiteral("100%"));
}

void ConvertPage::statusReaction()
{
    if (m_errMsg->text() != QStringLiteral("0"))
        m_flags.EncoderBusy = false;
}
