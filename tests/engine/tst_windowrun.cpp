// The window during a run with two encoders: a drop on the background and the Files page's Convert
// button are refused as second starts (the list gains the dropped file, the done list empties), and the
// run in progress goes on with the files it was started with.
#include "AdvancedOptionsPanel.h"
#include "BatchRun.h"
#include "ConvertPage.h"
#include "ConvertedFiles.h"
#include "Desktop.h"
#include "DirectoryLister.h"
#include "DirectorySearch.h"
#include "DoneLines.h"
#include "DoneList.h"
#include "EngineHarness.h"
#include "FilesPage.h"
#include "FolderInput.h"
#include "FrmVesk.h"
#include "ListTexts.h"
#include "RecordingDesktop.h"
#include "SettingPage.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// The real listing, but the sub-folder listing of one folder fails once with "Disk Not Ready".
class NotReadyOnce final : public Platform::DirectoryLister
{
public:
    // The folder whose sub-folder listing fails. It is cleared on first use, so the failure comes
    // once.
    QString failing;
    int startListing(const QString &directory, const QString &pattern, int mask) override
    {
        // The path is compared exactly, and only a listing that asks for folders fails.
        if (directory == failing && (mask & Platform::AttributeDirectory)) {
            failing.clear();
            return 71;
        }
        // Anything else goes to the real POSIX lister, which also serves nextName and attributes
        // below.
        return m_real.startListing(directory, pattern, mask);
    }
    bool nextName(QString &name) override { return m_real.nextName(name); }
    int attributes(const QString &path, int &attributes) override { return m_real.attributes(path, attributes); }

private:
    Platform::PosixDirectoryLister m_real;
};

void dropFiles(QWidget *target, const QStringList &paths)
{
    // sendEvent delivers each event before it returns, so the mime data on this frame outlives all
    // three events.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data.setUrls(urls);
    const QPoint at(5, 5);
    // All three actions are offered, so the target can accept whichever it takes.
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    // Enter, move, then drop, in the order a real drag sends them.
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

} // namespace

class TestWindowRun : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void dropAndQuickConvertDuringAParallelRun_data();
    void dropAndQuickConvertDuringAParallelRun();
    void outputDirectoryThatIsNotThere_data();
    void outputDirectoryThatIsNotThere();
    void searchGivenUpDuringARunLeavesTheButtonsToTheRun();
    void startWithoutFilesConvertsWhatThePickerAdds();

private:
    QStringList doneEntries() const;
    QString input(const QString &name) const { return m_inputs.filePath(name); }
    // The scripted behaviour marks started-NAME as soon as it begins on an input.
    bool started(const QString &name) const { return m_encoder->marked(u"started-"_s + name); }

    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<ScriptedEncoder> m_encoder;
    // One folder for all tests, emptied and remade in init.
    QTemporaryDir m_inputs;
    ScriptedDialogs m_dialogs;
    RecordingDesktop m_desktop;
    // One lister for all tests. Only the search test sets failing, and its use clears it.
    NotReadyOnce m_lister;
    Platform::Services m_services;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<FrmVesk> m_window;
};

