/*
 * Drives the main window FrmVesk through its public hooks, with scripted dialogs, a recording
 * desktop and a settings folder in a fresh temporary directory, so no case sees another's
 * configuration. init builds those services before each case. cleanup destroys the window and
 * checks that no message was left without a scripted answer. The cases cover the start-up layout,
 * page switching, whether captions fit and controls overlap, the feedback and help buttons, the
 * mirrored output boxes, shared access keys, handing command-line arguments straight to the
 * encoder, and what closing does to the trace settings file.
 */
#include "ConvertPage.h"
#include "Dialogs.h"
#include "FrmVesk.h"
#include "RecordingDesktop.h"
#include "RecordingEncoder.h"
#include "RunTrace.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "SettingsStore.h"
#include "Twips.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Arguments a shell would split, quote or re-encode: an embedded quote and tab, a blank in a path,
// one that looks like a flag, non-ASCII text, raw bytes and an empty last argument. The
// pass-through test expects the encoder to receive every one of them byte for byte, the empty one
// included.
QByteArrayList awkwardArguments()
{
    return {"-b",
            "192",
            "--tt",
            "He said \"hi\"\tthere",
            "/tmp/with blank/a.wav",
            "-rf.wav",
            "Ærøskøbing – 東京.wav",
            QByteArray("raw\xff\xfe bytes.wav"),
            ""};
}

} // namespace

// Fixture that owns every service the window is built on. The window is declared last, so it is
// destroyed before the settings and the services it points into.
class TestWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startUpShowsFilesPageOnOnePageArea();
    void pageSwitchHidesAdvancedOptions();
    void everyCaptionFitsAndNoControlsOverlap();
    void aboutPageNamesTheLicence();
    void feedbackOpensMailWithTheStoredAddress_data();
    void feedbackOpensMailWithTheStoredAddress();
    void feedbackFailureIsShownAndTheWindowStays();
    void helpOpensTheManualOrNothing();
    void outputDirectoryBoxesMirror();
    void runSettingsReadThePages();
    void sharedAccessKeysMoveTheFocus_data();
    void sharedAccessKeysMoveTheFocus();
    void passThroughStartsEncoderWithArgumentsUnchanged();
    void passThroughLaunchFailureShowsExecErr_data();
    void passThroughLaunchFailureShowsExecErr();
    void programWithArgumentsShowsNoWindowAndEnds();
    void ctrlQClosesAsTheCloseButtonDoes();
    void normalCloseLeavesNoEmptyTraceFile_data();
    void normalCloseLeavesNoEmptyTraceFile();

private:
    // Temporary folder holding the settings files the window reads and writes; replaced in each
    // init.
    std::unique_ptr<QTemporaryDir> m_config;
    // Stands in as the application directory, where the window looks for the manual
    // (corvalen.html) and the encoder (mp3enc).
    std::unique_ptr<QTemporaryDir> m_appDir;
    // Answers messages from the answers queue and records each message it was shown.
    ScriptedDialogs m_dialogs;
    // Records every URL the window asks to open; succeed decides what it reports back.
    RecordingDesktop m_desktop;
    // Holds raw pointers to the members above, so they must outlive the window built from it.
    Platform::Services m_services;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<FrmVesk> m_window;

    // Keeps the window in m_window so that cleanup can destroy it; a second call destroys the
    // previous window.
    FrmVesk *makeWindow();
};

void TestWindow::init()
{
    m_config = std::make_unique<QTemporaryDir>();
    m_appDir = std::make_unique<QTemporaryDir>();
    // Members are reused across cases, so each is reset by assignment to drop recorded messages,
    // queued answers and opened URLs.
    m_dialogs = ScriptedDialogs();
    m_desktop = RecordingDesktop();
    m_services = Platform::Services();
    m_services.dialogs = &m_dialogs;
    m_services.desktop = &m_desktop;
    m_services.applicationDirectory = m_appDir->path();
    // A new Settings over a new folder, so nothing stored by an earlier case is read.
    m_settings = std::make_unique<Settings>(m_config->path());
    m_services.settings = m_settings.get();
}

