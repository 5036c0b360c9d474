// Drag and drop on the running window: real drag-enter, drag-move and drop events with URL data, on the
// file list, the window and its background picture; quick conversion through the real mp3enc.
#include "ConvertPage.h"
#include "DirectorySearch.h"
#include "DoneLines.h"
#include "DropQueue.h"
#include "FilesPage.h"
#include "FolderFixture.h"
#include "FolderInput.h"
#include "FrmVesk.h"
#include "ListTexts.h"
#include "RecordingDesktop.h"
#include "ScriptedDialogs.h"
#include "Services.h"
#include "Settings.h"
#include "SettingsStore.h"
#include "TestWav.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <chrono>
#include <memory>

using namespace Qt::StringLiterals;
using Op = ScriptedLister::Operation;

namespace {

// Accepted state of each of the three drag events, plus the action the drop settled on; a helper
// that never reads the action leaves it at IgnoreAction.
struct DropOutcome
{
    bool enter = false;
    bool move = false;
    bool drop = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

// Sends drag-enter, drag-move and drop straight to one widget in the order a real drag produces
// them. It reads each event's accepted flag right after sendEvent returns, so the outcome shows
// which handler took which event. The same QMimeData backs all three events and must outlive the
// call. By default copy, move and link are all offered, so the receiver picks the action itself.
DropOutcome deliver(QWidget *target, const QPoint &position, const QMimeData &data,
                    Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction)
{
    DropOutcome outcome;
    // Move and drop are sent even when enter was refused, so a test can see that a refusing target
    // also refuses the later events.
    QDragEnterEvent enter(position, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    outcome.enter = enter.isAccepted();
    QDragMoveEvent move(position, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    outcome.move = move.isAccepted();
    // QDropEvent is built from a QPointF, while the two drag events take the integer point.
    QDropEvent drop(QPointF(position), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    outcome.drop = drop.isAccepted();
    // Whatever the receiver chose with setDropAction or acceptProposedAction; the list test
    // expects CopyAction here.
    outcome.action = drop.dropAction();
    return outcome;
}

// A drag as the window system hands it over: to the window, at a point over widget; Qt picks the widget
// that takes it, as it does for a drag from a file manager.
DropOutcome dragThroughWindow(QWidget *widget, const QMimeData &data)
{
    // The events go to the top-level QWindow, not to a widget, so Qt routes them to whatever
    // widget lies under the point. The point is the widget's centre mapped into top-level
    // coordinates: a 200x100 widget placed at (100,40) has rect().center() (99,49), which becomes
    // (199,89).
    QWindow *window = widget->window()->windowHandle();
    const QPoint position = widget->mapTo(widget->window(), widget->rect().center());
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    DropOutcome outcome;
    QDragEnterEvent enter(position, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    outcome.enter = enter.isAccepted();
    QDragMoveEvent move(position, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &move);
    outcome.move = move.isAccepted();
    QDropEvent drop(QPointF(position), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    outcome.drop = drop.isAccepted();
    // No drop action is recorded here, so outcome.action stays IgnoreAction.
    return outcome;
}

// One local-file URL per path, in the given order. The owning pointer lets a test deliver the same
// data several times with *data.
std::unique_ptr<QMimeData> urlsOf(const QStringList &paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

} // namespace

// Each test starts with a fresh window, config directory and scripted services from init().
// cleanup() then requires every queued dialog answer to be used and every shown message to be
// answered.
class TestDrops : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listDropAddsSoundFilesAfterTheEvent();
    void backgroundDropConverts_data();
    void backgroundDropConverts();
    void dropOnAnotherControlIsRefused();
    void dragWithUrlsAndText_data();
    void dragWithUrlsAndText();
    void noFileList_data();
    void noFileList();
    void folderDropListsLikeAddDirectory();
    void allFormats_data();
    void allFormats();
    void droppedTwiceListedTwice();
    void dropsQueueInTheirOrder();
    void droppedLinkToAFolderIsThatFolder();
    void droppedFolderIsRememberedPerEntry();
    void fileErrorDuringADrop_data();
    void fileErrorDuringADrop();
    void dropDuringASearchWaitsForIt();
    void givingUpEnablesTheRunButtons();
    void givingUpBehindADropEnablesTheRunButtons();
    void dropBeyondTheLimit();
    void startUpLoadsIncludeSubDir_data();
    void startUpLoadsIncludeSubDir();

private:
    QStringList entries() const;
    QListView *files() const { return m_window->filesPage()->fileList(); }
    int fileCount() const { return m_window->filesPage()->fileCount(); }
    // Found by object name; init() fails the test if the window has no such child.
    QWidget *background() const { return m_window->findChild<QWidget *>(u"Image1"_s); }
    // In the coordinates of whichever widget receives the drop, since deliver() is given the
    // target directly.
    QPoint backgroundPoint() const { return {5, 5}; }
    void waitForDrops();
    void clickAddFolder();

    // Built once in initTestCase and shared by all tests, which only read it.
    FolderTree m_tree;
    std::unique_ptr<QTemporaryDir> m_config;
    ScriptedDialogs m_dialogs;
    RecordingDesktop m_desktop;
    // Scripted file lister; its failures, hook and counter are reset in init() so one test's
    // script cannot leak into the next.
    ScriptedLister m_lister;
    Platform::Services m_services;
    std::unique_ptr<Settings> m_settings;
    // Declared last, so it is destroyed before the settings and services it was given pointers to.
    std::unique_ptr<FrmVesk> m_window;
};

void TestDrops::initTestCase()
{
    // Upper-case extensions, a text file, an MP3 inside a folder and a hidden folder "A/.h". The
    // tests expect none of the files under A/.h and no A/a.mp3 when A is searched.
    for (const char *name : {"x.WAV", "y.mp3", "z.txt", "A/a.wav", "A/a.mp3", "A/B/b.WAV", "A/.h/h.wav", "C/c.wav"})
        QVERIFY(m_tree.file(QString::fromLatin1(name)));
    // "A/B/up" points back to A, so a search of A that followed it would come back to A/B again.
    QVERIFY(m_tree.link(u"A/B/up"_s, u".."_s));
    // A top-level link whose entries the tests expect to keep the link's name in their paths.
    QVERIFY(m_tree.link(u"toA"_s, u"A"_s));
}

void TestDrops::init()
{
    // A new temporary config directory per test, so settings written by one test are not read by
    // the next.
    m_config = std::make_unique<QTemporaryDir>();
    m_dialogs = ScriptedDialogs();
    m_lister.failures.clear();
    m_lister.beforeListing = nullptr;
    m_lister.filesListed = 0;
    // Services are rebuilt from scratch, then pointed at this fixture's scripted dialogs, desktop
    // and lister.
    m_services = Platform::Services();
    m_services.dialogs = &m_dialogs;
    m_services.desktop = &m_desktop;
    m_services.lister = &m_lister;
    // Points the window at the build's binary directory; the conversion tests run real encodes
    // from there.
    m_services.applicationDirectory = QStringLiteral(CORVALEN_BIN_DIR);
    m_settings = std::make_unique<Settings>(m_config->path());
    m_services.settings = m_settings.get();
    m_window = std::make_unique<FrmVesk>(m_services);
    // Loaded with an empty argument list, as a start with nothing named on the command line.
    QVERIFY(m_window->load({}));
    m_window->show();
    // The window must be mapped before drops are sent, or positions and visibility checks would
    // not match what a person sees.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(background());
}

void TestDrops::cleanup()
{
    // The window is destroyed before the checks, so anything it asks while closing also has to be
    // scripted.
    m_window.reset();
    QCOMPARE(m_dialogs.unansweredMessages, 0);
    QVERIFY(m_dialogs.answers.isEmpty());
}

// Reads the list row by row, so comparisons also check the order of entries.
QStringList TestDrops::entries() const
{
    QStringList list;
    for (int i = 0; i < fileCount(); ++i)
        list.append(m_window->filesPage()->fileAt(i));
    return list;
}

void TestDrops::waitForDrops()
{
    // The handling runs in slices on the event loop after the drop event, the folder searches too.
    FolderInput *folders = m_window->filesPage()->folderInput();
    // QTRY_VERIFY keeps the event loop running until both the drop queue and the folder search are
    // idle, or its timeout fails the test.
    QTRY_VERIFY(!folders->drops().isHandling() && !folders->search().isRunning());
}

void TestDrops::clickAddFolder()
{
    // The chooser answers on a later turn; the search starts then.
    QSignalSpy searched(&m_window->filesPage()->folderInput()->search(), &DirectorySearch::finished);
    m_window->filesPage()->addFolderButton()->click();
    QTRY_VERIFY(!searched.isEmpty());
    // After the search finishes, queued drops may still be handled, so those are waited for too.
    waitForDrops();
}

void TestDrops::listDropAddsSoundFilesAfterTheEvent()
{
    // Starts on page 3, so the later checks show that a drop on the list brings page 0 forward.
    m_window->CmdStep_Click(3);
    const auto data = urlsOf({m_tree.path(u"x.WAV"_s), m_tree.path(u"y.mp3"_s), m_tree.path(u"z.txt"_s)});
    const DropOutcome outcome = deliver(files()->viewport(), {10, 10}, *data);
    QVERIFY(outcome.enter && outcome.move && outcome.drop);
    QCOMPARE(outcome.action, Qt::CopyAction); // never a move: the source keeps its files
    QCOMPARE(fileCount(), 0);                 // the drop event only took the paths

    // z.txt is left out; the two sound files keep their drop order, whatever the case of their
    // extension.
    QTRY_COMPARE(entries(), (QStringList{m_tree.path(u"x.WAV"_s), m_tree.path(u"y.mp3"_s)}));
    QVERIFY(m_window->page(Page(0))->isVisible());
    QVERIFY(!m_window->page(Page(2))->isVisible());
    // A drop on the list only lists the files; nothing is converted.
    QCOMPARE(RowCount(m_window->convertPage()->doneList()), 0);
}

void TestDrops::backgroundDropConverts_data()
{
    QTest::addColumn<bool>("onPicture");
    QTest::addColumn<bool>("folder");
    QTest::newRow("files on the window") << false << false;
    QTest::newRow("files on the background picture") << true << false;
    QTest::newRow("a music folder on the window") << false << true;
}

// Files dropped on the window or on its picture, or a whole folder, end up listed and converted to
// MP3 beside the sources, and page 2 is shown.
void TestDrops::backgroundDropConverts()
{
    QFETCH(bool, onPicture);
    QFETCH(bool, folder);
    QTemporaryDir songs;
    QVERIFY(QDir(songs.path()).mkpath(u"Album/CD2"_s));
    const QStringList inputs{songs.filePath(u"Album/Song.WAV"_s), songs.filePath(u"Album/CD2/Other.wav"_s)};
    for (const QString &input : inputs)
        QVERIFY(WriteSineWav(input, 1, 8000, 1));
    // An empty text file that the drop and the folder search have to skip.
    QVERIFY(QFile(songs.filePath(u"Album/notes.txt"_s)).open(QIODevice::WriteOnly));
    // The folder row hands over only "Album", so CD2/Other.wav can only be found through the
    // sub-folder search.
    const auto data = folder ? urlsOf({songs.filePath(u"Album"_s)})
                             : urlsOf({inputs[0], songs.filePath(u"Album/notes.txt"_s), inputs[1]});
    const DropOutcome outcome = deliver(onPicture ? background() : m_window.get(), backgroundPoint(), *data);
    QVERIFY(outcome.enter && outcome.drop);

    // Sub-folders are searched: "Include SubDirectory" is ticked on a first start.
    QTRY_COMPARE(entries(), inputs);
    // Conversion runs on the event loop; the test waits until both finished lines are present.
    QTRY_COMPARE(RowCount(m_window->convertPage()->doneList()), 2);
    QVERIFY(m_window->page(Page(2))->isVisible());
    for (int i = 0; i < 2; ++i) {
        // chopped(4) drops ".WAV" or ".wav": ".../Album/Song.WAV" gives ".../Album/Song.mp3".
        const QString output = inputs[i].chopped(4) + u".mp3"_s;
        QCOMPARE(DoneLines(m_window->convertPage()->doneList()).value(i), output);
        QVERIFY(QFileInfo(output).size() > 0);
    }
}

void TestDrops::dropOnAnotherControlIsRefused()
{
    // A drop over a page button reaches the window, which refuses what lands on another control.
    QPushButton *button = m_window->stepButton(1);
    // The button's centre in window coordinates; the event is sent to the window itself, so the
    // window's handler decides from the position.
    const QPoint over = button->mapTo(m_window.get(), button->rect().center());
    const auto data = urlsOf({m_tree.path(u"x.WAV"_s)});
    const DropOutcome outcome = deliver(m_window.get(), over, *data);
    // Enter is refused, and so is the drop that follows it.
    QVERIFY(!outcome.enter);
    QVERIFY(!outcome.drop);
    // Waits anyway, so a drop queued despite the refusal would still show up in the count.
    waitForDrops();
    QCOMPARE(fileCount(), 0);
    QVERIFY(m_window->page(Page(0))->isVisible());
}

void TestDrops::dragWithUrlsAndText_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("taken");

    // A file manager's drag offers the file as a link and its path as text: text boxes would insert it.
    QTest::newRow("output directory, Files page") << 0 << "TxtQOutDir" << false;
    // Rows with taken false expect the drop refused and the box's text left as it was.
    QTest::newRow("output directory, Setting page") << 1 << "TxtOutDir" << false;
    QTest::newRow("ID3 title, Setting page") << 1 << "TxtOptID3Title" << false;
    QTest::newRow("ID3 comment, Setting page") << 1 << "TxtOptID3comment" << false;
    // The list takes the URL part and ignores the text.
    QTest::newRow("the file list") << 0 << "LstFiles" << true;
    QTest::newRow("the file list's scroll bar") << 0 << "LstFiles scroll bar" << true;
}

void TestDrops::dragWithUrlsAndText()
{
    QFETCH(int, page);
    QFETCH(QString, control);
    QFETCH(bool, taken);

    m_window->CmdStep_Click(page);
    QStringList listed;
    QWidget *widget = m_window->findChild<QWidget *>(control);
    if (control == u"LstFiles scroll bar"_s) {
        // Forty entries make the list scroll, so its vertical scroll bar is visible and can be a
        // drop target.
        for (int i = 0; i < 40; ++i)
            listed.append(u"/listed/%1.wav"_s.arg(i));
        // Added straight to the list's data, bypassing drops, so they come before the dropped
        // path.
        m_window->filesPage()->files().append(listed);
        widget = files()->verticalScrollBar();
    } else if (auto *list = qobject_cast<QAbstractItemView *>(widget)) {
        // Item views receive drops on their viewport, not on the view widget.
        widget = list->viewport();
    }
    // Polled, since the page switch may make the control visible only on a later turn.
    QTRY_VERIFY(widget && widget->isVisible());
    auto *box = qobject_cast<QLineEdit *>(widget);
    // A known text, so any insertion of the dragged path would show up in the later comparison.
    if (box)
        box->setText(u"kept"_s);
    const QString path = m_tree.path(u"x.WAV"_s);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // Both URL and text, as a file-manager drag offers them.
    data.setText(path);

    const DropOutcome outcome = dragThroughWindow(widget, data);
    QCOMPARE(outcome.enter, taken);
    QCOMPARE(outcome.drop, taken);
    waitForDrops();
    if (box)
        QCOMPARE(box->text(), u"kept"_s);
    // A taken drop adds its file after whatever was listed before it.
    QCOMPARE(entries(), taken ? listed + QStringList{path} : listed);
    QVERIFY(m_window->page(Page(page))->isVisible());
}

void TestDrops::noFileList_data()
{
    QTest::addColumn<bool>("onBackground");
    QTest::addColumn<bool>("webLink");
    QTest::newRow("text on the list") << false << false;
    QTest::newRow("web link on the list") << false << true;
    QTest::newRow("text on the background") << true << false;
    QTest::newRow("web link on the background") << true << true;
}

// A drop carrying only text or a non-file URL lists nothing. On the background, the window then
// asks about picking files; on the list, nothing else happens.
void TestDrops::noFileList()
{
    QFETCH(bool, onBackground);
    QFETCH(bool, webLink);
    QMimeData data;
    if (webLink)
        data.setUrls({QUrl(u"https://example.org/a.wav"_s)});
    else
        data.setText(u"/some/where/a.wav"_s);
    m_window->CmdStep_Click(3);
    if (onBackground)
        m_dialogs.answers.enqueue(Platform::Answer::No); // Start with an empty list asks to pick files
    // Both targets get the point (5,5) in their own coordinates.
    const DropOutcome outcome = deliver(onBackground ? background() : files()->viewport(), {5, 5}, data);
    // The drop event is still accepted even though there is nothing to add.
    QVERIFY(outcome.drop);
    waitForDrops();

    QCOMPARE(fileCount(), 0);
    if (onBackground) {
        QTRY_COMPARE(m_dialogs.messages.size(), 1);
        QCOMPARE(m_dialogs.messages[0].text, u"Select files now?"_s);
        // The "No" answer leaves the window on page 2.
        QVERIFY(m_window->page(Page(2))->isVisible());
    } else {
        QVERIFY(m_dialogs.messages.isEmpty());
        QVERIFY(m_window->page(Page(3))->isVisible()); // nothing happened, not even a page switch
    }
}

void TestDrops::folderDropListsLikeAddDirectory()
{
    // The same folder through "Add Directory..." and dropped, each with and without sub-folders.
    for (const int includeSubDir : {1, 0}) {
        m_window->filesPage()->setIncludeSubDir(includeSubDir);
        // The scripted chooser hands back A when "Add Directory..." asks for a folder.
        m_dialogs.folders.enqueue(m_tree.path(u"A"_s));
        clickAddFolder();
        const QStringList searched = entries();
        // Cleared so that the drop's result is compared on its own.
        m_window->filesPage()->CmdClear_Click();

        const auto data = urlsOf({m_tree.path(u"A"_s), m_tree.path(u"x.WAV"_s)});
        QVERIFY(deliver(files()->viewport(), {5, 5}, *data).drop);
        // The folder's files come first, then the file dropped after it: items are handled in drop
        // order.
        QTRY_COMPARE(entries(), searched + QStringList{m_tree.path(u"x.WAV"_s)});
        m_window->filesPage()->CmdClear_Click();
    }
    // Checked against the tree once, for the case with sub-folders.
    m_window->filesPage()->setIncludeSubDir(1);
    // A trailing slash on the dropped path gives the same listing.
    const auto data = urlsOf({m_tree.path(u"A/"_s)});
    QVERIFY(deliver(files()->viewport(), {5, 5}, *data).drop);
    // With sub-folders: no A/a.mp3, nothing from the hidden A/.h, and the "up" link ends at A, the
    // folder that was dropped.
    QTRY_COMPARE(entries(), (QStringList{m_tree.path(u"A/a.wav"_s), m_tree.path(u"A/B/b.WAV"_s)}));
}

void TestDrops::allFormats_data()
{
    QTest::addColumn<bool>("allFormats");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("filter"); // the picker's first filter
    // L/l.wav appears twice because L is both dropped and added through "Add Directory..."; y.mp3
    // counts because it is named on its own, and L/l.mp3 is never listed.
    const QStringList wav{u"x.wav"_s, u"y.mp3"_s, u"L/l.wav"_s, u"L/l.wav"_s};
    QTest::newRow("WAV only") << false << wav << u"Wave files(*.wav)"_s;
    // Every format adds the FLAC and Opus files dropped on their own, and from L once per pass its
    // AIFC and OGA files. L/l.m4a and z.txt stay out in both rows.
    QTest::newRow("every format") << true << wav + QStringList{u"f.FLAC"_s,  u"o.opus"_s,   u"L/l.aifc"_s,
                                                               u"L/l.oga"_s, u"L/l.aifc"_s, u"L/l.oga"_s}
                                  << u"Sound files (*.wav *.flac *.aif *.aiff *.aifc *.ogg *.oga *.opus)"_s;
}

void TestDrops::allFormats()
{
    // Dropped files and folders and "Add Directory..." take what the encoder reads; MP3 files only when named
    // on their own, never found in a folder beside the WAV they would be decoded over.
    QFETCH(bool, allFormats);
    FolderTree tree;
    for (const char *name :
         {"x.wav", "y.mp3", "f.FLAC", "o.opus", "z.txt", "L/l.wav", "L/l.mp3", "L/l.aifc", "L/l.oga", "L/l.m4a"})
        QVERIFY(tree.file(QString::fromLatin1(name)));
    if (allFormats) {
        // The format box sits on page 1; the test returns to page 0 before dropping.
        m_window->CmdStep_Click(1);
        m_window->findChild<QCheckBox *>(u"ChkAllFormats"_s)->click();
        m_window->CmdStep_Click(0);
    }
    const auto data = urlsOf({tree.path(u"x.wav"_s), tree.path(u"y.mp3"_s), tree.path(u"f.FLAC"_s),
                              tree.path(u"o.opus"_s), tree.path(u"z.txt"_s), tree.path(u"L"_s)});
    QVERIFY(deliver(files()->viewport(), {5, 5}, *data).drop);
    waitForDrops();
    m_dialogs.folders.enqueue(tree.path(u"L"_s));
    // The folder L is searched a second time, through the chooser, after the drop.
    clickAddFolder();
    QFETCH(QStringList, listed);
    QStringList expected;
    for (const QString &name : listed)
        expected.append(tree.path(name));
    QStringList actual = entries();
    // Sorted on both sides, so only which entries appear and how often is checked, not their
    // order.
    expected.sort();
    actual.sort();
    QCOMPARE(actual, expected);

    // The scripted file picker records the filter string it was given; that string is split on
    // Qt's ";;" separator.
    m_window->filesPage()->findChild<QPushButton *>(u"CmdBrowse"_s)->click();
    QTRY_COMPARE(m_dialogs.fileDialogFilters.size(), 1);
    const QStringList filters = m_dialogs.fileDialogFilters[0].split(u";;"_s);
    // QTEST compares with the row's "filter" column.
    QTEST(filters[0], "filter");
    QVERIFY(filters.contains(u"Wave files(*.wav)"_s));
    // The WAV-only setting offers a single filter.
    QCOMPARE(filters.size() > 1, allFormats);
}

void TestDrops::droppedTwiceListedTwice()
{
    const auto data = urlsOf({m_tree.path(u"x.WAV"_s)});
    QVERIFY(deliver(files()->viewport(), {5, 5}, *data).drop);
    // The same data delivered again is not merged with the earlier entry.
    QVERIFY(deliver(files()->viewport(), {5, 5}, *data).drop);
    QTRY_COMPARE(entries(), (QStringList{m_tree.path(u"x.WAV"_s), m_tree.path(u"x.WAV"_s)}));
}

void TestDrops::dropsQueueInTheirOrder()
{
    // Three drops delivered before any is handled: each is handled whole, its folders searched in turn,
    // before the next begins. The link in A/B leads back to A: in A it ends, from A/B it is searched.
    m_window->filesPage()->setIncludeSubDir(1);
    // Zero budgets make the search and the drop handling yield after every step, spreading the
    // work over many event-loop turns.
    m_window->filesPage()->folderInput()->search().setSliceBudget(std::chrono::milliseconds(0));
    m_window->filesPage()->folderInput()->drops().setSliceBudget(std::chrono::milliseconds(0));
    const auto first = urlsOf({m_tree.path(u"A"_s), m_tree.path(u"x.WAV"_s)});
    const auto second = urlsOf({m_tree.path(u"y.mp3"_s), m_tree.path(u"C"_s)});
    const auto third = urlsOf({m_tree.path(u"A/B"_s)});
    for (const QMimeData *data : {first.get(), second.get(), third.get()})
        QVERIFY(deliver(files()->viewport(), {5, 5}, *data).drop);
    waitForDrops();
    // First drop: A gives a.wav and B/b.WAV, then x.WAV. Second: y.mp3, then C/c.wav. Third: A/B
    // gives b.WAV, then "up" leads to A's a.wav; the B below that is A/B again, where it ends.
    QCOMPARE(entries(), (QStringList{m_tree.path(u"A/a.wav"_s), m_tree.path(u"A/B/b.WAV"_s), m_tree.path(u"x.WAV"_s),
                                     m_tree.path(u"y.mp3"_s), m_tree.path(u"C/c.wav"_s), m_tree.path(u"A/B/b.WAV"_s),
                                     m_tree.path(u"A/B/up/a.wav"_s)}));
}

void TestDrops::droppedLinkToAFolderIsThatFolder()
{
    // The person chose the link; the link inside it back up to A ends there, since A is what was chosen.
    m_window->filesPage()->setIncludeSubDir(1);
    const auto data = urlsOf({m_tree.path(u"toA"_s)});
    QVERIFY(deliver(files()->viewport(), {5, 5}, *data).drop);
    // Entries keep the link's name in their paths, and "toA/B/up" ends at the dropped folder.
    QTRY_COMPARE(entries(), (QStringList{m_tree.path(u"toA/a.wav"_s), m_tree.path(u"toA/B/b.WAV"_s)}));
}

void TestDrops::droppedFolderIsRememberedPerEntry()
{
    // What the run asks the window: a dropped folder's files remember it, dropped files remember nothing.
    m_window->filesPage()->setIncludeSubDir(1);
    const auto data = urlsOf({m_tree.path(u"x.WAV"_s), m_tree.path(u"A"_s), m_tree.path(u"y.mp3"_s)});
    QVERIFY(deliver(files()->viewport(), {5, 5}, *data).drop);
    waitForDrops();
    QList<std::pair<QString, QString>> rows;
    // Each run file pairs its path with the folder root it came from.
    for (const RunFile &file : m_window->runSettings().files)
        rows.append({file.path, file.root});
    // The remembered root carries a trailing slash.
    const QString a = m_tree.path(u"A/"_s);
    QCOMPARE(rows, (QList<std::pair<QString, QString>>{{m_tree.path(u"x.WAV"_s), QString()},
                                                       {m_tree.path(u"A/a.wav"_s), a},
                                                       {m_tree.path(u"A/B/b.WAV"_s), a},
                                                       {m_tree.path(u"y.mp3"_s), QString()}}));
}

void TestDrops::fileErrorDuringADrop_data()
{
    // The answer is cast to Platform::Answer; -1 scripts no reply at all.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("goesOn");

    // Three items, the folder test of the second fails.
    QTest::newRow("Abort keeps the first item and starts nothing") << 3 << QStringList{u"x.WAV"_s} << false;
    // This row fails with a different code and expects no message, only giving up.
    QTest::newRow("a number without a message gives up") << -1 << QStringList{u"x.WAV"_s} << false;
    QTest::newRow("Retry repeats the test") << 4 << QStringList{u"x.WAV"_s, u"C/c.wav"_s, u"y.mp3"_s} << true;
    QTest::newRow("Ignore takes the item as a folder")
        << 5 << QStringList{u"x.WAV"_s, u"C/c.wav"_s, u"y.mp3"_s} << true;
}

void TestDrops::fileErrorDuringADrop()
{
    QFETCH(int, answer);
    QFETCH(QStringList, expected);
    QFETCH(bool, goesOn);

    // Only the attributes check on C fails; x.WAV before it is taken already.
    m_lister.failures.append({Op::Attributes, m_tree.path(u"C"_s), answer < 0 ? 70 : 57, 1});
    if (answer >= 0)
        m_dialogs.answers.enqueue(Platform::Answer(answer));
    // Going on is shown on the list, where nothing converts; giving up on the background, where a
    // completed drop would convert.
    m_window->CmdStep_Click(3);
    const auto data = urlsOf({m_tree.path(u"x.WAV"_s), m_tree.path(u"C"_s), m_tree.path(u"y.mp3"_s)});
    // Going on is checked on the list, giving up on the background; both targets get the point
    // (5,5).
    QVERIFY(deliver(goesOn ? files()->viewport() : background(), backgroundPoint(), *data).drop);

    QStringList paths;
    for (const QString &name : expected)
        paths.append(m_tree.path(name));
    waitForDrops();
    // A given-up drop keeps what it added before the error, and drops the rest.
    QCOMPARE(entries(), paths);
    QCOMPARE(m_dialogs.messages.size(), answer < 0 ? 0 : 1);
    if (answer >= 0)
        QCOMPARE(m_dialogs.messages[0].text, u"Device I/O Error"_s);
    // Even a background drop converts nothing once the person gave up.
    QCOMPARE(RowCount(m_window->convertPage()->doneList()), 0);
    QVERIFY(!m_window->page(Page(2))->isVisible());
    QVERIFY(m_window->page(Page(0))->isVisible());
}

void TestDrops::dropDuringASearchWaitsForIt()
{
    // A drop that comes between two slices of "Add Directory..." is handled after that search, never inside it.
    DirectorySearch &search = m_window->filesPage()->folderInput()->search();
    // A zero budget makes the search return to the event loop between slices, which is where the
    // drop is slipped in.
    search.setSliceBudget(std::chrono::milliseconds(0));
    m_window->filesPage()->setIncludeSubDir(1);
    m_dialogs.folders.enqueue(m_tree.path(u"A"_s));
    const auto data = urlsOf({m_tree.path(u"C"_s), m_tree.path(u"x.WAV"_s)});
    bool dropped = false;
    // Runs just before the lister reads A/'s files. The zero timer fires on a later turn, while
    // the search is still running, and delivers the drop there. The captured locals stay alive
    // because clickAddFolder() waits for the search and the drops.
    m_lister.beforeListing = [&](Op op, const QString &dir) {
        if (op != Op::FileListing || dir != m_tree.path(u"A/"_s))
            return;
        QTimer::singleShot(0, this, [&] {
            QVERIFY(search.isRunning());
            QVERIFY(deliver(files()->viewport(), {5, 5}, *data).drop);
            dropped = true;
        });
    };
    clickAddFolder();
    // Proves the hook fired and the drop really arrived during the search.
    QVERIFY(dropped);
    // A's files come before the dropped folder and file, though the drop arrived before A's
    // listing.
    QCOMPARE(entries(), (QStringList{m_tree.path(u"A/a.wav"_s), m_tree.path(u"A/B/b.WAV"_s), m_tree.path(u"C/c.wav"_s),
                                     m_tree.path(u"x.WAV"_s)}));
}

void TestDrops::givingUpEnablesTheRunButtons()
{
    // As a run leaves them while it waits; giving up on a search frees them.
    QPushButton *start = m_window->convertPage()->startButton();
    // Disabled by hand, as a running conversion would leave them.
    start->setEnabled(false);
    m_window->stepButton(0)->setEnabled(false);
    m_window->stepButton(1)->setEnabled(false);
    // The sub-folder listing of A/ fails once, and the scripted Cancel gives up the search.
    m_lister.failures.append({Op::SubFolderListing, m_tree.path(u"A/"_s), 71, 1});
    m_dialogs.answers.enqueue(Platform::Answer::Cancel);
    m_dialogs.folders.enqueue(m_tree.path(u"A"_s));
    clickAddFolder();

    QCOMPARE(m_dialogs.messages.size(), 1);
    // The message names the folder whose listing failed.
    QCOMPARE(m_dialogs.messages[0].text, u"Disk Not Ready\n"_s + m_tree.path(u"A/"_s));
    QCOMPARE(m_dialogs.messages[0].style.code(), 53);
    QVERIFY(start->isEnabled());
    QVERIFY(m_window->stepButton(0)->isEnabled());
    QVERIFY(m_window->stepButton(1)->isEnabled());
    // Giving up on the search lists nothing from A.
    QCOMPARE(fileCount(), 0);
}

void TestDrops::givingUpBehindADropEnablesTheRunButtons()
{
    // "Add Directory..." clicked while a dropped folder is searched, and given up: the buttons are freed
    // all the same, and the drop keeps what it found.
    QPushButton *start = m_window->convertPage()->startButton();
    start->setEnabled(false);
    m_window->stepButton(0)->setEnabled(false);
    m_window->stepButton(1)->setEnabled(false);
    // A zero budget keeps the drop's search of C running across several turns, leaving room for
    // the click.
    m_window->filesPage()->folderInput()->search().setSliceBudget(std::chrono::milliseconds(0));
    m_lister.failures.append({Op::SubFolderListing, m_tree.path(u"A/"_s), 71, 1});
    m_dialogs.answers.enqueue(Platform::Answer::Cancel);
    m_dialogs.folders.enqueue(m_tree.path(u"A"_s));
    // While the drop's search is about to list C/, "Add Directory..." is clicked on a later turn.
    // Its search of A then fails and is cancelled.
    m_lister.beforeListing = [&](Op op, const QString &dir) {
        if (op == Op::FileListing && dir == m_tree.path(u"C/"_s))
            QTimer::singleShot(0, this, [&] { m_window->filesPage()->addFolderButton()->click(); });
    };
    const auto data = urlsOf({m_tree.path(u"C"_s)});
    QVERIFY(deliver(files()->viewport(), {5, 5}, *data).drop);
    QTRY_COMPARE(m_dialogs.messages.size(), 1); // the chooser answers on a later turn
    waitForDrops();

    QCOMPARE(m_dialogs.messages.size(), 1);
    QCOMPARE(m_dialogs.messages[0].text, u"Disk Not Ready\n"_s + m_tree.path(u"A/"_s));
    // C/c.wav from the drop stays; A adds nothing, and only one message was shown.
    QCOMPARE(entries(), QStringList{m_tree.path(u"C/c.wav"_s)});
    QVERIFY(start->isEnabled());
    QVERIFY(m_window->stepButton(0)->isEnabled());
    QVERIFY(m_window->stepButton(1)->isEnabled());
}

void TestDrops::dropBeyondTheLimit()
{
    // Room for one: the first sound file joins, the list is full at the second, which the person is told
    // once; the rest of the drop is not added.
    QStringList filler;
    // 29999 entries leave room for exactly one more before the 30000 limit.
    for (int i = 0; i < 29999; ++i)
        filler.append(u"/elsewhere/%1.wav"_s.arg(i));
    m_window->filesPage()->files().append(filler);
    m_dialogs.answers.enqueue(Platform::Answer::Ok);
    // z.txt is skipped, x.WAV takes the last slot, and y.mp3 hits the limit. The second x.WAV is
    // never added, and no second message is shown.
    const auto data =
        urlsOf({m_tree.path(u"z.txt"_s), m_tree.path(u"x.WAV"_s), m_tree.path(u"y.mp3"_s), m_tree.path(u"x.WAV"_s)});
    QVERIFY(deliver(files()->viewport(), {5, 5}, *data).drop);
    waitForDrops();

    QCOMPARE(fileCount(), 30000);
    QCOMPARE(m_window->filesPage()->fileAt(29999), m_tree.path(u"x.WAV"_s));
    QCOMPARE(m_dialogs.messages.size(), 1);
    QCOMPARE(m_dialogs.messages[0].text, u"TOO MANY FILES!(MAX=30000)"_s);
    QCOMPARE(m_dialogs.messages[0].title, u"NOTE:"_s);
    // A critical icon with an Ok button only, answered by the scripted Ok.
    QCOMPARE(m_dialogs.messages[0].style, Platform::Icon::Critical | Platform::Buttons::Ok);
    QVERIFY(m_window->page(Page(0))->isVisible());
}

void TestDrops::startUpLoadsIncludeSubDir_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("after");

    // A null value writes nothing to the store; the first start then ticks the box and stores "1".
    QTest::newRow("first start") << QString() << int(Qt::Checked) << "1";
    QTest::newRow("clear") << "0" << int(Qt::Unchecked) << "0";
    QTest::newRow("ticked") << "1" << int(Qt::Checked) << "1";
    QTest::newRow("grayed") << "2" << int(Qt::PartiallyChecked) << "2";
    // An out-of-range value shows as ticked and is written back as "1".
    QTest::newRow("a value the box cannot show") << "7" << int(Qt::Checked) << "1";
}

void TestDrops::startUpLoadsIncludeSubDir()
{
    QFETCH(QString, stored);
    QFETCH(int, state);
    QFETCH(QString, after);

    // The window from init() is removed first, so the new one reads only the store prepared below.
    m_window.reset();
    QTemporaryDir config;
    m_settings = std::make_unique<Settings>(config.path());
    m_services.settings = m_settings.get();
    // Writes to the same config path the new Settings reads, before the window is built.
    SettingsStore store(u"QUENTARIS"_s, config.path());
    if (!stored.isNull())
        QVERIFY(store.write(u"Setting"_s, u"includeSubDir"_s, stored));
    m_window = std::make_unique<FrmVesk>(m_services);
    QVERIFY(m_window->load({}));
    QCOMPARE(int(m_window->filesPage()->includeSubDirBox()->checkState()), state);
    // Read after load(): loading writes back the value the box ended up showing.
    QCOMPARE(store.read(u"Setting"_s, u"includeSubDir"_s), after);
}

QTEST_MAIN(TestDrops)
#include "tst_drops.moc"
