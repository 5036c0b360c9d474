// The window grows: its smallest size is the designed one, the file and done lists take the room it gains, the
// other controls keep their places beside or below them, the background keeps its drawing, and the window
// opens where it last closed.
#include "Artwork.h"
#include "FilesPage.h"
#include "FrmVesk.h"
#include "RecordingDesktop.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "SettingsStore.h"
#include "Twips.h"
#include "WindowPlacement.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

using Placement = WindowPlacement::Placement;
using Saved = WindowPlacement::Saved;
// Both must be registered metatypes to serve as columns in the restore data table.
Q_DECLARE_METATYPE(Saved)
Q_DECLARE_METATYPE(Placement)

class TestWindowGrowth : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void layout_data();
    void layout();
    void maximisingGrowsTheLists();
    void backgroundKeepsItsDrawing();
    void placeAndSizeRoundTrip_data();
    void placeAndSizeRoundTrip();
    void maximisedRoundTrips();
    void restore_data();
    void restore();

private:
    FrmVesk *makeWindow();
    QRect available() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // Temporary folder serving as settings folder and application directory alike.
    std::unique_ptr<QTemporaryDir> m_config;
    ScriptedDialogs m_dialogs;
    RecordingDesktop m_desktop;
    Platform::Services m_services;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<FrmVesk> m_window;
};

void TestWindowGrowth::init()
{
    m_config = std::make_unique<QTemporaryDir>();
    m_dialogs = ScriptedDialogs();
    m_desktop = RecordingDesktop();
    m_services = Platform::Services();
    m_services.dialogs = &m_dialogs;
    m_services.desktop = &m_desktop;
    m_services.applicationDirectory = m_config->path();
    m_settings = std::make_unique<Settings>(m_config->path());
    m_services.settings = m_settings.get();
}

void TestWindowGrowth::cleanup()
{
    // Destroying the window before the check counts messages shown while it is torn down.
    m_window.reset();
    QCOMPARE(m_dialogs.unansweredMessages, 0);
}

FrmVesk *TestWindowGrowth::makeWindow()
{
    // Replacing m_window destroys any earlier window first.
    m_window = std::make_unique<FrmVesk>(m_services);
    return m_window.get();
}

void TestWindowGrowth::layout_data()
{
    // The size asked of resize, and the size the window must end up with.
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("size");

    QTest::newRow("smallest") << QSize(524, 370) << QSize(524, 370);
    // Anything asked below 524 x 370 is held at the minimum size.
    QTest::newRow("below the smallest") << QSize(300, 200) << QSize(524, 370);
    QTest::newRow("wider") << QSize(760, 370) << QSize(760, 370);
    QTest::newRow("taller") << QSize(524, 560) << QSize(524, 560);
    QTest::newRow("large") << QSize(780, 580) << QSize(780, 580);
}

