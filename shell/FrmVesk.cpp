#include "FrmVesk.h"

#include "AboutPage.h"
#include "Artwork.h"
#include "BatchRun.h"
#include "ConvertPage.h"
#include "Desktop.h"
#include "Dialogs.h"
#include "DirectorySearch.h"
#include "DropTargets.h"
#include "EncoderLauncher.h"
#include "FilesPage.h"
#include "FolderInput.h"
#include "OptionBinding.h"
#include "PageWidgets.h"
#include "SettingPage.h"
#include "Settings.h"
#include "Twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

#include <unistd.h>

namespace {

struct StepButton
{
    const char *caption;
    const char *toolTip;
};

constexpr std::array<StepButton, 6> StepButtons{{
    {"&Files", "File page"},
    {"&Setting", "Setting Page"},
    {"&Convert", "Convert Page"},
    {"&About", "About Corvalen"},
    {"Feed&back", "Give us feedback on bugs, feature suggestions or whatever is concerned with this product."},
    {"&Help", "Open the software manual."},
}};

const QRect PageArea = TwipsRect(1820, 870, 5815, 4335);
// The buttons below the four page buttons.
constexpr int FeedbackButton = 4;
constexpr int HelpButton = 5;

QByteArray currentDirectory()
{
    QByteArray buffer(4096, '\0');
    while (::getcwd(buffer.data(), size_t(buffer.size())) == nullptr) {
        if (errno != ERANGE)
            return QByteArrayLiteral(".");
        buffer.resize(buffer.size() * 2);
    }
    buffer.truncate(qsizetype(qstrlen(buffer.constData())));
    return buffer;
}

} // namespace

namespace {

Platform::Services withDialogs(Platform::Services services, Platform::Dialogs &dialogs)
{
    services.dialogs = &dialogs;
    return services;
}

} // namespace

FrmVesk::FrmVesk(const Platform::Services &services, QWidget *parent)
    : QWidget(parent), m_services(services), m_windowDialogs(*services.dialogs, this),
      m_session(withDialogs(services, m_windowDialogs))
{
    setObjectName(QStringLiteral("FrmVesk"));
    setWindowTitle(QStringLiteral("Corvalen"));
    setWindowIcon(Artwork::icon());
    // Fixed single border: minimise and close, no maximise, no resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(TwipsToPixels(7860), TwipsToPixels(5550));
    QFont small = font();
    small.setPointSize(8);
    setFont(small);

    createBackground();

    m_files = new FilesPage(m_session, this);
    m_setting = new SettingPage(m_session, this);
    m_convert = new ConvertPage(m_session, this);
    m_about = new AboutPage(this);
    m_pages = {m_files, m_setting, m_convert, m_about};
    for (QFrame *page : m_pages)
        page->setGeometry(PageArea);

    createButtonColumn();
    // The Files page's copy of the output directory shows the same option as the Setting page's box.
    BindText(m_files->outputDirectoryBox(), m_session.options(), Option::OutputDirectory);
    // Ctrl+Q closes the window as its close button does, as on every desktop.
    auto *quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    quit->setContext(Qt::WindowShortcut);
    connect(quit, &QShortcut::activated, this, &QWidget::close);
    connect(m_files, &FilesPage::quickStartRequested, this, [this] {
        showPage(Page::Convert);
        m_convert->CmdStart_Click();
    });
    connect(&m_session.run(), &BatchRun::runningChanged, this, &FrmVesk::showRunButtons);
    connect(&m_session, &Session::pageWanted, this, &FrmVesk::showPage);

    // Drops on the window and its background picture convert at once; a search that gives up frees the
    // buttons that a run holds, unless a run still holds them: it frees them itself when it ends, and an
    // enabled Start that refuses every press would only mislead.
    DropTargets &targets = m_files->folderInput()->dropTargets();
    targets.addTarget(this, true);
    targets.addTarget(m_background, true);
    connect(&m_session.search(), &DirectorySearch::runButtonsEnableRequested, this, &FrmVesk::showRunButtons);
}

FrmVesk::~FrmVesk() = default;

void FrmVesk::createBackground()
{
    m_background = new QLabel(this);
    m_background->setObjectName(QStringLiteral("Image1"));
    m_background->setGeometry(TwipsRect(0, 0, 7875, 5565));
    m_background->setPixmap(Artwork::picture(QStringLiteral("background")));
    m_background->setScaledContents(true);
    m_background->lower();

    // Never shown: drops reach its handling through the window, the background and the file list.
    m_titlePrompt = new QLabel(QStringLiteral("Drag and Drog here to Convert!"), this);
    m_titlePrompt->setObjectName(QStringLiteral("LblTitlePrompt"));
    m_titlePrompt->setStyleSheet(QStringLiteral("color: rgb(0, 255, 0); background: black;"));
    m_titlePrompt->hide();
}