void TestWindow::cleanup()
{
    // The window is destroyed before the checks, so any message shown while it is torn down is
    // counted too.
    m_window.reset();
    QCOMPARE(m_dialogs.unansweredMessages, 0);
    // After destruction, no modal dialog may be left open.
    QVERIFY(QApplication::topLevelWidgets().isEmpty() || !QApplication::activeModalWidget());
}

FrmVesk *TestWindow::makeWindow()
{
    m_window = std::make_unique<FrmVesk>(m_services);
    return m_window.get();
}

void TestWindow::startUpShowsFilesPageOnOnePageArea()
{
    // Window built but not yet loaded, so the geometry set below is what load has to correct.
    FrmVesk *window = makeWindow();
    // Wherever the pages were before, start-up puts them all on the About page's area, whose top and
    // height are its own.
    for (int k = 0; k < 3; ++k) {
        // Three pages are scattered and framed, so the test can only pass if start-up resets every
        // one of them.
        window->page(Page(k))->setGeometry(10 * k, 20 * k, 100 + k, 50 + k);
        window->page(Page(k))->setFrameShape(QFrame::Box);
    }
    // The About page is given its designed top and height but a wrong left and width; start-up
    // keeps the former and fixes the latter.
    window->page(Page(3))->setGeometry(5, TwipsToPixels(870), 40, TwipsToPixels(4335));
    QVERIFY(window->load({}));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    // 524 x 370 is the designed window size in pixels.
    QCOMPARE(window->size(), QSize(524, 370));
    for (int k = 0; k < 4; ++k) {
        // Every page ends on the same area, and only the Files page (index 0) is visible.
        QCOMPARE(window->page(Page(k))->geometry(), TwipsRect(1820, 870, 5815, 4335));
        QCOMPARE(window->page(Page(k))->frameShape(), QFrame::NoFrame);
        QCOMPARE(window->page(Page(k))->palette().color(QPalette::Window), QColor(192, 192, 255));
        QCOMPARE(window->page(Page(k))->isVisible(), k == 0);
    }
    for (int i = 0; i < 6; ++i)
        QCOMPARE(window->stepButton(i)->geometry(), TwipsRect(140, 1350 + 525 * i, 1365, 405));
    QCOMPARE(window->stepButton(0)->text(), QStringLiteral("&Files"));
    QCOMPARE(window->stepButton(4)->text(), QStringLiteral("Feed&back"));
    // The advanced options panel and the title prompt both start hidden.
    QVERIFY(!window->findChild<QWidget *>(QStringLiteral("FraAdvOpt"))->isVisible());
    QVERIFY(!window->findChild<QWidget *>(QStringLiteral("LblTitlePrompt"))->isVisible());

    // Loading the settings came first: the include-subdirectory box wrote its state back.
    const SettingsStore store(QStringLiteral("QUENTARIS"), m_config->path());
    QCOMPARE(store.read(QStringLiteral("Setting"), QStringLiteral("includeSubDir")), QStringLiteral("1"));
}

void TestWindow::pageSwitchHidesAdvancedOptions()
{
    FrmVesk *window = makeWindow();
    QVERIFY(window->load({}));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *advanced = window->findChild<QWidget *>(QStringLiteral("FraAdvOpt"));

    // Each round opens the Setting page and its advanced panel, then clicks Setting again,
    // Feedback or Help; every one of these hides the panel.
    for (int button : {1, 4, 5}) {
        QTest::mouseClick(window->stepButton(1), Qt::LeftButton);
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("CmdAdvOpt")), Qt::LeftButton);
        QVERIFY(advanced->isVisible());
        QTest::mouseClick(window->stepButton(button), Qt::LeftButton);
        QVERIFY(!advanced->isVisible());
        QVERIFY(window->page(Page(1))->isVisible()); // Feedback and Help leave the page as it was
    }
    // Ends on the Files page; each click must leave exactly one page visible.
    for (int k : {2, 3, 0}) {
        QTest::mouseClick(window->stepButton(k), Qt::LeftButton);
        for (int other = 0; other < 4; ++other)
            QCOMPARE(window->page(Page(other))->isVisible(), other == k);
    }
}