void TestWindowGrowth::layout()
{
    QFETCH(QSize, asked);
    QFETCH(QSize, size);
    FrmVesk *window = makeWindow();
    QVERIFY(window->load({}));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->minimumSize(), QSize(524, 370));
    window->resize(asked);
    // A resize may be applied later by the windowing system, so the check is retried.
    QTRY_COMPARE(window->size(), size);
    // How far the window outgrew its designed size; for "large", 780 x 580 gives 256 x 210.
    const QSize growth = size - QSize(524, 370);

    // The page area, the two lists and what stands beside and below them.
    const struct
    {
        Page page;
        const char *name;
        QRect designed; // in twips
        QPoint moves;   // by the growth: 1 moves with it
        QPoint grows;
    } places[] = {
        {Page::Files, "LstFiles", {450, 540, 5115, 2400}, {0, 0}, {1, 1}},
        {Page::Files, "CmdAddFolder", {390, 3480, 2055, 225}, {0, 1}, {0, 0}},
        {Page::Files, "CmdClear", {4620, 3390, 915, 315}, {1, 1}, {0, 0}},
        {Page::Files, "TxtQOutDir", {1950, 3750, 2175, 270}, {0, 1}, {1, 0}},
        {Page::Files, "CmdQStart", {4620, 3750, 915, 315}, {1, 1}, {0, 0}},
        {Page::Convert, "LstDone", {270, 2190, 4245, 1680}, {0, 0}, {1, 1}},
        {Page::Convert, "CmdStart", {4620, 2550, 1035, 465}, {1, 0}, {0, 0}},
        {Page::Convert, "LblRunSummary", {270, 3900, 5325, 225}, {0, 1}, {1, 0}},
        {Page::Convert, "Frame2", {270, 360, 5325, 1425}, {0, 0}, {0, 0}},
        {Page::Setting, "Frame4", {150, 90, 3135, 555}, {0, 0}, {0, 0}},
        {Page::Setting, "CmdSetDefault", {4620, 3990, 945, 285}, {0, 0}, {0, 0}},
    };
    for (const auto &place : places) {
        window->CmdStep_Click(int(place.page)); // a hidden page is laid out when it shows
        const QWidget *control = window->page(place.page)->findChild<QWidget *>(QString::fromLatin1(place.name));
        QVERIFY2(control, place.name);
        const QRect designed =
            TwipsRect(place.designed.x(), place.designed.y(), place.designed.width(), place.designed.height());
        // Multiplying by the 0 or 1 factors picks which axes of the growth apply.
        const QRect expected(
            designed.topLeft() + QPoint(growth.width() * place.moves.x(), growth.height() * place.moves.y()),
            designed.size() + QSize(growth.width() * place.grows.x(), growth.height() * place.grows.y()));
        QCOMPARE(control->geometry(), expected);
    }
    // The page area keeps its top-left and takes the whole growth.
    QCOMPARE(window->page(Page::Files)->geometry(),
             QRect(TwipsRect(1820, 870, 5815, 4335).topLeft(), TwipsRect(1820, 870, 5815, 4335).size() + growth));
    // The step buttons neither move nor grow.
    for (int i = 0; i < 6; ++i)
        QCOMPARE(window->stepButton(i)->geometry(), TwipsRect(140, 1350 + 525 * i, 1365, 405));

    // On every page every control lies inside the page, and no two of those a person handles overlap.
    QStringList faults;
    const QString shots = qEnvironmentVariable("CORVALEN_SCREENSHOTS");
    for (int k = 0; k < 4; ++k) {
        window->CmdStep_Click(k);
        if (!shots.isEmpty())
            window->grab().save(
                u"%1/grown-%2-page%3.png"_s.arg(shots, QString::fromLatin1(QTest::currentDataTag())).arg(k));
        QWidget *page = window->page(Page(k));
        QList<QWidget *> controls;
        // Direct children only, so each geometry is relative to the page; the advanced panel's
        // controls are not checked here.
        for (QWidget *w : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!w->isVisible() || w->objectName().isEmpty())
                continue;
            if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QLineEdit *>(w) ||
                qobject_cast<QAbstractItemView *>(w)) {
                controls << w;
                // Each control must lie fully inside its page's rectangle.
                if (!page->rect().contains(w->geometry()))
                    faults << u"%1 leaves its page"_s.arg(w->objectName());
            }
        }
        for (int a = 0; a < controls.size(); ++a) {
            for (int b = a + 1; b < controls.size(); ++b) {
                const QRect both = controls[a]->geometry().intersected(controls[b]->geometry());
                // As on the designed layout, an overlap of a single pixel row or column is
                // rounding.
                if (both.width() > 1 && both.height() > 1)
                    faults << u"%1 overlaps %2"_s.arg(controls[a]->objectName(), controls[b]->objectName());
            }
        }
    }
    // The Advanced Options panel covers its whole page, however large.
    window->CmdStep_Click(1);
    QTest::mouseClick(window->findChild<QPushButton *>(u"CmdAdvOpt"_s), Qt::LeftButton);
    QWidget *advanced = window->findChild<QWidget *>(u"FraAdvOpt"_s);
    QTRY_VERIFY(advanced->isVisible());
    // The panel is its designed size plus the growth, at every size.
    QCOMPARE(advanced->geometry().size(), TwipsRect(0, 0, 5805, 4275).size() + growth);
    if (!faults.isEmpty())
        qWarning().noquote() << faults.join(u'\n');
    QVERIFY(faults.isEmpty());
}

