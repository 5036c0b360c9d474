// The window's pictures at the screen's scale (QT_SCALE_FACTOR; 2 unless CTest asks for another): each one
// holds a pixel for every device pixel it covers and is drawn one to one, so nothing is stretched or blurred,
// while the window keeps its logical size.
#include "FrmVesk.h"
#include "RecordingDesktop.h"
#include "ScriptedDialogs.h"
#include "Settings.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// Checks that the window's pictures and icon are rendered at the device pixel ratio the test runs
// with, not scaled up from a smaller image.
class TestArtwork : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void picturesAreDrawnOneToOne_data();
    void picturesAreDrawnOneToOne();
    void windowIconHasARenderingForEverySize_data();
    void windowIconHasARenderingForEverySize();

private:
    std::unique_ptr<QTemporaryDir> m_config;
    ScriptedDialogs m_dialogs;
    RecordingDesktop m_desktop;
    Platform::Services m_services;
    std::unique_ptr<Settings> m_settings;
    // Kept as a member so that cleanup destroys the window before counting unanswered messages.
    std::unique_ptr<FrmVesk> m_window;

    FrmVesk *showWindow();
};

void TestArtwork::init()
{
    m_config = std::make_unique<QTemporaryDir>();
    m_dialogs = ScriptedDialogs();
    m_services = Platform::Services();
    m_services.dialogs = &m_dialogs;
    m_services.desktop = &m_desktop;
    m_services.applicationDirectory = m_config->path();
    m_settings = std::make_unique<Settings>(m_config->path());
    m_services.settings = m_settings.get();
}

void TestArtwork::cleanup()
{
    // The window is destroyed first, so any message it raises while closing is counted too.
    m_window.reset();
    QCOMPARE(m_dialogs.unansweredMessages, 0);
}

FrmVesk *TestArtwork::showWindow()
{
    m_window = std::make_unique<FrmVesk>(m_services);
    // Returns nullptr when loading fails or the window is never exposed; callers check it with
    // QVERIFY.
    if (!m_window->load({}))
        return nullptr;
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        return nullptr;
    return m_window.get();
}

static qreal expectedScale()
{
    // Reads the same variable main sets before QApplication is built; a value that is not a number
    // yields 0, which fails the comparisons below.
    return qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
}

void TestArtwork::picturesAreDrawnOneToOne_data()
{
    QTest::addColumn<Page>("page");
    QTest::addColumn<QString>("control");

    QTest::newRow("background") << Page::Files << u"Image1"_s;
    QTest::newRow("logo") << Page::About << u"ImgLogo"_s;
}

void TestArtwork::picturesAreDrawnOneToOne()
{
    QFETCH(Page, page);
    QFETCH(QString, control);

    FrmVesk *window = showWindow();
    QVERIFY(window);
    window->showPage(page);
    const qreal scale = window->devicePixelRatioF();
    QCOMPARE(scale, expectedScale());
    // The logical size stays 524×370 whatever the scale.
    QCOMPARE(window->size(), QSize(524, 370));

    auto *label = window->findChild<QLabel *>(control);
    QVERIFY(label->isVisible());
    const QPixmap picture = label->pixmap();
    QCOMPARE(picture.devicePixelRatio(), scale);
    // At scale 2 a label 100×50 logical pixels in size needs a 200×100 picture.
    QCOMPARE(picture.size(), label->size() * scale);
    // What the control paints is the picture itself, pixel for pixel.
    const QImage painted = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(painted.size(), picture.size());
    QVERIFY(painted == picture.toImage().convertToFormat(QImage::Format_RGB32));
}

void TestArtwork::windowIconHasARenderingForEverySize_data()
{
    QTest::addColumn<int>("size");

    // Title bars, taskbars and window switchers, in logical pixels.
    for (int size : {16, 24, 32, 48, 64})
        QTest::addRow("%d px", size) << size;
}

void TestArtwork::windowIconHasARenderingForEverySize()
{
    QFETCH(int, size);

    FrmVesk *window = showWindow();
    QVERIFY(window);
    // At scale 2 the 16 px row needs a 32×32 rendering.
    const QSize device = QSize(size, size) * expectedScale();
    const QIcon icon = window->windowIcon();
    QVERIFY2(icon.availableSizes().contains(device), qPrintable(u"no %1 px rendering"_s.arg(device.width())));
    // The pixmap asked for at this ratio must come out at full device size, which it does when a
    // rendering of that size exists.
    QCOMPARE(icon.pixmap(QSize(size, size), expectedScale()).size(), device);
}

int main(int argc, char *argv[])
{
    // Set before QApplication is constructed, since Qt reads it at startup; a value from CTest's
    // environment is left as it is.
    if (!qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestArtwork test;
    // A hand-written main in place of QTEST_MAIN, so that the variable is set first.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_artwork.moc"