// Every caption on every page is readable in full, and no two controls a person works with lie on top of
// each other. With CORVALEN_SCREENSHOTS set, each page is also saved there as a picture to look at.
void TestWindow::everyCaptionFitsAndNoControlsOverlap()
{
    FrmVesk *window = makeWindow();
    QVERIFY(window->load({}));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QString shots = qEnvironmentVariable("CORVALEN_SCREENSHOTS");
    QStringList faults;

    // Only buttons and labels that show text have a caption; a label showing a picture has none.
    auto caption = [](QWidget *w) -> QString {
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            return button->text();
        if (auto *label = qobject_cast<QLabel *>(w); label && label->pixmap().isNull())
            return label->text();
        return {};
    };
    // Kinds of widgets a person operates, the only ones checked for overlap.
    auto interactive = [](QWidget *w) {
        return qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QLineEdit *>(w) ||
               qobject_cast<QAbstractItemView *>(w);
    };

    // Each page is checked on its own; the Setting page (1) is also checked a second time with its
    // advanced panel open.
    for (int k = 0; k < 4; ++k) {
        window->CmdStep_Click(k);
        const QList<QWidget *> views = {window->page(Page(k)),
                                        window->findChild<QWidget *>(QStringLiteral("FraAdvOpt"))};
        for (QWidget *view : views) {
            // The panel view only applies to the Setting page.
            if (k != 1 && view != window->page(Page(k)))
                continue;
            // The panel shows only after its button is clicked.
            if (view != window->page(Page(k)))
                QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("CmdAdvOpt")), Qt::LeftButton);
            QList<QWidget *> controls;
            for (QWidget *w : view->findChildren<QWidget *>()) {
                // Skips hidden and unnamed widgets, and those hidden only by an ancestor.
                if (!w->isVisibleTo(window) || w->objectName().isEmpty() || !w->isVisible())
                    continue;
                QString text = caption(w);
                // The ampersand marks the access key and is not drawn, so it takes no width.
                text.remove(u'&');
                text = text.trimmed();
                // Multi-line captions are skipped, since a single-line width says nothing about
                // them.
                if (!text.isEmpty() && !text.contains(u'\n')) {
                    const QFontMetrics metrics(w->font());
                    int needed = metrics.horizontalAdvance(text);
                    // A checkbox also draws its box and a gap, so its size hint is the width it
                    // needs; a push button gets 4 pixels for its frame.
                    if (auto *check = qobject_cast<QCheckBox *>(w))
                        needed = check->sizeHint().width();
                    else if (qobject_cast<QPushButton *>(w))
                        needed += 4;
                    // Two pixels of height slack: a 15-pixel font in a 13-pixel label passes, a
                    // 16-pixel one fails.
                    if (needed > w->width() || metrics.height() > w->height() + 2)
                        faults << QStringLiteral("%1 \"%2\": needs %3 x %4, has %5 x %6")
                                      .arg(w->objectName(), text)
                                      .arg(needed)
                                      .arg(metrics.height())
                                      .arg(w->width())
                                      .arg(w->height());
                }
                if (interactive(w))
                    controls << w;
            }
            for (int a = 0; a < controls.size(); ++a) {
                for (int b = a + 1; b < controls.size(); ++b) {
                    // Both rectangles are mapped to window coordinates, because panel controls and
                    // page controls have different parents.
                    const QRect ra(controls[a]->mapTo(window, QPoint()), controls[a]->size());
                    const QRect rb(controls[b]->mapTo(window, QPoint()), controls[b]->size());
                    const QRect both = ra.intersected(rb);
                    if (both.width() > 1 && both.height() > 1) // one pixel of rounding is no overlap
                        faults << QStringLiteral("%1 overlaps %2")
                                      .arg(controls[a]->objectName(), controls[b]->objectName());
                }
            }
            if (!shots.isEmpty())
                window->grab().save(QStringLiteral("%1/page%2%3.png")
                                        .arg(shots)
                                        .arg(k)
                                        .arg(view == window->page(Page(k)) ? QString() : QStringLiteral("-advanced")));
        }
    }
    // Every fault is printed before the one verification, so a single run lists all of them.
    if (!faults.isEmpty())
        qWarning().noquote() << faults.join(u'\n');
    QVERIFY(faults.isEmpty());
}