void TestWindowGrowth::maximisingGrowsTheLists()
{
    FrmVesk *window = makeWindow();
    QVERIFY(window->load({}));
    window->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // A window manager may take time to maximise the window.
    QTRY_VERIFY(window->width() > 524 && window->height() > 370);
    const QSize growth = window->size() - QSize(524, 370);
    // The file list grows by exactly what the window gained.
    QCOMPARE(window->filesPage()->fileList()->size(), TwipsRect(450, 540, 5115, 2400).size() + growth);
    const QLabel *background = window->findChild<QLabel *>(u"Image1"_s);
    // The background picture covers the whole window.
    QVERIFY(background->geometry().contains(window->rect()));
}

void TestWindowGrowth::backgroundKeepsItsDrawing()
{
    FrmVesk *window = makeWindow();
    QVERIFY(window->load({}));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QLabel *background = window->findChild<QLabel *>(u"Image1"_s);
    const QImage designed = background->pixmap().toImage();
    // Areas are given in logical pixels and scaled by this ratio to address the image's device
    // pixels.
    const qreal ratio = designed.devicePixelRatio();

    window->resize(780, 580);
    // At a window of 780 x 580, the background label is 781 x 581.
    QTRY_COMPARE(background->size(), QSize(781, 581));
    // Converted to the designed format, so that image comparisons match pixel by pixel.
    const QImage grown = background->pixmap().toImage().convertToFormat(designed.format());
    QCOMPARE(grown.size(), QSize(781, 581) * ratio);
    // The emblem and the name at the top left, and the drawing at the right of the band, are the designed
    // picture's own pixels: nothing is drawn wider or taller.
    const QRect emblem(0, 0, int(400 * ratio), int(50 * ratio));
    QCOMPARE(grown.copy(emblem), designed.copy(emblem));
    const int right = int(110 * ratio);
    QCOMPARE(grown.copy(grown.width() - right, 0, right, int(50 * ratio)),
             designed.copy(designed.width() - right, 0, right, int(50 * ratio)));
    // The bottom right corner of the panel keeps its rounding, at the bottom right.
    const QRect corner(designed.width() - int(40 * ratio), designed.height() - int(40 * ratio), int(40 * ratio),
                       int(40 * ratio));
    // The corner is moved by how much the picture grew; at ratio 1, it moves by 781 minus the
    // designed width.
    QCOMPARE(grown.copy(corner.translated(grown.width() - designed.width(), grown.height() - designed.height())),
             designed.copy(corner));
}

void TestWindowGrowth::placeAndSizeRoundTrip_data()
{
    QTest::addColumn<QRect>("place");
    QTest::newRow("grown") << QRect(40, 30, 700, 500);
    QTest::newRow("smallest") << QRect(10, 20, 524, 370);
}

void TestWindowGrowth::placeAndSizeRoundTrip()
{
    QFETCH(QRect, place);
    FrmVesk *window = makeWindow();
    QVERIFY(window->load({}));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // A window that has been moved and resized, so the saved values differ from the defaults.
    window->setGeometry(place);
    QTRY_COMPARE(window->geometry(), place);
    // Closing writes the place and size to the Window section.
    window->close();

    const SettingsStore file(u"QUENTARIS"_s, m_config->path());
    QCOMPARE(file.read(u"Window"_s, u"Left"_s), QString::number(place.left()));
    QCOMPARE(file.read(u"Window"_s, u"Top"_s), QString::number(place.top()));
    QCOMPARE(file.read(u"Window"_s, u"Width"_s), QString::number(place.width()));
    QCOMPARE(file.read(u"Window"_s, u"Height"_s), QString::number(place.height()));
    QCOMPARE(file.read(u"Window"_s, u"Maximized"_s), u"0"_s);

    // A new start, with its own reading of the file, opens there.
    m_window.reset();
    m_settings = std::make_unique<Settings>(m_config->path());
    m_services.settings = m_settings.get();
    FrmVesk *again = makeWindow();
    QVERIFY(again->load({}));
    again->show();
    QVERIFY(QTest::qWaitForWindowExposed(again));
    QCOMPARE(again->geometry(), place);
    // The restored size also lays out the list; for the "grown" row, it is 176 wider and 130
    // taller.
    QCOMPARE(again->filesPage()->fileList()->size(),
             TwipsRect(450, 540, 5115, 2400).size() + (place.size() - QSize(524, 370)));
}