void FrmVesk::createButtonColumn()
{
    for (int i = 0; i < int(StepButtons.size()); ++i) {
        QPushButton *button =
            PageWidgets::Button(QStringLiteral("CmdStep%1").arg(i), QString::fromLatin1(StepButtons[i].caption), this,
                                TwipsRect(140, 1350 + 525 * i, 1365, 405), QString::fromLatin1(StepButtons[i].toolTip));
        connect(button, &QPushButton::clicked, this, [this, i] { CmdStep_Click(i); });
        m_steps[i] = button;
    }
}

bool FrmVesk::load(const QByteArrayList &arguments)
{
    m_session.load();
    if (const QString unreadable = m_services.settings->readError(); !unreadable.isEmpty()) {
        // Said once: until the program ends, no store writes to that file, so the settings it holds survive.
        m_services.dialogs->tell(nullptr,
                                 QStringLiteral("The saved settings could not be read: %1.\r\n"
                                                "Corvalen starts with the default options and leaves that "
                                                "file as it is until it closes.")
                                     .arg(unreadable),
                                 Platform::Icon::Exclamation | Platform::Buttons::Ok, {});
    }

    if (!arguments.isEmpty()) {
        passCommandLineThrough(arguments);
        hide();
        unload();
        if (m_handOff) {
            m_handOffEnd = m_handOff->wait();
            m_handOff.reset();
        }
        return false;
    }

    layOutPages();
    m_convert->installProgressHook();
    return true;
}

void FrmVesk::passCommandLineThrough(const QByteArrayList &arguments)
{
    auto handOff = std::make_unique<HandOff>();
    // The caller's directory, so that relative names mean what they meant in the caller's shell.
    const LaunchResult launch = handOff->start(m_services.applicationDirectory, currentDirectory(), arguments);
    if (!Launch::Failed(launch)) {
        m_handOff = std::move(handOff);
        return;
    }
    handOff.reset(); // the signals are the program's own again while the message is read
    const int result = Launch::Code(launch);
    m_passThroughFailed = true;
    const QString parameters = QString::fromLocal8Bit(arguments.join(' '));
    m_services.dialogs->tell(nullptr,
                             QStringLiteral("Return Error Number:%1\r\nCmdLine:%2").arg(result).arg(parameters),
                             Platform::Icon::Critical | Platform::Buttons::Ok, QStringLiteral("Exec Err:"));
}

void FrmVesk::layOutPages()
{
    // Every page takes the About page's place: one page area, no border, the page colour.
    QFrame *last = m_pages.back();
    QRect area = last->geometry();
    area.setLeft(TwipsToPixels(1820));
    area.setWidth(TwipsToPixels(5815));
    last->setGeometry(area);
    for (QFrame *page : m_pages) {
        page->setGeometry(last->geometry());
        page->setFrameShape(QFrame::NoFrame);
        page->setAutoFillBackground(true);
        PageWidgets::Fill(page, QPalette::Window, PageWidgets::PageColour);
    }
}

void FrmVesk::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_activated)
        return;
    m_activated = true;
    if (const QScreen *screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    showPage(Page::Files);
}

void FrmVesk::closeEvent(QCloseEvent *event)
{
    unload();
    event->accept();
    // Every event loop stops, a question's included: the run has no loop of its own to resume.
    if (m_endProcessOnUnload)
        QCoreApplication::quit();
}

void FrmVesk::unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_convert->unload();
}

void FrmVesk::CmdStep_Click(int index)
{
    if (index == FeedbackButton) {
        m_setting->hideAdvancedOptions();
        openFeedback();
    } else if (index == HelpButton) {
        m_setting->hideAdvancedOptions();
        openHelp();
    } else if (index >= 0 && index < int(m_pages.size())) {
        showPage(Page(index));
    }
}

void FrmVesk::showPage(Page page)
{
    m_setting->hideAdvancedOptions();
    for (size_t k = 0; k < m_pages.size(); ++k)
        m_pages[k]->setVisible(k == size_t(page));
}

void FrmVesk::openFeedback()
{
    const QString address = m_services.settings->value(SettingKeys::FeedbackAddress);
    // The address is only an address: "?" or "&" in the setting cannot add a subject, a body or an attachment.
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address, QUrl::DecodedMode);
    if (!m_services.desktop->openUrl(url)) {
        m_services.dialogs->tell(this,
                                 QStringLiteral("Could not open a new e-mail to %1 (error %2).\r\n"
                                                "Is an e-mail program set up on this desktop?")
                                     .arg(address)
                                     .arg(Platform::ShellOpenError),
                                 Platform::Icon::Exclamation | Platform::Buttons::Ok, QStringLiteral("Feedback"));
    }
}

void FrmVesk::openHelp()
{
    const QString path = QDir(m_services.applicationDirectory).filePath(QStringLiteral("corvalen.html"));
    if (QFileInfo::exists(path))
        m_services.desktop->openUrl(QUrl::fromLocalFile(path)); // failures are ignored: help is optional
}

void FrmVesk::showRunButtons()
{
    // Start and the pages that make a run's settings are free whenever no run is in progress.
    m_convert->showStartState();
    const bool free = !m_session.run().isRunning();
    m_steps[size_t(Page::Files)]->setEnabled(free);
    m_steps[size_t(Page::Setting)]->setEnabled(free);
}