// The About page keeps its logo and version text and says under which licence the program comes.
void TestWindow::aboutPageNamesTheLicence()
{
    FrmVesk *window = makeWindow();
    QVERIFY(window->load({}));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Step button 3 shows the About page.
    QTest::mouseClick(window->stepButton(3), Qt::LeftButton);

    const QWidget *about = window->page(Page::About);
    auto *version = about->findChild<QLabel *>(QStringLiteral("Label28"));
    QCOMPARE(version->text(), QStringLiteral("Version 1.1.03"));
    auto *license = about->findChild<QLabel *>(QStringLiteral("LblLicense"));
    QVERIFY(license->isVisible());
    QCOMPARE(license->text(), QStringLiteral("Free software: GNU General Public License, version 3 or later"));
    // Below the logo, not over it.
    QVERIFY(license->geometry().top() >= about->findChild<QLabel *>(QStringLiteral("ImgLogo"))->geometry().bottom());
}

void TestWindow::feedbackOpensMailWithTheStoredAddress_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("url");
    // An empty stored value writes nothing, so the window's default address is used.
    QTest::newRow("default") << QString() << QStringLiteral("mailto:feedback@corvalen.org");
    QTest::newRow("own address") << QStringLiteral("me@example.org") << QStringLiteral("mailto:me@example.org");
    // A query in the setting stays part of the address: it cannot attach a file to the mail.
    QTest::newRow("no query smuggled in") << QStringLiteral("me@example.org?attach=/etc/passwd")
                                          << QStringLiteral("mailto:me@example.org%3Fattach=/etc/passwd");
}

void TestWindow::feedbackOpensMailWithTheStoredAddress()
{
    QFETCH(QString, stored);
    QFETCH(QString, url);
    // Only rows with an address store one in the settings file before the window reads it.
    if (!stored.isEmpty()) {
        SettingsStore store(QStringLiteral("QUENTARIS"), m_config->path());
        QVERIFY(store.write(QStringLiteral("Setting"), QStringLiteral("FeedbackAddress"), stored));
    }
    FrmVesk *window = makeWindow();
    QVERIFY(window->load({}));
    window->CmdStep_Click(4);
    QCOMPARE(m_desktop.opened.size(), 1);
    // FullyEncoded shows the question mark as %3F, which proves it stayed in the address path.
    QCOMPARE(m_desktop.opened.first().toString(QUrl::FullyEncoded), url);
    QVERIFY(m_desktop.opened.first().query().isEmpty());
    QVERIFY(m_dialogs.messages.isEmpty());
}

void TestWindow::feedbackFailureIsShownAndTheWindowStays()
{
    // The desktop reports that it could not open the mail link.
    m_desktop.succeed = false;
    // One Ok answers the single message expected; cleanup fails if it goes unanswered.
    m_dialogs.answers.enqueue(Platform::Answer::Ok);
    FrmVesk *window = makeWindow();
    QVERIFY(window->load({}));
    window->show();
    window->CmdStep_Click(4);
    QCOMPARE(m_dialogs.messages.size(), 1);
    // The message names the default address so it can be used by hand.
    QVERIFY(m_dialogs.messages.first().text.contains(QStringLiteral("feedback@corvalen.org")));
    QVERIFY(window->isVisible());
    // The window stays on the Files page.
    QVERIFY(window->page(Page(0))->isVisible());
}

