#include "FrmVesk.h"

#include "AboutPage.h"
#include "AdvancedOptionsPanel.h"
#include "Anchors.h"
#include "Artwork.h"
#include "BatchRun.h"
#include "ConvertPage.h"
#include "Desktop.h"
#include "Dialogs.h"
#include "DirectorySearch.h"
#include "DropQueue.h"
#include "DropTargets.h"
#include "EncoderLauncher.h"
#include "FilesPage.h"
#include "FirstOfFileList.h"
#include "FolderInput.h"
#include "OptionBinding.h"
#include "PageWidgets.h"
#include "SettingPage.h"
#include "Settings.h"
#include "Twips.h"
#include "WindowLayout.h"
#include "WindowPlacement.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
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
    {QT_TRANSLATE_NOOP("FrmVesk", "&Files"), QT_TRANSLATE_NOOP("FrmVesk", "File page")},
    {QT_TRANSLATE_NOOP("FrmVesk", "&Setting"), QT_TRANSLATE_NOOP("FrmVesk", "Setting Page")},
    {QT_TRANSLATE_NOOP("FrmVesk", "&Convert"), QT_TRANSLATE_NOOP("FrmVesk", "Convert Page")},
    {QT_TRANSLATE_NOOP("FrmVesk", "&About"), QT_TRANSLATE_NOOP("FrmVesk", "About Corvalen")},
    {QT_TRANSLATE_NOOP("FrmVesk", "Feed&back"),
     QT_TRANSLATE_NOOP("FrmVesk",
                       "Give us feedback on bugs, feature suggestions or whatever is concerned with this product.")},
    {QT_TRANSLATE_NOOP("FrmVesk", "&Help"), QT_TRANSLATE_NOOP("FrmVesk", "Open the software manual.")},
}};

const QRect PageArea = TwipsRect(1820, 870, 5815, 4335);
// A column and a row of the background where its drawing is plain: they stretch when the window grows.
constexpr QPoint BackgroundStretch(410, 320);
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
    // The designed size is the smallest: the window grows from there, and maximises.
    setWindowFlags(Qt::Window);
    setMinimumSize(WindowLayout::Smallest);
    resize(WindowLayout::Smallest);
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
    WindowLayout::AnchorPages(m_files, m_setting, m_convert, m_about);

    createButtonColumn();
    // The line under "Output names" names the first listed file.
    m_setting->advancedOptions()->setFirstListedFile(new FirstOfFileList(m_files->files(), this));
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

FrmVesk::~FrmVesk()
{
    // The pages show the session's lists: they go while the session still holds them, not in QWidget's
    // destructor after the members are gone.
    delete m_convert;
    delete m_setting;
    delete m_files;
}

void FrmVesk::createBackground()
{
    m_background = new QLabel(this);
    m_background->setObjectName(QStringLiteral("Image1"));
    m_background->setGeometry(TwipsRect(0, 0, 7875, 5565));
    m_backgroundPicture = Artwork::picture(QStringLiteral("background"));
    m_background->setPixmap(m_backgroundPicture);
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
            PageWidgets::Button(QStringLiteral("CmdStep%1").arg(i), tr(StepButtons[i].caption), this,
                                TwipsRect(140, 1350 + 525 * i, 1365, 405), tr(StepButtons[i].toolTip));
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
                                 tr("The saved settings could not be read: %1.\r\n"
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
    restorePlacement();
    m_convert->installProgressHook();
    return true;
}

void FrmVesk::restorePlacement()
{
    const Settings &settings = *m_services.settings;
    const WindowPlacement::Saved saved{settings.value(SettingKeys::WindowLeft), settings.value(SettingKeys::WindowTop),
                                       settings.value(SettingKeys::WindowWidth),
                                       settings.value(SettingKeys::WindowHeight)};
    QList<QRect> screens;
    if (const QScreen *primary = QGuiApplication::primaryScreen())
        screens.append(primary->availableGeometry());
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            screens.append(screen->availableGeometry());
    }
    const WindowPlacement::Placement placement = WindowPlacement::Restore(saved, WindowLayout::Smallest, screens);
    m_placed = placement.topLeft.has_value();
    if (m_placed)
        setGeometry(QRect(*placement.topLeft, placement.size));
    else
        resize(placement.size);
    if (settings.value(SettingKeys::WindowMaximized))
        setWindowState(windowState() | Qt::WindowMaximized);
}

void FrmVesk::savePlacement()
{
    // Maximised or minimised, the place it goes back to is the one kept.
    const bool normal = !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    const QRect place = normal ? geometry() : normalGeometry();
    QList<SettingValue> values;
    if (place.isValid()) {
        values = {Stored(SettingKeys::WindowLeft, std::optional<int>(place.left())),
                  Stored(SettingKeys::WindowTop, std::optional<int>(place.top())),
                  Stored(SettingKeys::WindowWidth, std::optional<int>(place.width())),
                  Stored(SettingKeys::WindowHeight, std::optional<int>(place.height()))};
    }
    values.append(Stored(SettingKeys::WindowMaximized, bool(windowState() & Qt::WindowMaximized)));
    m_services.settings->write(values); // a window that cannot keep its place still closes
}

void FrmVesk::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_background)
        return;
    // The background covers the window; beyond the designed size its plain band and panel grow, and the
    // drawing on it keeps its proportions.
    const QSize growth = (size() - WindowLayout::Smallest).expandedTo(QSize(0, 0));
    const QRect designed = TwipsRect(0, 0, 7875, 5565);
    m_background->setGeometry(QRect(designed.topLeft(), designed.size() + growth));
    m_background->setPixmap(growth.isEmpty()
                                ? m_backgroundPicture
                                : Artwork::grown(m_backgroundPicture, designed.size() + growth, BackgroundStretch));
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
    // Every page takes the About page's place: one page area, no border, the page colour. Each then grows
    // with the window.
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
    if (!m_pageAnchors) {
        m_pageAnchors = new Anchors(this, WindowLayout::Smallest);
        for (QFrame *page : m_pages)
            m_pageAnchors->add(page, Anchors::Grow);
    }
}

void FrmVesk::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_activated)
        return;
    m_activated = true;
    if (const QScreen *screen = this->screen(); screen && !m_placed) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    showPage(Page::Files);
}

void FrmVesk::closeEvent(QCloseEvent *event)
{
    if (!m_unloaded && m_activated)
        savePlacement();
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

void FrmVesk::addFiles(const QStringList &paths)
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
    if (!paths.isEmpty())
        m_session.drops().handleDrop(paths, false);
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
                                 tr("Could not open a new e-mail to %1 (error %2).\r\n"
                                    "Is an e-mail program set up on this desktop?")
                                     .arg(address)
                                     .arg(Platform::ShellOpenError),
                                 Platform::Icon::Exclamation | Platform::Buttons::Ok, tr("Feedback"));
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