void TestWindowGrowth::maximisedRoundTrips()
{
    FrmVesk *window = makeWindow();
    QVERIFY(window->load({}));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // A normal geometry that differs from the screen, so the saved size can be told apart from the
    // maximised one.
    const QRect normal(30, 40, 600, 420);
    window->setGeometry(normal);
    QTRY_COMPARE(window->geometry(), normal);
    window->showMaximized();
    QTRY_VERIFY(window->isMaximized());
    window->close();

    const SettingsStore file(u"QUENTARIS"_s, m_config->path());
    QCOMPARE(file.read(u"Window"_s, u"Maximized"_s), u"1"_s);
    // The size it goes back to from maximised is kept, not the screen's.
    QCOMPARE(file.read(u"Window"_s, u"Width"_s), u"600"_s);
    QCOMPARE(file.read(u"Window"_s, u"Height"_s), u"420"_s);

    m_window.reset();
    m_settings = std::make_unique<Settings>(m_config->path());
    m_services.settings = m_settings.get();
    FrmVesk *again = makeWindow();
    QVERIFY(again->load({}));
    again->show();
    QVERIFY(QTest::qWaitForWindowExposed(again));
    QTRY_VERIFY(again->isMaximized());
}

void TestWindowGrowth::restore_data()
{
    // Saved holds optional left, top, width and height; a Placement's empty position means
    // centred.
    QTest::addColumn<Saved>("saved");
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<Placement>("placement");

    const QSize smallest(524, 370);
    const QRect primary(0, 0, 1920, 1050);
    const QRect second(1920, 0, 1280, 1024);
    const auto at = [](int x, int y) { return std::optional<QPoint>(QPoint(x, y)); };

    // Nothing saved: the smallest size, centred.
    QTest::newRow("nothing saved: smallest, centred") << Saved{} << QList<QRect>{primary} << Placement{smallest, {}};
    QTest::newRow("as saved") << Saved{100, 80, 900, 600} << QList<QRect>{primary}
                              << Placement{{900, 600}, at(100, 80)};
    QTest::newRow("below the smallest") << Saved{100, 80, 200, 100} << QList<QRect>{primary}
                                        << Placement{smallest, at(100, 80)};
    QTest::newRow("on the second screen")
        << Saved{2000, 100, 800, 600} << QList<QRect>{primary, second} << Placement{{800, 600}, at(2000, 100)};
    QTest::newRow("second screen unplugged: centred on the first")
        << Saved{2000, 100, 800, 600} << QList<QRect>{primary} << Placement{{800, 600}, {}};
    // 1700 + 600 passes 1920, so the left becomes 1920 − 600 = 1320; 900 + 400 passes 1050, so the
    // top becomes 1050 − 400 = 650.
    QTest::newRow("hanging over the right edge: moved in")
        << Saved{1700, 900, 600, 400} << QList<QRect>{primary} << Placement{{600, 400}, at(1320, 650)};
    QTest::newRow("above the top: moved down")
        << Saved{10, -50, 600, 400} << QList<QRect>{primary} << Placement{{600, 400}, at(10, 0)};
    // The saved left of 2000 lies on the second screen, so the window takes that screen's size and
    // its top-left.
    QTest::newRow("larger than its screen: the screen's size")
        << Saved{2000, 10, 3000, 2000} << QList<QRect>{primary, second} << Placement{second.size(), at(1920, 0)};
    // Without both left and top there is no place, so the window is centred.
    QTest::newRow("half a place: centred")
        << Saved{100, std::nullopt, 800, 600} << QList<QRect>{primary} << Placement{{800, 600}, {}};
    // Only a width: the height falls back to the smallest 370.
    QTest::newRow("a size alone") << Saved{std::nullopt, std::nullopt, 700, std::nullopt} << QList<QRect>{primary}
                                  << Placement{{700, 370}, {}};
    // The smallest size wins even on a screen smaller than it.
    QTest::newRow("screen smaller than the window")
        << Saved{0, 0, 800, 600} << QList<QRect>{QRect(0, 0, 480, 320)} << Placement{smallest, at(0, 0)};
}

void TestWindowGrowth::restore()
{
    QFETCH(Saved, saved);
    QFETCH(QList<QRect>, screens);
    // Restore works on the given screen rectangles alone, so no real screen is needed.
    QTEST(WindowPlacement::Restore(saved, QSize(524, 370), screens), "placement");
}

QTEST_MAIN(TestWindowGrowth)
#include "tst_windowgrowth.moc"