void TestWindow::helpOpensTheManualOrNothing()
{
    FrmVesk *window = makeWindow();
    QVERIFY(window->load({}));
    window->CmdStep_Click(5);
    QVERIFY(m_desktop.opened.isEmpty()); // no manual: nothing happens, nothing is said
    QVERIFY(m_dialogs.messages.isEmpty());

    // An empty file is enough: the window only needs the manual to exist.
    const QString manual = m_appDir->filePath(QStringLiteral("corvalen.html"));
    QFile file(manual);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    m_desktop.succeed = false; // and a desktop that cannot open it is not reported either
    window->CmdStep_Click(5);
    QCOMPARE(m_desktop.opened.size(), 1);
    QCOMPARE(m_desktop.opened.first(), QUrl::fromLocalFile(manual));
    QVERIFY(m_dialogs.messages.isEmpty());
}

// The output folder box on the Setting page and the one on the Files page copy each other both
// ways; non-ASCII text passes unchanged.
void TestWindow::outputDirectoryBoxesMirror()
{
    FrmVesk *window = makeWindow();
    QVERIFY(window->load({}));
    auto *settingBox = window->findChild<QLineEdit *>(QStringLiteral("TxtOutDir"));
    auto *filesBox = window->findChild<QLineEdit *>(QStringLiteral("TxtQOutDir"));
    settingBox->setText(QStringLiteral("/music/out"));
    QCOMPARE(filesBox->text(), QStringLiteral("/music/out"));
    filesBox->setText(QStringLiteral("/tmp/ü"));
    QCOMPARE(settingBox->text(), QStringLiteral("/tmp/ü"));
}

void TestWindow::runSettingsReadThePages()
{
    FrmVesk *window = makeWindow();
    QVERIFY(window->load({}));
    // Defaults: one job at a time, folders not kept.
    QCOMPARE(window->runSettings().simultaneous, 1);
    QVERIFY(!window->runSettings().keepFolders);
    auto *jobs = window->findChild<QComboBox *>(QStringLiteral("CboJobs"));
    jobs->setCurrentIndex(jobs->findText(QStringLiteral("3")));
    window->findChild<QCheckBox *>(QStringLiteral("ChkKeepFolders"))->click();
    // runSettings reads the controls each time it is called, so the new choices show up without
    // any save step.
    const RunSettings settings = window->runSettings();
    QCOMPARE(settings.simultaneous, 3);
    QVERIFY(settings.keepFolders);
}

void TestWindow::sharedAccessKeysMoveTheFocus_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<char>("letter");
    // Each row gives a page and a letter that two visible controls share.
    QTest::addColumn<QStringList>("controls"); // the two visible controls with that letter
    QTest::newRow("Alt+C on the Files page") << 0 << 'C' << QStringList{u"CmdStep2"_s, u"CmdClear"_s};
    QTest::newRow("Alt+I on the Files page") << 0 << 'I' << QStringList{u"CmdBrowse"_s, u"ChkIncludeSubDir"_s};
    QTest::newRow("Alt+S on the Setting page") << 1 << 'S' << QStringList{u"CmdStep1"_s, u"CmdSetDefault"_s};
    QTest::newRow("Alt+C on the Convert page") << 2 << 'C' << QStringList{u"CmdStep2"_s, u"CmdCancel"_s};
}