void TestWindowRun::init()
{
    // A new configuration folder per test, so settings do not carry over.
    m_config = std::make_unique<QTemporaryDir>();
    m_encoder = std::make_unique<ScriptedEncoder>(); // an encoder of an earlier test left running writes nothing now
    // Each test starts without the outputs that earlier ones left beside the inputs.
    QVERIFY(QDir(m_inputs.path()).removeRecursively() && QDir().mkpath(m_inputs.path()));
    // Default behaviour: mark the start, wait for the release of go-NAME, then report and end.
    m_encoder->setBehaviour(u"mark \"started-$name\"\nwaitfor \"go-$name\"\nreport -1 0\n"_s);
    m_dialogs = ScriptedDialogs();
    // The services are reset and filled again, so they point only at this test's settings and
    // encoder folder.
    m_services = Platform::Services();
    m_services.dialogs = &m_dialogs;
    m_services.desktop = &m_desktop;
    m_services.lister = &m_lister;
    m_services.applicationDirectory = m_encoder->applicationDirectory();
    m_settings = std::make_unique<Settings>(m_config->path());
    m_services.settings = m_settings.get();
    m_window = std::make_unique<FrmVesk>(m_services);
    QVERIFY(m_window->load({}));
    m_window->settingPage()->advancedOptions()->jobsList()->setCurrentIndex(1); // two encoders
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestWindowRun::cleanup()
{
    // The window, with any run it holds, goes before the encoder whose folder it uses; then no
    // message may be left unanswered.
    m_window.reset();
    m_encoder.reset();
    QCOMPARE(m_dialogs.unansweredMessages, 0);
}

QStringList TestWindowRun::doneEntries() const
{
    // Failures read "Error:" plus the input, conversions their output path, as the expected lists
    // below show.
    return DoneLines(m_window->convertPage()->doneList());
}

void TestWindowRun::dropAndQuickConvertDuringAParallelRun_data()
{
    QTest::addColumn<bool>("drop");
    QTest::newRow("a drop on the background joins the run") << true;
    QTest::newRow("the Files page's Convert changes nothing") << false;
}

void TestWindowRun::dropAndQuickConvertDuringAParallelRun()
{
    // Two encoders: a fails at once, b waits. What comes during the run never empties its done list.
    QFETCH(bool, drop);
    // a.wav reports and exits with 7 at once; the other inputs wait for their release.
    m_encoder->setBehaviour(u"mark \"started-$name\"\ncase $name in a.wav) report 30 7; exit 7;; esac\n"
                            u"waitfor \"go-$name\"\nreport -1 0\n"_s);
    for (const QString &name : {u"a.wav"_s, u"b.wav"_s, u"c.wav"_s})
        QVERIFY(WriteSineWav(input(name), 1, 8000, 1));
    QTemporaryDir out;
    QTemporaryDir elsewhere;
    FilesPage *files = m_window->filesPage();
    files->outputDirectoryBox()->setText(out.path());
    // Files are appended directly, with no picker.
    files->files().append({input(u"a.wav"_s), input(u"b.wav"_s)});
    QPushButton *quickStart = m_window->filesPage()->findChild<QPushButton *>(u"CmdQStart"_s);
    quickStart->click();
    BatchRun &run = m_window->convertPage()->run();
    QTRY_VERIFY(started(u"b.wav"_s));
    // Waits until b has started and a's failure is the only done entry.
    QTRY_COMPARE(doneEntries(), QStringList{u"Error:"_s + input(u"a.wav"_s)});

    // The run's settings hold for what joins it, whatever the pages show meanwhile.
    files->outputDirectoryBox()->setText(elsewhere.path());
    if (drop) {
        dropFiles(m_window->findChild<QWidget *>(u"Image1"_s), {input(u"c.wav"_s)});
        // The drop adds c to the list and starts it in the same run, on the encoder a left free.
        QTRY_COMPARE(files->fileCount(), 3);
        QTRY_VERIFY(started(u"c.wav"_s));
    } else {
        m_window->CmdStep_Click(0); // the Files page on view, as a drop leaves it
        // No new encoder call may follow this click: the expected calls for this row list only a
        // and b.
        quickStart->click();
    }
    QTRY_VERIFY(m_window->page(Page::Convert)->isVisible());
    QCOMPARE(doneEntries(), QStringList{u"Error:"_s + input(u"a.wav"_s)});
    QVERIFY(run.isRunning());

    // Releasing b gives b.mp3 in out, added after a's error.
    m_encoder->release(u"go-b.wav"_s);
    QStringList expected{u"Error:"_s + input(u"a.wav"_s), out.filePath(u"b.mp3"_s)};
    QTRY_COMPARE(doneEntries(), expected);
    if (drop) {
        m_encoder->release(u"go-c.wav"_s);
        expected.append(out.filePath(u"c.mp3"_s));
    }
    QTRY_VERIFY(!run.isRunning());
    QCOMPARE(doneEntries(), expected);
    QStringList calls = m_encoder->calls();
    // Two encoders race, so the calls are sorted before comparing.
    calls.sort();
    const QStringList called =
        drop ? QStringList{u"a.wav"_s, u"b.wav"_s, u"c.wav"_s} : QStringList{u"a.wav"_s, u"b.wav"_s};
    QCOMPARE(calls, called);
    QVERIFY(QDir(elsewhere.path()).isEmpty());
    // When the run ends, the start button and both step buttons are enabled again.
    QVERIFY(m_window->convertPage()->startButton()->isEnabled());
    QVERIFY(m_window->stepButton(0)->isEnabled() && m_window->stepButton(1)->isEnabled());
}

void TestWindowRun::outputDirectoryThatIsNotThere_data()
{
    QTest::addColumn<Platform::Answer>("answer");
    QTest::addColumn<bool>("blocked");      // a file stands where a folder on the way would go
    QTest::addColumn<QString>("converted"); // the output, "new/" in the folder named, "in/" beside the input
    QTest::newRow("Yes creates it with its parents") << Platform::Answer::Yes << false << u"new/a.mp3"_s;
    QTest::newRow("No converts beside the input") << Platform::Answer::No << false << u"in/a.mp3"_s;
    // Cancel creates no folder and calls no encoder, and the previous done list stays.
    QTest::newRow("Cancel converts nothing") << Platform::Answer::Cancel << false << QString();
    // The Ok queued below answers the second message, about the file in the way.
    QTest::newRow("Yes, but it cannot be made") << Platform::Answer::Yes << true << QString();
}

void TestWindowRun::outputDirectoryThatIsNotThere()
{
    QFETCH(Platform::Answer, answer);
    QFETCH(bool, blocked);
    QFETCH(QString, converted);
    m_encoder->setBehaviour(u"report -1 0\n"_s);
    QVERIFY(WriteSineWav(input(u"a.wav"_s), 1, 8000, 1));
    QTemporaryDir base;
    const QString folder = base.filePath(u"Music/MP3"_s);
    if (blocked)
        QVERIFY(ConvertedFiles::Write(base.filePath(u"Music"_s), "a file"));
    m_window->filesPage()->outputDirectoryBox()->setText(folder);
    m_window->filesPage()->files().append({input(u"a.wav"_s)});
    m_dialogs.answers.enqueue(answer);
    if (blocked)
        m_dialogs.answers.enqueue(Platform::Answer::Ok);
    // Seeded so the test can see whether a start replaces the done list: a conversion leaves only
    // its output, while no conversion keeps this entry.
    m_window->session().doneList().append(DoneEntry::converted(u"/in/last.wav"_s, u"from the last run"_s));
    m_window->filesPage()->findChild<QPushButton *>(u"CmdQStart"_s)->click();
    // QTRY, because the message may come on a later turn of the event loop.
    QTRY_COMPARE(m_dialogs.messages.size(), blocked ? 2 : 1);
    QCOMPARE(m_dialogs.messages[0].text, u"The output directory %1 does not exist. Create it?"_s.arg(folder));
    QCOMPARE(m_dialogs.messages[0].style, Platform::Buttons::YesNoCancel | Platform::Icon::Question);
    QCOMPARE(m_dialogs.messages[0].title, QString());
    BatchRun &run = m_window->convertPage()->run();
    QTRY_VERIFY(run.phase() == BatchRun::Phase::Idle);
    // The wait lets a late message or encoder call show up in the checks below.
    QTest::qWait(50); // nothing more comes
    QCOMPARE(QFileInfo(folder).isDir(), answer == Platform::Answer::Yes && !blocked);
    if (converted.isEmpty()) {
        QCOMPARE(m_encoder->calls(), QStringList());
        QCOMPARE(doneEntries(), QStringList{u"from the last run"_s});
    } else {
        QCOMPARE(m_encoder->calls(), QStringList{u"a.wav"_s});
        // "new/a.mp3" becomes folder + "/a.mp3" and "in/a.mp3" becomes the input folder's a.mp3:
        // mid(4) and mid(3) cut the prefixes.
        const QString output =
            converted.startsWith(u"new/"_s) ? folder + u'/' + converted.mid(4) : input(converted.mid(3));
        QCOMPARE(doneEntries(), QStringList{output});
        QVERIFY(QFile::exists(output));
    }
    if (blocked) {
        QCOMPARE(
            m_dialogs.messages[1].text,
            u"Could not create the folder %1: a file of that name is in the way."_s.arg(base.filePath(u"Music"_s)));
        QCOMPARE(m_dialogs.messages[1].style, Platform::Icon::Critical | Platform::Buttons::Ok);
    }
    QVERIFY(m_window->convertPage()->startButton()->isEnabled());
}

void TestWindowRun::searchGivenUpDuringARunLeavesTheButtonsToTheRun()
{
    QVERIFY(WriteSineWav(input(u"a.wav"_s), 1, 8000, 1));
    QVERIFY(QDir(m_inputs.path()).mkpath(u"more"_s));
    m_window->filesPage()->files().append({input(u"a.wav"_s)});
    m_window->convertPage()->startButton()->click();
    BatchRun &run = m_window->convertPage()->run();
    QTRY_VERIFY(started(u"a.wav"_s));

    // "Add Directory..." meets a disk that is not ready, and the person gives up.
    m_lister.failing = input(u"more/"_s);
    // Cancel answers the not-ready message; the folder chooser gives "more".
    m_dialogs.answers.enqueue(Platform::Answer::Cancel);
    m_dialogs.folders.enqueue(input(u"more"_s));
    m_window->filesPage()->addFolderButton()->click();
    QTRY_COMPARE(m_dialogs.messages.size(), 1); // the chooser answers on a later turn
    // The search has ended before the buttons are checked.
    QTRY_VERIFY(!m_window->filesPage()->folderInput()->search().isRunning());

    // The run still holds its buttons, and frees them when it ends.
    QVERIFY(run.isRunning());
    QVERIFY(!m_window->convertPage()->startButton()->isEnabled());
    QVERIFY(!m_window->stepButton(0)->isEnabled() && !m_window->stepButton(1)->isEnabled());
    m_encoder->release(u"go-a.wav"_s);
    QTRY_VERIFY(!run.isRunning());
    QVERIFY(m_window->convertPage()->startButton()->isEnabled());
    QVERIFY(m_window->stepButton(0)->isEnabled() && m_window->stepButton(1)->isEnabled());
}

void TestWindowRun::startWithoutFilesConvertsWhatThePickerAdds()
{
    // "Select files now?" Yes: the run waits for the picker, then converts what it added.
    QVERIFY(WriteSineWav(input(u"a.wav"_s), 1, 8000, 1));
    // Reports without waiting, so the run ends by itself.
    m_encoder->setBehaviour(u"report -1 0\n"_s);
    // Yes answers "Select files now?", and the picker then gives a.wav.
    m_dialogs.answers.enqueue(Platform::Answer::Yes);
    m_dialogs.fileLists.enqueue({input(u"a.wav"_s)});
    m_window->convertPage()->startButton()->click();
    // With no output folder set, a.mp3 lands beside its input.
    QTRY_COMPARE(doneEntries(), QStringList{input(u"a.mp3"_s)});
    QTRY_VERIFY(m_window->convertPage()->run().phase() == BatchRun::Phase::Idle);
    QCOMPARE(m_dialogs.messages.size(), 1);
    QCOMPARE(m_dialogs.messages[0].text, u"Select files now?"_s);
    QCOMPARE(m_window->filesPage()->fileCount(), 1);
}

QTEST_MAIN(TestWindowRun)
#include "Settings.h"
#include "tst_windowrun.moc"