// What the manual tells: the first press moves the focus to one of the two, the next to the other, and
// Space presses the one that has the focus.
void TestWindow::sharedAccessKeysMoveTheFocus()
{
    QFETCH(int, page);
    QFETCH(char, letter);
    QFETCH(QStringList, controls);
    FrmVesk *window = makeWindow();
    QVERIFY(window->load({}));
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->CmdStep_Click(page);
    // Qt's letter key codes are consecutive, so 'C' gives Key_A + 2, which is Key_C.
    const auto key = Qt::Key(Qt::Key_A + (letter - 'A'));
    QStringList focused;
    for (int press = 0; press < 2; ++press) {
        QTest::keyClick(window, key, Qt::AltModifier);
        // Focus moves through the event loop, so the check is retried until it holds.
        QTRY_VERIFY(QApplication::focusWidget() && controls.contains(QApplication::focusWidget()->objectName()));
        focused << QApplication::focusWidget()->objectName();
        // The pages not changing proves the key press only moved the focus and pressed nothing,
        // such as CmdStep2.
        for (int k = 0; k < 4; ++k)
            QCOMPARE(window->page(Page(k))->isVisible(), k == page); // nothing was pressed
    }
    // Sorted, because either control may come first; equal lists mean the two presses reached
    // different controls.
    focused.sort();
    QStringList expected = controls;
    expected.sort();
    QCOMPARE(focused, expected);
}

void TestWindow::passThroughStartsEncoderWithArgumentsUnchanged()
{
    QTemporaryDir caller;
    const QString record = caller.filePath(QStringLiteral("record"));
    // Places an encoder in the application directory that writes its working directory and
    // arguments to record.
    WriteRecordingEncoder(m_appDir->path(), record);
    const QString previous = QDir::currentPath();
    // The encoder must start in the caller's directory; the record's first entry proves it.
    QVERIFY(QDir::setCurrent(caller.path()));

    FrmVesk *window = makeWindow();
    const bool shown = window->load(awkwardArguments());
    // The directory is restored before any check, so a failing check cannot leave it changed.
    QDir::setCurrent(previous);
    // With arguments, load starts the encoder, does not show the window and returns false.
    QVERIFY(!shown);
    QVERIFY(!window->isVisible());
    QVERIFY(!window->passThroughFailed());
    // The encoder runs as its own process and may write after load returns.
    QTRY_VERIFY(QFile::exists(record));

    const QByteArrayList recorded = ReadRecord(record);
    // Compared with the canonical path, since the temporary folder may be reached through a link.
    QCOMPARE(recorded.value(0), QFile::encodeName(QFileInfo(caller.path()).canonicalFilePath()));
    QCOMPARE(recorded.mid(1), awkwardArguments());
    QVERIFY(m_dialogs.messages.isEmpty());
}

void TestWindow::passThroughLaunchFailureShowsExecErr_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<int>("error");
    // Each row's number is the one the message must report.
    QTest::newRow("no encoder") << false << 2;
    QTest::newRow("encoder not executable") << true << 5;
}

void TestWindow::passThroughLaunchFailureShowsExecErr()
{
    QFETCH(bool, present);
    QFETCH(int, error);
    // The encoder file exists with a script header but without execute permission.
    if (present) {
        QFile file(m_appDir->filePath(QStringLiteral("mp3enc")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    }
    m_dialogs.answers.enqueue(Platform::Answer::Ok);
    FrmVesk *window = makeWindow();
    // Launching fails, so load returns false and reports it through passThroughFailed.
    QVERIFY(!window->load({"a.wav", "b c.mp3"}));
    QVERIFY(window->passThroughFailed());
    QCOMPARE(m_dialogs.messages.size(), 1);
    QCOMPARE(m_dialogs.messages.first().title, QStringLiteral("Exec Err:"));
    QCOMPARE(m_dialogs.messages.first().style, Platform::Icon::Critical | Platform::Buttons::Ok);
    // The command line joins the arguments with single spaces, leaving "b c.mp3" unquoted.
    QCOMPARE(m_dialogs.messages.first().text,
             QStringLiteral("Return Error Number:%1\r\nCmdLine:a.wav b c.mp3").arg(error));
}

void TestWindow::programWithArgumentsShowsNoWindowAndEnds()
{
    // The real program, copied beside a recording encoder, started the way a terminal starts it.
    const QString program = m_appDir->filePath(QStringLiteral("corvalen"));
    // CORVALEN_BIN_DIR is set when the test is built, to the folder of the built program.
    QVERIFY(QFile::copy(QStringLiteral(CORVALEN_BIN_DIR "/corvalen"), program));
    QTemporaryDir caller;
    const QString record = caller.filePath(QStringLiteral("record"));
    WriteRecordingEncoder(m_appDir->path(), record);

    SettingsStore trace(QStringLiteral("Corvalen"), m_config->path());
    // An earlier run's trace entry, which the program's unload is expected to remove.
    QVERIFY(trace.write(QStringLiteral("DEBUG"), QStringLiteral("Info001"), QStringLiteral("CS_C:Do$L")));

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child reads and writes the same temporary settings as the test, and needs no display.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config->path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(caller.path());
    process.start(program, {QStringLiteral("-b"), QStringLiteral("128"), QStringLiteral("my song.wav")});
    // Fails if the program has not ended within 20 seconds.
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QTRY_VERIFY(QFile::exists(record));
    // mid(1) skips the recorded working directory.
    QCOMPARE(ReadRecord(record).mid(1), (QByteArrayList{"-b", "128", "my song.wav"}));

    // Settings were loaded first, and the unload removed the trail of earlier runs.
    const SettingsStore settings(QStringLiteral("QUENTARIS"), m_config->path());
    QCOMPARE(settings.read(QStringLiteral("Setting"), QStringLiteral("includeSubDir")), QStringLiteral("1"));
    QVERIFY(!trace.contains(QStringLiteral("DEBUG"), QStringLiteral("Info001")));
}

void TestWindow::ctrlQClosesAsTheCloseButtonDoes()
{
    FrmVesk *window = makeWindow();
    QVERIFY(window->load({}));
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    SettingsStore trace(QStringLiteral("Corvalen"), m_config->path());
    // The trace entry is planted after start-up, so only the closing steps can remove it.
    QVERIFY(trace.write(QStringLiteral("DEBUG"), QStringLiteral("Info001"), QStringLiteral("CS_C:Do$L")));
    QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
    // Ctrl+Q's close reaches the window through the event loop.
    QTRY_VERIFY(!window->isVisible());
    QVERIFY(!window->convertPage()->progressHookInstalled()); // the closing steps ran
    QVERIFY(!trace.contains(QStringLiteral("DEBUG"), QStringLiteral("Info001")));
}

void TestWindow::normalCloseLeavesNoEmptyTraceFile_data()
{
    // Besides the trail, the file is deleted when it holds only blank lines, and otherwise kept
    // byte for byte.
    QTest::addColumn<QByteArray>("before"); // what the file holds besides the trail
    QTest::addColumn<bool>("kept");
    QTest::newRow("the trail alone") << QByteArray() << false;
    QTest::newRow("blank lines besides") << QByteArray("\n\n") << false;
    QTest::newRow("another section besides") << QByteArray("[Other]\nKey=kept\n") << true;
    QTest::newRow("a comment besides") << QByteArray("; mine\n") << true;
}

void TestWindow::normalCloseLeavesNoEmptyTraceFile()
{
    QFETCH(QByteArray, before);
    QFETCH(bool, kept);
    const QString path = m_config->filePath(QStringLiteral("Corvalen.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The empty row leaves an empty file, so the trail is all it ever holds.
    file.write(before);
    file.close();
    FrmVesk *window = makeWindow();
    QVERIFY(window->load({}));
    window->show();
    // A run leaves its trail; the window is closed as a person closes it.
    window->convertPage()->runTrace().checkpoint(QStringLiteral("CS_C:END$OK"));
    window->close();
    // The file exists afterwards only in the rows that hold something besides the trail.
    QCOMPARE(QFile::exists(path), kept);
    if (kept) {
        QVERIFY(file.open(QIODevice::ReadOnly));
        // What the trail added was taken out again, leaving the file exactly as before.
        QCOMPARE(file.readAll(), before);
    }
}

// Creates the application and runs each slot, with init before it and cleanup after it.
QTEST_MAIN(TestWindow)
#include "tst_window.moc"
