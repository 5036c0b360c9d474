// The Convert page with a scripted encoder on the real channel: reports, outcomes, Cancel, the overwrite
// question, a failed launch, the overall progress, the done list and the run trace.
#include "BatchRun.h"
#include "ConvertPage.h"
#include "ConvertedFiles.h"
#include "DoneLines.h"
#include "DoneList.h"
#include "EngineHarness.h"
#include "ListTexts.h"
#include "ProgressShape.h"
#include "RecordingDesktop.h"
#include "RunTrace.h"
#include "ScriptedDialogs.h"
#include "Services.h"
#include "Settings.h"
#include "SettingsStore.h"
#include "Twips.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeView>

using namespace Qt::StringLiterals;

// Lets DoneEntry be a column type in QTest data tables, as in doneTableColumns_data and
// doneMenu_data.
Q_DECLARE_METATYPE(DoneEntry)

class TestConvertPage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controls_data();
    void controls();
    void reportsMoveTheFileBar();
    void failureReportEndsTheFile_data();
    void failureReportEndsTheFile();
    void deadEncoderIsAFailure_data();
    void deadEncoderIsAFailure();
    void endNeedsExitStatusZero_data();
    void endNeedsExitStatusZero();
    void errorReasonKeepsOnlyAFewKilobytes();
    void barStaysWithinFull();
    void reportFloodLetsCancelThrough();
    void silentEncoderWaitsUntilCancel();
    void lateReportFromOlderEncoderIsIgnored();
    void secondCancel_data();
    void secondCancel();
    void cancelWithoutRunDoesNothing();
    void failedLaunch();
    void overwriteQuestion_data();
    void overwriteQuestion();
    void answerForAllHoldsForOneRun();
    void overallProgress_data();
    void overallProgress();
    void timeLeftWhileTheRunGoes_data();
    void timeLeftWhileTheRunGoes();
    void emptyList_data();
    void emptyList();
    void secondStartWhileBusyIsRefused();
    void startBetweenAFailureAndTheRunsTurnIsRefused();
    void argumentsAndWorkingDirectory();
    void relativeOutputDirectoryMeansTheWindowsFolder();
    void inputWithoutExtensionStaysInItsFolder();
    void doneListDoubleClick();
    void doneTableColumns_data();
    void doneTableColumns();
    void doneTableFitsItsPlace();
    void doneMenu_data();
    void doneMenu();
    void runSummaryLine();
    void traceOfOneFileRun();
    void traceOfEmptyRunAndUnload();
    void noteOfAConvertedFileIsItsToolTip();
    void keptFoldersNeverRemakeAMissingOutputDirectory();
    void sizesAreReadAfterTheFirstLaunch();
    void captionNamesOnlyEncodedFiles_data();
    void captionNamesOnlyEncodedFiles();

private:
    // Looks the label up by object name among all children of the page's window; an unknown name
    // gives nullptr, which callers dereference unchecked.
    QLabel *label(const QString &name) const { return m_page->window()->findChild<QLabel *>(name); }
    QStringList doneEntries() const;
    QString input(const QString &name) const { return m_inputs.filePath(name); }
    // Appends paths under m_inputs to m_host.files in the given order; the files themselves are
    // not created here.
    void listInputs(const QStringList &names);
    // Runs Start with the scenario driving the test while the run goes on.
    void runWith(Scenario &scenario);
    // Presses Start and waits until the run is over.
    void runToEnd();
    QStringList traceValues() const;
    void makePage();

    // Renewed per test, so the DEBUG trail that traceValues() reads holds only the current test's
    // steps.
    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<ScriptedEncoder> m_encoder;
    // Made once for the object; init() empties and remakes it each time.
    QTemporaryDir m_inputs;
    ScriptedDialogs m_dialogs;
    RecordingDesktop m_desktop;
    Platform::Services m_services;
    std::unique_ptr<Settings> m_settings;
    TestHost m_host;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<ConvertPage> m_page;
};

void TestConvertPage::init()
{
    m_config = std::make_unique<QTemporaryDir>();
    m_encoder = std::make_unique<ScriptedEncoder>(); // an encoder of an earlier test left running writes nothing now
    // Each test starts without the outputs that earlier ones left beside the inputs.
    QVERIFY(QDir(m_inputs.path()).removeRecursively() && QDir().mkpath(m_inputs.path()));
    m_dialogs = ScriptedDialogs();
    // Resets recorded opens and the success flag that tests change.
    m_desktop = RecordingDesktop();
    m_host = TestHost();
    m_services = Platform::Services();
    m_services.dialogs = &m_dialogs;
    m_services.desktop = &m_desktop;
    // The page launches mp3enc from the application directory, so pointing it at the scripted
    // encoder's directory makes each launch run the script.
    m_services.applicationDirectory = m_encoder->applicationDirectory();
    m_settings = std::make_unique<Settings>(m_config->path());
    m_services.settings = m_settings.get();
    makePage();
}

void TestConvertPage::makePage()
{
    // The session keeps the services it was made with.
    m_page.reset();
    m_session = std::make_unique<Session>(m_services);
    m_page = std::make_unique<ConvertPage>(*m_session);
    // The host follows the new session; files and options set on m_host reach the run through it.
    m_host.attach(*m_session);
    m_page->installProgressHook();
    // Shown so the visibility waits, the done table's column sizes and mouse clicks on its
    // viewport work.
    m_page->show();
}

void TestConvertPage::cleanup()
{
    // Page before session, as in makePage(); the encoder goes only after both.
    m_page.reset();
    m_session.reset();
    m_encoder.reset(); // its directory goes: every scripted encoder still waiting gives up
    QCOMPARE(m_dialogs.unansweredMessages, 0);
}

QStringList TestConvertPage::doneEntries() const
{
    return DoneLines(m_page->doneList());
}

void TestConvertPage::listInputs(const QStringList &names)
{
    for (const QString &name : names)
        m_host.files.append(input(name));
}

void TestConvertPage::runWith(Scenario &scenario)
{
    // If the scenario stalls, its rescue opens both gates the scripts wait on, go and late, so no
    // scripted encoder is left waiting, then presses Cancel.
    scenario.rescue = [this] {
        for (const QString &name : {u"go"_s, u"late"_s})
            m_encoder->release(name);
        m_page->CmdCancel_Click();
    };
    m_page->CmdStart_Click();
    // 40 s for the run to reach Idle; a failing wait stops the test before the scenario checks.
    QTRY_VERIFY_WITH_TIMEOUT(m_page->run().phase() == BatchRun::Phase::Idle, 40000);
    QVERIFY2(!scenario.timedOut(), "the run did not go as the scenario expected");
    // The scenario must also report itself finished, not only free of a timeout.
    QVERIFY(scenario.finished());
}

void TestConvertPage::runToEnd()
{
    // No scenario and no rescue: fit only for scripts that end by themselves within 30 s.
    m_page->CmdStart_Click();
    QTRY_VERIFY_WITH_TIMEOUT(m_page->run().phase() == BatchRun::Phase::Idle, 30000);
}

QStringList TestConvertPage::traceValues() const
{
    const SettingsStore store(u"Corvalen"_s, m_config->path());
    QStringList values;
    // Reads keys from 1 upwards until the first one missing, so values come back in trace order
    // and a gap ends the list.
    for (int i = 1; store.contains(u"DEBUG"_s, RunTrace::KeyOf(i)); ++i)
        values.append(store.read(u"DEBUG"_s, RunTrace::KeyOf(i)));
    return values;
}

void TestConvertPage::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("place");
    // Each row: object name, expected text and place in twips.
    QTest::newRow("Frame2") << u"Frame2"_s << QString() << TwipsRect(270, 360, 5325, 1425);
    QTest::newRow("LblOnePrgLabel") << u"LblOnePrgLabel"_s << u"Encoding ..."_s << TwipsRect(180, 150, 4920, 180);
    QTest::newRow("Frame8") << u"Frame8"_s << QString() << TwipsRect(210, 360, 4935, 315);
    QTest::newRow("ShpPrgBarOne") << u"ShpPrgBarOne"_s << QString() << TwipsRect(60, 150, 15, 135);
    QTest::newRow("LblPrgBarOne") << u"LblPrgBarOne"_s << u"0%"_s << TwipsRect(0, 90, 4905, 210);
    QTest::newRow("Label4") << u"Label4"_s << u"Overall Progress"_s << TwipsRect(210, 720, 4905, 225);
    QTest::newRow("Frame3") << u"Frame3"_s << QString() << TwipsRect(210, 930, 4915, 315);
    QTest::newRow("ShpPrgBarAll") << u"ShpPrgBarAll"_s << QString() << TwipsRect(60, 150, 15, 135);
    QTest::newRow("LblPrgBarAll") << u"LblPrgBarAll"_s << u"0%"_s << TwipsRect(0, 90, 4905, 210);
    // The caption keeps its trailing CR LF.
    QTest::newRow("Label7") << u"Label7"_s << u"Files Completed\r\n"_s << TwipsRect(330, 1950, 5565, 315);
    QTest::newRow("LstDone") << u"LstDone"_s << QString() << TwipsRect(270, 2190, 4245, 1680);
    QTest::newRow("CmdStart") << u"CmdStart"_s << u"S&tart"_s << TwipsRect(4620, 2550, 1035, 465);
    QTest::newRow("CmdCancel") << u"CmdCancel"_s << u"&Cancel"_s << TwipsRect(4620, 3120, 1035, 465);
    QTest::newRow("LblRunSummary") << u"LblRunSummary"_s << QString() << TwipsRect(270, 3900, 5325, 225);
}

void TestConvertPage::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, place);
    QWidget *control = m_page->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), place);
    const QVariant text = control->property("text");
    // Frames and bars have no text property, so only widgets that have one compare their caption.
    if (text.isValid())
        QCOMPARE(text.toString(), caption);
    if (auto *bar = qobject_cast<ProgressShape *>(control)) {
        // Each bar holds 4800, its full width in twips, in its tag and starts 15 twips wide; 4800
        // is also the width at 100% in the tests below.
        QCOMPARE(bar->tag(), u"4800"_s);
        QCOMPARE(bar->widthTwips(), 15.0f);
    }
}

void TestConvertPage::reportsMoveTheFileBar()
{
    listInputs({u"a.wav"_s});
    // Two progress reports, a mark, a wait on the go gate, then the -1 end report.
    m_encoder->setBehaviour(u"report 56 0\nreport 57 0\nmark reported\nwaitfor go\nreport -1 0\n"_s);
    Scenario scenario;
    scenario.when([&] { return label(u"LblPrgBarOne"_s)->text() == u"57%"_s; },
                  [&] {
                      // 57% of 4800 twips is 2736.
                      QCOMPARE(m_page->fileBar()->widthTwips(), 2736.0f);
                      QVERIFY(m_page->runFlags().EncoderBusy);
                      QVERIFY(!m_page->startButton()->isEnabled());
                      // Only now may the script send its end report.
                      m_encoder->release(u"go"_s);
                  });
    runWith(scenario);

    QCOMPARE(doneEntries(), QStringList{input(u"a.mp3"_s)});
    // The end report fills the bar.
    QCOMPARE(m_page->fileBar()->widthTwips(), 4800.0f);
    QCOMPARE(label(u"LblPrgBarOne"_s)->text(), u"100%"_s);
    QVERIFY(!m_page->runFlags().EncoderBusy);
    QVERIFY(m_page->startButton()->isEnabled());
    // Start disabled the page buttons once and the end of the run enabled them once.
    QCOMPARE(m_host.pageButtonStates, (QList<bool>{false, true}));
}

void TestConvertPage::failureReportEndsTheFile_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<float>("width");
    QTest::addColumn<QString>("percent");
    // 30% of 4800 twips is 1440, and the label stays at 30%.
    QTest::newRow("(30, 7)") << u"report 30 7"_s << 1440.0f << u"30%"_s;
    // After 40%, a -1 report fills the bar even with a non-zero second number.
    QTest::newRow("(-1, 3) after progress") << u"report 40 0\nreport -1 3"_s << 4800.0f << u"100%"_s;
}

void TestConvertPage::failureReportEndsTheFile()
{
    QFETCH(QString, failure);
    QFETCH(float, width);
    QFETCH(QString, percent);
    listInputs({u"a.wav"_s, u"b.wav"_s});
    // a.wav writes its reason to stderr, then the row's reports, and exits 1; every other file
    // waits for go, then ends.
    m_encoder->setBehaviour(u"case $name in\n"
                            "a.wav) echo \"mp3enc: $in: not a sound file\" >&2\n"_s +
                            failure + u"\nexit 1;;\n*) waitfor go; report -1 0;;\nesac\n"_s);
    Scenario scenario;
    // When a's row appears, b is already running and held at the go gate.
    scenario.when([&] { return RowCount(m_page->doneList()) == 1; },
                  [&] {
                      // The next file runs; its bar keeps the failed file's last state until it reports.
                      QCOMPARE(m_page->fileBar()->widthTwips(), width);
                      QCOMPARE(label(u"LblPrgBarOne"_s)->text(), percent);
                      m_encoder->release(u"go"_s);
                  });
    runWith(scenario);

    QCOMPARE(doneEntries(), (QStringList{u"Error:"_s + input(u"a.wav"_s), input(u"b.mp3"_s)}));
    // The reason is the stderr line, where $in expanded to the full input path.
    QCOMPARE(DoneReasonAt(m_page->doneList(), 0), u"mp3enc: "_s + input(u"a.wav"_s) + u": not a sound file"_s);
    // a's failure did not stop the run: b was launched after it.
    QCOMPARE(m_encoder->calls(), (QStringList{u"a.wav"_s, u"b.wav"_s}));
}

void TestConvertPage::deadEncoderIsAFailure_data()
{
    QTest::addColumn<QString>("death");
    QTest::addColumn<QString>("toolTip");
    // Killed after its own stderr text: that text becomes the reason.
    QTest::newRow("killed") << u"report 20 0\necho 'mp3enc: out of luck' >&2\nkill -KILL $$"_s
                            << u"mp3enc: out of luck"_s;
    // A progress report and exit 0, but no end report.
    QTest::newRow("ends without a word") << u"report 20 0\nexit 0"_s
                                         << u"mp3enc stopped without saying why (status 1)."_s;
    // "fifty percent" on descriptor 3 does not parse as a report.
    QTest::newRow("line that is no report")
        << u"echo 'fifty percent' >&3\nsleep 0.1\nreport -1 0"_s << u"mp3enc stopped without saying why (status 1)."_s;
    // Descriptor 3 is closed while the process goes on waiting for go; the closed channel alone
    // fails the file.
    QTest::newRow("closes its channel and lives on")
        << u"exec 3>&-\nwaitfor go"_s << u"mp3enc stopped without saying why (status 1)."_s;
    // 100000 bytes of '7' on descriptor 3, with no newline.
    QTest::newRow("a line of 100 kB without end")
        << u"report 20 0\nhead -c 100000 /dev/zero | tr '\\0' 7 >&3\nwaitfor go"_s
        << u"mp3enc stopped without saying why (status 1)."_s;
    // Both reports arrive in one printf write, then exit 5; the reason names status 5.
    QTest::newRow("failure and end report in one write, exit 5")
        << u"printf '40 5\\n-1 0\\n' >&3\nexit 5"_s << u"mp3enc stopped without saying why (status 5)."_s;
    // An end report followed by exit 3: the end report alone does not make a conversion.
    QTest::newRow("end report, exit status 3")
        << u"report -1 0\nexit 3"_s << u"mp3enc ended with exit status 3 without saying why."_s;
    // A background child keeps descriptor 3 open after the encoder exits.
    QTest::newRow("exits while a child keeps its channel")
        << u"waitfor go &\nreport 20 0\nexit 0"_s << u"mp3enc stopped without saying why (status 1)."_s;
}

void TestConvertPage::deadEncoderIsAFailure()
{
    QFETCH(QString, death);
    QFETCH(QString, toolTip);
    listInputs({u"a.wav"_s, u"b.wav"_s});
    // Only a.wav gets the row's behaviour; b.wav ends at once, showing the run goes on after it.
    m_encoder->setBehaviour(u"case $name in\na.wav)\n"_s + death + u";;\n*) report -1 0;;\nesac\n"_s);
    Scenario scenario;
    runWith(scenario);

    QCOMPARE(doneEntries(), (QStringList{u"Error:"_s + input(u"a.wav"_s), input(u"b.mp3"_s)}));
    QCOMPARE(DoneReasonAt(m_page->doneList(), 0), toolTip);
    QVERIFY(m_page->startButton()->isEnabled());
    // Opens the go gate for any process of the row still waiting, such as the one with a closed
    // channel or a background child.
    m_encoder->release(u"go"_s);
}

void TestConvertPage::endNeedsExitStatusZero_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<bool>("converted");
    // A child keeps the report descriptor open: the encoder's own exit ends the wait all the same.
    QTest::newRow("end report, exit 0") << u"waitfor go &\nreport -1 0\nexit 0"_s << true;
    QTest::newRow("end report, exit 1") << u"waitfor go &\nreport -1 0\nexit 1"_s << false;
    QTest::newRow("end report, killed") << u"waitfor go &\nreport -1 0\nkill -KILL $$"_s << false;
    // Success said, but nothing written: not converted.
    QTest::newRow("end report, exit 0, no output") << u"echo '-1 0' >&3\nexit 0"_s << false;
}

void TestConvertPage::endNeedsExitStatusZero()
{
    QFETCH(QString, behaviour);
    QFETCH(bool, converted);
    listInputs({u"a.wav"_s});
    m_encoder->setBehaviour(behaviour);
    Scenario scenario;
    runWith(scenario);
    // Converted only for exit status 0 with an output; every other row lists a.wav as an error.
    QCOMPARE(doneEntries(), QStringList{converted ? input(u"a.mp3"_s) : u"Error:"_s + input(u"a.wav"_s)});
    QVERIFY(!m_page->runFlags().EncoderBusy);
    // Lets the background child of the first three rows end.
    m_encoder->release(u"go"_s);
}

void TestConvertPage::errorReasonKeepsOnlyAFewKilobytes()
{
    // A 10 MB line on stderr: the tool tip keeps its start, a few kilobytes.
    listInputs({u"a.wav"_s});
    // 10,000,000 bytes of 'x' after "mp3enc: " on stderr, then a failure report and exit 2.
    m_encoder->setBehaviour(u"{ printf 'mp3enc: '; head -c 10000000 /dev/zero | tr '\\0' x; echo; } >&2\n"
                            "report 5 2\nexit 2\n"_s);
    Scenario scenario;
    runWith(scenario);
    QCOMPARE(doneEntries(), QStringList{u"Error:"_s + input(u"a.wav"_s)});
    const QString reason = DoneReasonAt(m_page->doneList(), 0);
    QVERIFY(reason.startsWith(u"mp3enc: xxxx"_s));
    // At most 4200 characters of the reason are kept, though it starts the same.
    QVERIFY2(reason.size() <= 4200, qPrintable(QString::number(reason.size())));
}

void TestConvertPage::barStaysWithinFull()
{
    listInputs({u"a.wav"_s});
    // 2147483647 is the largest 32-bit int; -7 is below zero yet not the -1 end report.
    m_encoder->setBehaviour(u"report 2147483647 0\nmark big\nwaitfor go\nreport -7 0\nmark small\nwaitfor go2\n"
                            "report -1 0\n"_s);
    Scenario scenario;
    scenario
        .when([&] { return m_encoder->marked(u"big"_s) && label(u"LblPrgBarOne"_s)->text() == u"100%"_s; },
              [&] {
                  // 2147483647 shows as 100% and a full bar.
                  QCOMPARE(m_page->fileBar()->widthTwips(), 4800.0f);
                  m_encoder->release(u"go"_s);
              })
        .when([&] { return m_encoder->marked(u"small"_s) && label(u"LblPrgBarOne"_s)->text() == u"0%"_s; },
              [&] {
                  // -7 shows as 0% with width 0, and the file goes on to its end report.
                  QCOMPARE(m_page->fileBar()->widthTwips(), 0.0f);
                  m_encoder->release(u"go2"_s);
              });
    runWith(scenario);
    QCOMPARE(doneEntries(), QStringList{input(u"a.mp3"_s)});
}

void TestConvertPage::reportFloodLetsCancelThrough()
{
    // An encoder that floods its channel: the window goes on, and Cancel, pressed as a person does, ends
    // the run. The flood stops when the page goes and its channel closes.
    listInputs({u"a.wav"_s, u"b.wav"_s});
    // yes repeats "50 0" on descriptor 3 without an end.
    m_encoder->setBehaviour(u"yes '50 0' >&3\n"_s);
    Scenario scenario;
    scenario.when([&] { return label(u"LblPrgBarOne"_s)->text() == u"50%"_s; },
                  [&] { QTest::mouseClick(m_page->cancelButton(), Qt::LeftButton); });
    runWith(scenario);
    // No row, a's encoder still busy, and b never launched: Cancel stopped the run while a's
    // encoder went on.
    QVERIFY(doneEntries().isEmpty());
    QVERIFY(m_page->runFlags().EncoderBusy);
    QCOMPARE(m_encoder->calls(), QStringList{u"a.wav"_s});
}

void TestConvertPage::silentEncoderWaitsUntilCancel()
{
    listInputs({u"a.wav"_s, u"b.wav"_s});
    m_encoder->setBehaviour(u"mark started\nwaitfor go\nreport 50 0\nreport -1 0\n"_s);
    Scenario scenario;
    scenario.when([&] { return m_encoder->marked(u"started"_s); },
                  [&] { QTest::mouseClick(m_page->cancelButton(), Qt::LeftButton); });
    runWith(scenario);

    // The run is over; the encoder is not: it keeps the busy flag until its end report.
    QVERIFY(doneEntries().isEmpty());
    QVERIFY(m_page->startButton()->isEnabled());
    QCOMPARE(m_host.pageButtonStates, (QList<bool>{false, true}));
    // The run cleared both Cancel flags when it ended; only the busy flag stays.
    QVERIFY(!m_page->runFlags().CancelRequested);
    QVERIFY(!m_page->runFlags().AbortRequested);
    QVERIFY(m_page->runFlags().EncoderBusy);
    QCOMPARE(m_encoder->calls(), QStringList{u"a.wav"_s});

    // Start is refused while it works: the done list is cleared, nothing starts.
    m_session->doneList().append(DoneEntry::converted(u"/in/old.wav"_s, u"old entry"_s));
    m_page->CmdStart_Click();
    QVERIFY(doneEntries().isEmpty());
    QCOMPARE(m_encoder->calls(), QStringList{u"a.wav"_s});
    // No new toggle: the refused Start did not disable the page buttons.
    QCOMPARE(m_host.pageButtonStates.size(), 2);

    // Its reports still reach the bar, and its end lets the next Start through.
    m_encoder->release(u"go"_s);
    // a's end report, sent after the run, still clears the busy flag and fills the bar.
    QTRY_VERIFY(!m_page->runFlags().EncoderBusy);
    QCOMPARE(label(u"LblPrgBarOne"_s)->text(), u"100%"_s);
    m_encoder->setBehaviour(u"report -1 0\n"_s);
    m_host.overwrite = true; // a.mp3 is there from the first run
    runToEnd();
    QCOMPARE(doneEntries(), (QStringList{input(u"a.mp3"_s), input(u"b.mp3"_s)}));
}

void TestConvertPage::lateReportFromOlderEncoderIsIgnored()
{
    // A child of a's encoder keeps its report descriptor and fails late, while b converts: only b's own
    // reports end b's wait.
    listInputs({u"a.wav"_s, u"b.wav"_s});
    // a.wav's background subshell ignores SIGPIPE, waits for late, then sends an end report, a
    // 99/5 report and the mark lateSent; a's own encoder ends at once.
    m_encoder->setBehaviour(u"case $name in\n"
                            "a.wav) (trap '' PIPE; waitfor late; report -1 0; report 99 5; mark lateSent) &\n"
                            "  report -1 0;;\n"
                            "*) mark bStarted; waitfor go; report 50 0; report -1 0;;\nesac\n"_s);
    Scenario scenario;
    // Once b has started, a's child is let go, so its reports arrive while b is the file being
    // waited for.
    scenario.when([&] { return m_encoder->marked(u"bStarted"_s); }, [&] { m_encoder->release(u"late"_s); })
        .when([&] { return m_encoder->marked(u"lateSent"_s); },
              [&] {
                  // b still busy and a's row unchanged: the late reports ended nothing.
                  QVERIFY(m_page->runFlags().EncoderBusy);
                  QCOMPARE(doneEntries(), QStringList{input(u"a.mp3"_s)});
                  m_encoder->release(u"go"_s);
              });
    runWith(scenario);
    QCOMPARE(doneEntries(), (QStringList{input(u"a.mp3"_s), input(u"b.mp3"_s)}));
}

void TestConvertPage::secondCancel_data()
{
    QTest::addColumn<QList<Platform::Answer>>("answers");
    QTest::addColumn<bool>("abort");
    // Yes to the first question, then Yes to "Are you sure?": the abort is recorded.
    QTest::newRow("yes, yes") << QList<Platform::Answer>{Platform::Answer::Yes, Platform::Answer::Yes} << true;
    QTest::newRow("yes, no") << QList<Platform::Answer>{Platform::Answer::Yes, Platform::Answer::No} << false;
    // No to the first question, so the second is never asked.
    QTest::newRow("no") << QList<Platform::Answer>{Platform::Answer::No} << false;
}

void TestConvertPage::secondCancel()
{
    QFETCH(QList<Platform::Answer>, answers);
    QFETCH(bool, abort);
    listInputs({u"a.wav"_s, u"b.wav"_s});
    m_encoder->setBehaviour(u"mark started\nwaitfor go\nreport -1 0\n"_s);
    // Answers are taken in order, one per question.
    for (const Platform::Answer answer : answers)
        m_dialogs.answers.enqueue(answer);
    Scenario scenario;
    scenario.when([&] { return m_encoder->marked(u"started"_s); },
                  [&] {
                      // A quick double click: both presses in one pass, before the run looks again.
                      m_page->CmdCancel_Click();
                      QVERIFY(m_page->runFlags().CancelRequested);
                      // The second press comes before the run has looked at the first.
                      m_page->CmdCancel_Click();
                  });
    runWith(scenario);
    // The run obeyed the first Cancel only after both questions were answered.
    QCOMPARE(m_page->runFlags().AbortRequested, abort);

    // One question per queued answer.
    QCOMPARE(m_dialogs.messages.size(), answers.size());
    QCOMPARE(m_dialogs.messages[0].title, u"NOTE:"_s);
    QCOMPARE(m_dialogs.messages[0].text,
             u"Waiting for safe exiting of converting processs...\r\nClick [yes] if you want to immediate break"_s);
    QCOMPARE(m_dialogs.messages[0].style, Platform::Buttons::YesNo | Platform::Icon::Information);
    if (answers.size() > 1) {
        QCOMPARE(m_dialogs.messages[1].title, u"Are you sure?"_s);
        QCOMPARE(m_dialogs.messages[1].text, u"current file of convert WILL BE BAD!"_s);
        QCOMPARE(m_dialogs.messages[1].style, Platform::Buttons::YesNo | Platform::Icon::Exclamation);
    }
    // Either way the run ended as after one Cancel; the abort stays recorded until the next Start.
    QVERIFY(doneEntries().isEmpty());
    QVERIFY(m_page->startButton()->isEnabled());
    QVERIFY(!m_page->runFlags().CancelRequested);
    QCOMPARE(m_page->runFlags().AbortRequested, abort);
    QCOMPARE(m_encoder->calls(), QStringList{u"a.wav"_s});
    // The last trace value records the three flags; only WS follows the answer to the second
    // question.
    QCOMPARE(traceValues().last(), u"CS_C:MSG$WC:True WS:%1 WM:True"_s.arg(abort ? u"True"_s : u"False"_s));
}

void TestConvertPage::cancelWithoutRunDoesNothing()
{
    // Two presses without a run: no question and no flag set.
    m_page->CmdCancel_Click();
    m_page->CmdCancel_Click();
    QVERIFY(m_dialogs.messages.isEmpty());
    QVERIFY(!m_page->runFlags().CancelRequested);
}

void TestConvertPage::failedLaunch()
{
    QTemporaryDir empty; // an application directory without mp3enc
    m_services.applicationDirectory = empty.path();
    // makePage() again, since the session keeps the services it was made with and the new
    // application directory must reach the launch.
    makePage();
    listInputs({u"a.wav"_s, u"b.wav"_s});
    // Ok for the one error box.
    m_dialogs.answers.enqueue(Platform::Answer::Ok);
    runToEnd();

    // One box although two files could not start.
    QCOMPARE(m_dialogs.messages.size(), 1);
    QCOMPARE(m_dialogs.messages[0].title, u"Exec Err:"_s);
    // The box names the program it could not start; every file that did not start says so in the done list.
    const QString program = QDir(empty.path()).filePath(u"mp3enc"_s);
    QCOMPARE(m_dialogs.messages[0].text,
             u"Return Error Number:2\r\nValues: -b  128 -m j --nwh 3\r\nProgram:"_s + program);
    QCOMPARE(m_dialogs.messages[0].style, Platform::Icon::Critical | Platform::Buttons::Ok);
    QCOMPARE(doneEntries(), (QStringList{u"Error:"_s + input(u"a.wav"_s), u"Error:"_s + input(u"b.wav"_s)}));
    // b's row has the same reason, naming the program and error 2.
    QCOMPARE(DoneReasonAt(m_page->doneList(), 1), u"Not converted: %1 could not be started (error 2)."_s.arg(program));
    QVERIFY(!m_page->runFlags().EncoderBusy);
    QVERIFY(m_page->startButton()->isEnabled());
    const QStringList trace = traceValues();
    // The run still ends with END$OK after the failed launch.
    QCOMPARE(trace.mid(trace.size() - 2), (QStringList{u"CS_C:SE$2"_s, u"CS_C:END$OK"_s}));
}

void TestConvertPage::overwriteQuestion_data()
{
    QTest::addColumn<QList<Platform::Answer>>("answers");
    QTest::addColumn<QStringList>("done");
    QTest::addColumn<QStringList>("converted");
    // Yes for a, Yes for b.
    QTest::newRow("yes") << QList<Platform::Answer>{Platform::Answer::Yes, Platform::Answer::Yes}
                         << QStringList{u"a.mp3"_s, u"b.mp3"_s} << QStringList{u"a.wav"_s, u"b.wav"_s};
    // No keeps a's old output and skips a; Yes converts b.
    QTest::newRow("no") << QList<Platform::Answer>{Platform::Answer::No, Platform::Answer::Yes}
                        << QStringList{u"Skip:a.wav"_s, u"b.mp3"_s} << QStringList{u"b.wav"_s};
    // Cancel at the first question ends the run: no rows, no launch.
    QTest::newRow("cancel") << QList<Platform::Answer>{Platform::Answer::Cancel} << QStringList() << QStringList();
    QTest::newRow("yes to all") << QList<Platform::Answer>{Platform::Answer::YesToAll}
                                << QStringList{u"a.mp3"_s, u"b.mp3"_s} << QStringList{u"a.wav"_s, u"b.wav"_s};
    // No to All: one question skips both files.
    QTest::newRow("no to all") << QList<Platform::Answer>{Platform::Answer::NoToAll}
                               << QStringList{u"Skip:a.wav"_s, u"Skip:b.wav"_s} << QStringList();
    // Yes to All after a No covers b, the only file left.
    QTest::newRow("no, then yes to all") << QList<Platform::Answer>{Platform::Answer::No, Platform::Answer::YesToAll}
                                         << QStringList{u"Skip:a.wav"_s, u"b.mp3"_s} << QStringList{u"b.wav"_s};
}

void TestConvertPage::overwriteQuestion()
{
    QFETCH(QList<Platform::Answer>, answers);
    QFETCH(QStringList, done);
    QFETCH(QStringList, converted);
    QTemporaryDir out;
    m_host.outputDirectory = out.path();
    listInputs({u"a.wav"_s, u"b.wav"_s});
    // Both outputs exist with "old" in them, so every file meets the question.
    for (const QString &name : {u"a.mp3"_s, u"b.mp3"_s}) {
        QFile existing(out.filePath(name));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("old");
    }
    for (const Platform::Answer answer : answers)
        m_dialogs.answers.enqueue(answer);
    runToEnd();

    QStringList expected;
    for (const QString &entry : done)
        expected.append(entry.startsWith(u"Skip:"_s) ? u"Skip:"_s + input(entry.mid(5)) : out.filePath(entry));
    QCOMPARE(doneEntries(), expected);
    QCOMPARE(m_encoder->calls(), converted);
    // Yes to All and No to All answer for the rest, so those rows ask only once.
    QCOMPARE(m_dialogs.messages.size(), answers.size());
    QCOMPARE(m_dialogs.messages[0].text,
             u"output file("_s + out.filePath(u"a.mp3"_s) + u") already exists, \r\ndo you wish to overwrite it?"_s);
    QCOMPARE(m_dialogs.messages[0].title, QString()); // the application's title
    // Yes, Yes to All, No, No to All and Cancel buttons, with a question icon.
    QCOMPARE(m_dialogs.messages[0].style, Platform::Buttons::YesAllNoAllCancel | Platform::Icon::Question);
    QVERIFY(m_page->startButton()->isEnabled());
    // Every answer, Cancel included, ends the run with END$OK.
    QCOMPARE(traceValues().last(), u"CS_C:END$OK"_s);
    // A declined file keeps what it had.
    QFile kept(out.filePath(u"a.mp3"_s));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // Only when a was declined or the run cancelled must its old content remain.
    if (!converted.contains(u"a.wav"_s))
        QCOMPARE(kept.readAll(), QByteArray("old"));

    // With "Overwrite files." ticked nobody is asked.
    m_dialogs.messages.clear();
    m_host.overwrite = true;
    runToEnd();
    QVERIFY(m_dialogs.messages.isEmpty());
    QCOMPARE(doneEntries().size(), 2);
}

void TestConvertPage::answerForAllHoldsForOneRun()
{
    QTemporaryDir out;
    m_host.outputDirectory = out.path();
    listInputs({u"a.wav"_s, u"b.wav"_s, u"c.wav"_s});
    for (const QString &name : {u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s}) {
        // Empty outputs, enough to raise the question for every file.
        QFile existing(out.filePath(name));
        QVERIFY(existing.open(QIODevice::WriteOnly));
    }
    // No to All: one question, every existing output skipped, nothing converted.
    m_dialogs.answers.enqueue(Platform::Answer::NoToAll);
    runToEnd();
    QCOMPARE(m_dialogs.messages.size(), 1);
    QCOMPARE(doneEntries(), (QStringList{u"Skip:"_s + input(u"a.wav"_s), u"Skip:"_s + input(u"b.wav"_s),
                                         u"Skip:"_s + input(u"c.wav"_s)}));
    QVERIFY(m_encoder->calls().isEmpty());
    // No DIR$9 step was recorded when nothing was converted.
    QVERIFY(!traceValues().contains(u"CS_C:DIR$9"_s));

    // A fresh Start asks again, file by file; Yes to All then answers for the rest, in the trace as well.
    m_dialogs.messages.clear();
    m_dialogs.answers.enqueue(Platform::Answer::No);
    m_dialogs.answers.enqueue(Platform::Answer::YesToAll);
    runToEnd();
    QCOMPARE(m_dialogs.messages.size(), 2);
    // a, answered No, is skipped; b, answered Yes to All, and c, covered by it, are converted.
    QCOMPARE(doneEntries(),
             (QStringList{u"Skip:"_s + input(u"a.wav"_s), out.filePath(u"b.mp3"_s), out.filePath(u"c.mp3"_s)}));
    QCOMPARE(m_encoder->calls(), (QStringList{u"b.wav"_s, u"c.wav"_s}));
    // One DIR$8 step for each of the two converted files.
    QCOMPARE(traceValues().count(u"CS_C:DIR$8"_s), 2);
}

void TestConvertPage::overallProgress_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QList<float>>("widths");
    // At the start of file k the overall bar shows k of (files - 1): three files give 0, 1/2 and
    // 2/2, so 00%, 50%, 100% and widths 0, 2400, 4800.
    QTest::newRow("three") << 3 << QStringList{u"00%"_s, u"50%"_s, u"100%"_s} << QList<float>{0, 2400, 4800};
    // 1/7 of 4800 twips is 685.7143, shown as 14%.
    QTest::newRow("eight: 14") << 8 << QStringList{u"00%"_s, u"14%"_s} << QList<float>{0, 685.7143f};
    // 1/8 is 12.5%, shown as 13%; 4800/8 is 600.
    QTest::newRow("nine: 13") << 9 << QStringList{u"00%"_s, u"13%"_s} << QList<float>{0, 600};
    // A single file shows 100% already at its own start.
    QTest::newRow("one") << 1 << QStringList{u"100%"_s} << QList<float>{4800};
}

void TestConvertPage::overallProgress()
{
    QFETCH(int, files);
    QFETCH(QStringList, labels);
    QFETCH(QList<float>, widths);
    for (int k = 0; k < files; ++k)
        listInputs({u"f%1.wav"_s.arg(k)});
    // Each file has its own gates, started-<name> and go-<name>, so the steps run one file at a
    // time.
    m_encoder->setBehaviour(u"mark \"started-$name\"\nwaitfor \"go-$name\"\nreport -1 0\n"_s);
    Scenario scenario;
    for (int k = 0; k < files; ++k) {
        const QString name = u"f%1.wav"_s.arg(k);
        scenario.when([this, name] { return m_encoder->marked(u"started-"_s + name); },
                      [this, name, k, &labels, &widths] {
                          // Only as many files as the row lists labels for are checked.
                          if (k < labels.size()) {
                              QCOMPARE(label(u"LblPrgBarAll"_s)->text(), labels[k]);
                              QCOMPARE(m_page->overallBar()->widthTwips(), widths[k]);
                          }
                          // The caption uses the name without ".wav", in the label and in its tool
                          // tip.
                          const QString caption = u"Encoding "_s + name.chopped(4) + u" ..."_s;
                          QCOMPARE(label(u"LblOnePrgLabel"_s)->text(), caption);
                          QCOMPARE(label(u"LblOnePrgLabel"_s)->toolTip(), caption);
                          m_encoder->release(u"go-"_s + name);
                      });
    }
    runWith(scenario);
    QCOMPARE(doneEntries().size(), files);
}

void TestConvertPage::timeLeftWhileTheRunGoes_data()
{
    QTest::addColumn<bool>("empty");
    QTest::newRow("WAV files") << false;
    QTest::newRow("empty files count too") << true;
}

void TestConvertPage::timeLeftWhileTheRunGoes()
{
    // a ends at once, b waits: the title of the overall bar tells the time left from what a took, and
    // is plain again when the run is over.
    QFETCH(bool, empty);
    for (const QString &name : {u"a.wav"_s, u"b.wav"_s}) {
        QFile file(input(name));
        // Either an empty file, made by opening it for writing, or a short sine WAV.
        QVERIFY(empty ? file.open(QIODevice::WriteOnly) : WriteSineWav(input(name), 1, 8000, 1));
    }
    listInputs({u"a.wav"_s, u"b.wav"_s});
    // a ends at once; b marks bStarted and waits for go.
    m_encoder->setBehaviour(u"case $name in b.wav) mark bStarted; waitfor go;; esac\nreport -1 0\n"_s);
    Scenario scenario;
    // The step waits for the title to change from its plain text.
    scenario.when([&] { return label(u"Label4"_s)->text() != u"Overall Progress"_s; },
                  [&] {
                      // The time left follows after an en dash.
                      QCOMPARE(label(u"Label4"_s)->text(), u"Overall Progress \u2013 less than a minute left"_s);
                      m_encoder->release(u"go"_s);
                  });
    runWith(scenario);
    // The title is plain again once the run is over.
    QCOMPARE(label(u"Label4"_s)->text(), u"Overall Progress"_s);
}

void TestConvertPage::emptyList_data()
{
    QTest::addColumn<Platform::Answer>("answer");
    QTest::addColumn<bool>("pickerAddsFile");
    QTest::addColumn<QStringList>("done");
    QTest::newRow("no") << Platform::Answer::No << false << QStringList();
    QTest::newRow("yes, nothing picked") << Platform::Answer::Yes << false << QStringList();
    QTest::newRow("yes, a file picked") << Platform::Answer::Yes << true << QStringList{u"a.mp3"_s};
}

void TestConvertPage::emptyList()
{
    QFETCH(Platform::Answer, answer);
    QFETCH(bool, pickerAddsFile);
    QFETCH(QStringList, done);
    m_dialogs.answers.enqueue(answer);
    // Browsing adds a.wav only in the row that picks a file.
    m_host.onBrowse = [&] {
        if (pickerAddsFile)
            listInputs({u"a.wav"_s});
    };
    // A row from the last run, to show that Start clears the done list.
    m_session->doneList().append(DoneEntry::converted(u"/in/last.wav"_s, u"from the last run"_s));
    runToEnd();

    QCOMPARE(m_dialogs.messages.size(), 1);
    QCOMPARE(m_dialogs.messages[0].text, u"Select files now?"_s);
    QCOMPARE(m_dialogs.messages[0].title, u"Error:files not found!"_s);
    QCOMPARE(m_dialogs.messages[0].style, Platform::Buttons::YesNo | Platform::Icon::Information);
    // Browse runs only after Yes.
    QCOMPARE(m_host.browseCalls, answer == Platform::Answer::Yes ? 1 : 0);
    QStringList expected;
    for (const QString &name : done)
        expected.append(input(name));
    QCOMPARE(doneEntries(), expected);
    // The buttons toggled once, whatever was answered.
    QCOMPARE(m_host.pageButtonStates, (QList<bool>{false, true}));
    QVERIFY(m_page->startButton()->isEnabled());
}

void TestConvertPage::secondStartWhileBusyIsRefused()
{
    // The quick Convert button during a file: the batch in progress goes on, its done list untouched.
    listInputs({u"a.wav"_s, u"b.wav"_s});
    m_encoder->setBehaviour(u"case $name in\nb.wav) mark bStarted; waitfor go;;\nesac\nreport -1 0\n"_s);
    Scenario scenario;
    scenario.when([&] { return m_encoder->marked(u"bStarted"_s); },
                  [&] {
                      QCOMPARE(doneEntries(), QStringList{input(u"a.mp3"_s)});
                      // Start during the run is refused and, unlike a Start after the run has
                      // ended, keeps the done list as it is.
                      m_page->CmdStart_Click();
                      QCOMPARE(doneEntries(), QStringList{input(u"a.mp3"_s)});
                      m_encoder->release(u"go"_s);
                  });
    runWith(scenario);
    QCOMPARE(doneEntries(), (QStringList{input(u"a.mp3"_s), input(u"b.mp3"_s)}));
    QCOMPARE(m_encoder->calls(), (QStringList{u"a.wav"_s, u"b.wav"_s}));
    QVERIFY(m_page->startButton()->isEnabled());
}

void TestConvertPage::startBetweenAFailureAndTheRunsTurnIsRefused()
{
    // A quick conversion handled right after a failure report, before the run has looked at it: the
    // encoder is no longer busy, but the run is in progress, so the Start is refused and the failed
    // file is still listed as failed.
    listInputs({u"a.wav"_s, u"b.wav"_s});
    m_encoder->setBehaviour(u"case $name in\na.wav) report 30 7; exit 7;;\n*) report -1 0;;\nesac\n"_s);
    bool started = false;
    // Queued, so the slot runs later from the event loop; by then the encoder is no longer busy
    // while a's row is not yet listed, and Start is pressed in that gap.
    connect(
        &m_page->run(), &BatchRun::fileProgressChanged, this,
        [&](qint32 percent) {
            // Only the first 30% report is acted on.
            if (percent != 30 || started)
                return;
            started = true;
            QVERIFY(!m_page->runFlags().EncoderBusy);
            QVERIFY(doneEntries().isEmpty());
            m_page->CmdStart_Click();
        },
        Qt::QueuedConnection);
    runToEnd();
    QVERIFY(started);
    QCOMPARE(doneEntries(), (QStringList{u"Error:"_s + input(u"a.wav"_s), input(u"b.mp3"_s)}));
    QCOMPARE(m_encoder->calls(), (QStringList{u"a.wav"_s, u"b.wav"_s}));
    // Still one disable and one enable: the refused Start toggled nothing.
    QCOMPARE(m_host.pageButtonStates, (QList<bool>{false, true}));
}

void TestConvertPage::argumentsAndWorkingDirectory()
{
    QTemporaryDir out;
    m_host.outputDirectory = out.path();      // without a trailing separator: one is added
    m_host.options.title = u"Süß & \"\"\""_s; // a tag text loses its quotes
    // The extraction runs for every file, MP3 inputs too; the typed title wins over the extracted one.
    m_host.tagBlock = u"T"_s;
    m_host.extractTags = true;
    listInputs({u"-x \"q\" ü.wav"_s, u"song.mp3"_s, u"Other.MP3"_s});
    m_encoder->setBehaviour(u"pwd > \"$dir/pwd\"\nreport -1 0\n"_s);
    runToEnd();

    const QList<QStringList> calls = m_encoder->argumentLists();
    QCOMPARE(calls.size(), 3);
    // The title arrives as "Süß & ", its quotes dropped and the trailing space kept; "--" comes
    // before the paths, so the input named "-x ..." is not read as an option.
    QCOMPARE(calls[0], (QStringList{u"-b"_s, u"128"_s, u"-m"_s, u"j"_s, u"--tt"_s, u"Süß & "_s, u"--nwh"_s, u"3"_s,
                                    u"--"_s, input(u"-x \"q\" ü.wav"_s), out.filePath(u"-x \"q\" ü.mp3"_s)}));
    // MP3 inputs get --decode and a .wav output, with no bitrate, mode or title options.
    QCOMPARE(calls[1], (QStringList{u"--decode"_s, u"--nwh"_s, u"3"_s, u"--"_s, input(u"song.mp3"_s),
                                    out.filePath(u"song.wav"_s)}));
    // An MP3 named in capitals is decoded too.
    QCOMPARE(calls[2], (QStringList{u"--decode"_s, u"--nwh"_s, u"3"_s, u"--"_s, input(u"Other.MP3"_s),
                                    out.filePath(u"Other.wav"_s)}));
    // Extraction ran once per file, with each base name as its sample.
    QCOMPARE(m_host.extractedSamples, (QStringList{u"-x \"q\" ü"_s, u"song"_s, u"Other"_s}));
    // The script wrote its working directory to pwd in $dir; read from the application directory,
    // it names that same directory.
    QFile pwd(QDir(m_encoder->applicationDirectory()).filePath(u"pwd"_s));
    QVERIFY(pwd.open(QIODevice::ReadOnly));
    QCOMPARE(QDir(QString::fromUtf8(pwd.readAll().trimmed())).canonicalPath(),
             QDir(m_encoder->applicationDirectory()).canonicalPath());
}

void TestConvertPage::relativeOutputDirectoryMeansTheWindowsFolder()
{
    // "out" is the window's out, not the encoder's: the question, the encoder and the entry agree.
    QTemporaryDir work;
    QVERIFY(QDir(work.path()).mkdir(u"out"_s));
    QFile existing(work.filePath(u"out/a.mp3"_s));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    const QString before = QDir::currentPath();
    // The test's working directory becomes work; it is set back after the run.
    QVERIFY(QDir::setCurrent(work.path()));
    // The resolved absolute directory, with its trailing slash, that every check below expects.
    const QString out = QDir::currentPath() + u"/out/"_s;
    m_host.outputDirectory = u"out"_s;
    listInputs({u"a.wav"_s});
    m_dialogs.answers.enqueue(Platform::Answer::Yes);
    runToEnd();
    QVERIFY(QDir::setCurrent(before));

    QCOMPARE(m_dialogs.messages.size(), 1);
    QVERIFY(m_dialogs.messages[0].text.startsWith(u"output file("_s + out + u"a.mp3)"_s));
    QCOMPARE(m_encoder->argumentLists().value(0).last(), out + u"a.mp3"_s);
    QCOMPARE(doneEntries(), QStringList{out + u"a.mp3"_s});
    // The second trace value records the resolved directory, not the relative "out".
    QCOMPARE(traceValues().at(1), u"CS_C:fpod$"_s + out);
}

void TestConvertPage::inputWithoutExtensionStaysInItsFolder()
{
    // /…/my.music/song goes to /…/my.music/song.mp3; my.mp3 beside the folder is none of its business.
    QVERIFY(QDir(m_inputs.path()).mkdir(u"my.music"_s));
    QFile unrelated(input(u"my.mp3"_s));
    QVERIFY(unrelated.open(QIODevice::WriteOnly));
    unrelated.close();
    m_host.overwrite = true;
    m_host.tagBlock = u"T"_s;
    m_host.extractTags = true;
    listInputs({u"my.music/song"_s});
    runToEnd();
    // The dot in "my.music" is not taken as an extension: ".mp3" is appended to "song".
    QCOMPARE(m_encoder->argumentLists().value(0).last(), input(u"my.music/song.mp3"_s));
    QCOMPARE(doneEntries(), QStringList{input(u"my.music/song.mp3"_s)});
    // The sample for extraction is "song", not "my".
    QCOMPARE(m_host.extractedSamples, QStringList{u"song"_s});
}

void TestConvertPage::doneListDoubleClick()
{
    // The outcome decides, never the words of a name: a converted "Trial and Error" or "Skip to My Lou" opens.
    QTreeView *done = m_page->doneList();
    // Names with "Error" and "Skip" in them, all converted.
    const QStringList opening{u"/out/a.mp3"_s, u"/out/Trial and Error.mp3"_s, u"/Music/Skipper/Skip to My Lou.mp3"_s};
    for (const QString &output : opening)
        m_session->doneList().append(DoneEntry::converted(u"/in/x.wav"_s, output));
    m_session->doneList().append(DoneEntry::skipped(u"/in/b.wav"_s, u"/out/b.mp3"_s));
    m_session->doneList().append(DoneEntry::failed(u"/in/d.wav"_s, u"mp3enc: not a sound file"_s, u"/out/d.mp3"_s));
    // A click, then a double click at the centre of the row.
    const auto doubleClick = [done](int row) {
        const QPoint at = done->visualRect(done->model()->index(row, 0)).center();
        QTest::mouseClick(done->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(done->viewport(), Qt::LeftButton, {}, at);
    };
    for (int row = 0; row < RowCount(done); ++row)
        doubleClick(row);
    QList<QUrl> opened;
    for (const QString &output : opening)
        opened.append(QUrl::fromLocalFile(output));
    // Only the three converted rows opened, in row order.
    QCOMPARE(m_desktop.opened, opened);

    // A refusal of the desktop is shown, and the program goes on.
    m_desktop.succeed = false;
    m_dialogs.answers.enqueue(Platform::Answer::Ok);
    doubleClick(0);
    QCOMPARE(m_dialogs.messages.size(), 1);
    QVERIFY(m_dialogs.messages[0].text.contains(u"/out/a.mp3"_s));
    QVERIFY(m_dialogs.messages[0].text.contains(u"17"_s));

    // Nothing selected: nothing happens.
    done->clearSelection();
    m_page->LstDone_DblClick();
    // The refused open was still recorded, making four; with nothing selected no fifth one comes.
    QCOMPARE(m_desktop.opened.size(), 4);
}

void TestConvertPage::doneTableColumns_data()
{
    QTest::addColumn<DoneEntry>("entry");
    QTest::addColumn<QStringList>("cells");     // File, Result, Reason/note
    QTest::addColumn<QString>("fileToolTip");   // the whole paths
    QTest::addColumn<QString>("line");          // the line the list always showed
    QTest::addColumn<QString>("reasonToolTip"); // and its tool tip

    QTest::newRow("converted") << DoneEntry::converted(u"/in/a.wav"_s, u"/out/a.mp3"_s)
                               << QStringList{u"a.mp3"_s, u"Converted"_s, QString()} << u"/out/a.mp3\nfrom /in/a.wav"_s
                               << u"/out/a.mp3"_s << QString();
    QTest::newRow("converted with a note")
        << DoneEntry::converted(u"/in/b.flac"_s, u"/out/b.mp3"_s, u"mp3enc: b.flac: input ends after 2.8 of 60 s"_s)
        << QStringList{u"b.mp3"_s, u"Converted"_s, u"mp3enc: b.flac: input ends after 2.8 of 60 s"_s}
        << u"/out/b.mp3\nfrom /in/b.flac"_s << u"/out/b.mp3"_s << u"mp3enc: b.flac: input ends after 2.8 of 60 s"_s;
    // A failure with an output names the output it would have written; its reason, over lines, reads as one.
    QTest::newRow("failed, with output") << DoneEntry::failed(u"/in/Trial and Error.wav"_s,
                                                              u"mp3enc: not a sound file\r\nat byte 0"_s,
                                                              u"/out/Trial and Error.mp3"_s)
                                         << QStringList{u"Trial and Error.mp3"_s, u"Failed"_s,
                                                        u"mp3enc: not a sound file at byte 0"_s}
                                         << u"/out/Trial and Error.mp3\nfrom /in/Trial and Error.wav"_s
                                         << u"Error:/in/Trial and Error.wav"_s
                                         << u"mp3enc: not a sound file\r\nat byte 0"_s;
    QTest::newRow("failed, no output") << DoneEntry::failed(u"/in/d.ogg"_s, u"could not be started"_s)
                                       << QStringList{u"d.ogg"_s, u"Failed"_s, u"could not be started"_s}
                                       << u"/in/d.ogg"_s << u"Error:/in/d.ogg"_s << u"could not be started"_s;
    // The reason of a skip shows in its column; the old line's tool tip stays empty, as it always was.
    QTest::newRow("skipped") << DoneEntry::skipped(u"/in/e.wav"_s, u"/out/e.mp3"_s, u"The output exists."_s)
                             << QStringList{u"e.mp3"_s, u"Skipped"_s, u"The output exists."_s}
                             << u"/out/e.mp3\nfrom /in/e.wav"_s << u"Skip:/in/e.wav"_s << QString();
    QTest::newRow("skipped, no output") << DoneEntry::skipped(u"/in/f.aiff"_s)
                                        << QStringList{u"f.aiff"_s, u"Skipped"_s, QString()} << u"/in/f.aiff"_s
                                        << u"Skip:/in/f.aiff"_s << QString();
}

void TestConvertPage::doneTableColumns()
{
    QFETCH(DoneEntry, entry);
    QFETCH(QStringList, cells);
    QFETCH(QString, fileToolTip);
    QFETCH(QString, line);
    QFETCH(QString, reasonToolTip);
    QTreeView *done = m_page->doneList();
    const QAbstractItemModel *model = done->model();
    QCOMPARE(model->columnCount(), 3);
    QStringList headers;
    for (int column = 0; column < 3; ++column)
        headers.append(model->headerData(column, Qt::Horizontal).toString());
    QCOMPARE(headers, (QStringList{u"File"_s, u"Result"_s, u"Reason/note"_s}));
    // Rows have no expand decoration.
    QVERIFY(!done->rootIsDecorated());

    // Each outcome has its own icon.
    m_session->doneList().append({DoneEntry::converted(u"/in/x.wav"_s, u"/out/x.mp3"_s),
                                  DoneEntry::failed(u"/in/y.wav"_s, u"no"_s), DoneEntry::skipped(u"/in/z.wav"_s)});
    QSet<qint64> icons;
    for (int row = 0; row < 3; ++row) {
        const QIcon icon = model->index(row, 1).data(Qt::DecorationRole).value<QIcon>();
        QVERIFY(!icon.isNull());
        // cacheKey tells the three icons apart.
        icons.insert(icon.cacheKey());
    }
    QCOMPARE(icons.size(), 3);

    m_session->doneList().append(entry);
    // Row 3, after the three rows added above.
    const int row = 3;
    QStringList shown;
    for (int column = 0; column < 3; ++column)
        shown.append(model->index(row, column).data().toString());
    QCOMPARE(shown, cells);
    QCOMPARE(model->index(row, 0).data(Qt::ToolTipRole).toString(), fileToolTip);
    // Column 2's tool tip is the reason as stored, line breaks included, while the cell shows it
    // on one line.
    QCOMPARE(model->index(row, 2).data(Qt::ToolTipRole).toString(), entry.reason);
    // DoneLines and DoneReasonAt read the old single line and its tool tip.
    QCOMPARE(DoneLines(done).value(row), line);
    QCOMPARE(DoneReasonAt(done, row), reasonToolTip);
    // Only the Result column carries an icon.
    QVERIFY(model->index(row, 0).data(Qt::DecorationRole).isNull());
}

void TestConvertPage::doneTableFitsItsPlace()
{
    // At the page's designed size all three columns show, the file name takes the room the others leave.
    QTreeView *done = m_page->doneList();
    m_session->doneList().append(
        DoneEntry::failed(u"/in/a.wav"_s, u"mp3enc: a long reason that goes on and on"_s, u"/out/a.mp3"_s));
    QTRY_VERIFY(done->isVisible());
    const QHeaderView *header = done->header();
    const int viewport = done->viewport()->width();
    // The file column stretches, takes at least a third of the viewport, and the three sections
    // fill the viewport exactly.
    QCOMPARE(header->sectionResizeMode(0), QHeaderView::Stretch);
    QVERIFY(header->sectionSize(0) >= viewport / 3);
    QVERIFY(header->sectionViewportPosition(2) < viewport);
    QVERIFY(header->sectionSize(1) >= done->fontMetrics().horizontalAdvance(u"Converted"_s));
    QCOMPARE(header->length(), viewport);
}

void TestConvertPage::doneMenu_data()
{
    QTest::addColumn<DoneEntry>("entry");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("path"); // what the menu opens, copies and shows the folder of

    QTest::newRow("converted") << DoneEntry::converted(u"/in/a.wav"_s, u"/out/Trial and Error #1.mp3"_s) << true
                               << u"/out/Trial and Error #1.mp3"_s;
    // Failed: Open disabled, but the folder and the copy use the output it would have written.
    QTest::newRow("failed with output") << DoneEntry::failed(u"/in/b.wav"_s, u"no"_s, u"/out/sub/b.mp3"_s) << false
                                        << u"/out/sub/b.mp3"_s;
    // Without an output, the input path stands in for everything but Open.
    QTest::newRow("failed without output")
        << DoneEntry::failed(u"/music/Skip to My Lou.wav"_s, u"no"_s) << false << u"/music/Skip to My Lou.wav"_s;
    QTest::newRow("skipped") << DoneEntry::skipped(u"/in/c.wav"_s, u"/out/c.mp3"_s) << false << u"/out/c.mp3"_s;
}

void TestConvertPage::doneMenu()
{
    QFETCH(DoneEntry, entry);
    QFETCH(bool, opens);
    QFETCH(QString, path);
    QTreeView *done = m_page->doneList();
    // Row 0 is filler; the entry under test sits in row 1.
    m_session->doneList().append({DoneEntry::converted(u"/in/first.wav"_s, u"/out/first.mp3"_s), entry});
    QTRY_VERIFY(done->isVisible());

    // Below the last row there is no menu.
    QVERIFY(!m_page->doneMenu(QPoint(5, done->viewport()->height() - 2)));

    // The menu is asked for at the centre of row 1's Reason/note cell.
    const auto menuOfRow = [&] { return m_page->doneMenu(done->visualRect(done->model()->index(1, 2)).center()); };
    const auto action = [](QMenu *menu, const QString &text) -> QAction * {
        for (QAction *a : menu->actions()) {
            if (a->text() == text)
                return a;
        }
        return nullptr;
    };
    QMenu *menu = menuOfRow();
    QVERIFY(menu);
    QCOMPARE(menu->objectName(), u"MnuDone"_s);
    QStringList texts;
    for (QAction *a : menu->actions())
        texts.append(a->text());
    QCOMPARE(texts, (QStringList{u"Open"_s, u"Open containing folder"_s, u"Copy path"_s}));
    QCOMPARE(action(menu, u"Open"_s)->isEnabled(), opens);
    // Asking for the menu makes its row current.
    QCOMPARE(done->currentIndex().row(), 1);

    if (opens) {
        action(menu, u"Open"_s)->trigger();
        QCOMPARE(m_desktop.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
        m_desktop.opened.clear();
    }
    action(menu, u"Open containing folder"_s)->trigger();
    // The folder opened is the absolute path of the entry's directory.
    QCOMPARE(m_desktop.opened, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(path).absolutePath())});

    // Cleared first, so the copied text is the one seen.
    QApplication::clipboard()->clear();
    action(menu, u"Copy path"_s)->trigger();
    QCOMPARE(QApplication::clipboard()->text(), path);
    // The menu is the caller's to delete.
    delete menu;

    // A desktop that opens no folders is told of, and the program goes on.
    m_desktop.succeed = false;
    m_dialogs.answers.enqueue(Platform::Answer::Ok);
    // A fresh menu, since the old one was deleted.
    menu = menuOfRow();
    QVERIFY(menu);
    action(menu, u"Open containing folder"_s)->trigger();
    QCOMPARE(m_dialogs.messages.size(), 1);
    QVERIFY(m_dialogs.messages[0].text.contains(QFileInfo(path).absolutePath()));
    delete menu;

    // A menu still open when a new run clears the list acts on its own entry, never on the new run's row.
    m_desktop = RecordingDesktop();
    menu = menuOfRow();
    QVERIFY(menu);
    // The list is replaced while the menu is still open.
    m_session->doneList().clear();
    m_session->doneList().append({DoneEntry::converted(u"/in/n0.wav"_s, u"/new/n0.mp3"_s),
                                  DoneEntry::converted(u"/in/n1.wav"_s, u"/new/n1.mp3"_s)});
    action(menu, u"Open"_s)->trigger();
    // Open now opens nothing, even for a converted entry; the folder and the copy still use the
    // entry the menu was made for.
    QVERIFY(m_desktop.opened.isEmpty());
    action(menu, u"Open containing folder"_s)->trigger();
    QCOMPARE(m_desktop.opened, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(path).absolutePath())});
    action(menu, u"Copy path"_s)->trigger();
    QCOMPARE(QApplication::clipboard()->text(), path);
    delete menu;
}

void TestConvertPage::runSummaryLine()
{
    // Empty before any run.
    QLabel *summary = m_page->runSummary();
    QCOMPARE(summary->objectName(), u"LblRunSummary"_s);
    QCOMPARE(summary->text(), QString());
    listInputs({u"a.wav"_s, u"b.wav"_s, u"c.wav"_s});
    m_encoder->setBehaviour(
        u"case $name in\nb.wav) echo \"mp3enc: $in: not a sound file\" >&2\nreport 30 7\nexit 1;;\n*) report -1 0;;\nesac\n"_s);
    runToEnd();
    QCOMPARE(doneEntries().size(), 3);
    // Minutes and two-digit seconds; this run takes under a minute.
    QVERIFY2(
        QRegularExpression(u"^2 converted, 1 failed, 0 skipped in 0:[0-5][0-9]$"_s).match(summary->text()).hasMatch(),
        qPrintable(summary->text()));
    QVERIFY(summary->isVisible());

    // A new run starts without the line of the last one (its outputs gone, no question is asked).
    for (const QString &name : {u"a.mp3"_s, u"c.mp3"_s})
        QVERIFY(QFile::remove(input(name)));
    QStringList atStart;
    // Records the summary text at the moment the run reports that it is running.
    connect(&m_page->run(), &BatchRun::runningChanged, summary, [&](bool running) {
        if (running)
            atStart.append(summary->text());
    });
    runToEnd();
    // The last run's line was cleared before running was signalled.
    QCOMPARE(atStart, QStringList{QString()});
    QVERIFY(summary->text().startsWith(u"2 converted, 1 failed, 0 skipped in "_s));
}

void TestConvertPage::traceOfOneFileRun()
{
    m_host.files = {input(u"a.wav"_s)};
    runToEnd();
    const QString app = m_encoder->applicationDirectory() + u'/';
    const QString stem = input(u"a"_s);
    // With no output directory, fpod records nothing and the output is the input's stem plus
    // ".mp3", beside it.
    QCOMPARE(traceValues(), (QStringList{
                                u"CS_C:pfn$"_s + app,
                                u"CS_C:fpod$"_s,
                                u"CS_C:for2lc$0"_s,
                                u"CS_C:pc$pa:0 i:0 e:0"_s,
                                u"CS_C:cFN$"_s + input(u"a.wav"_s),
                                u"CS_C:Ecing$gFn"_s,
                                u"CS_C:TTT$Encoding a ..."_s,
                                u"CS_C:optS$..."_s,
                                u"CS_C:optS$ -b  128 -m j --nwh 3"_s,
                                u"CS_C:fpod$..."_s,
                                u"CS_C:fpod$gPF..."_s,
                                u"CS_C:fpod$gPF:"_s + stem,
                                u"CS_C:rt4$cFN..."_s,
                                u"CS_C:rt4$e:"_s + stem + u".mp3"_s,
                                u"CS_C:DIR$"_s,
                                u"CS_C:SE$of:"_s + stem + u".mp3"_s,
                                u"CS_C:SE$42"_s,
                                u"CS_C:Do$L"_s,
                                u"CS_C:MSG$WC:False WS:False WM:False"_s,
                                u"CS_C:END$OK"_s,
                            }));
}

void TestConvertPage::traceOfEmptyRunAndUnload()
{
    QTemporaryDir out;
    m_host.outputDirectory = out.path();
    // No to "Select files now?": the run ends at once.
    m_dialogs.answers.enqueue(Platform::Answer::No);
    m_page->CmdStart_Click();
    // Only four steps for the empty list.
    QTRY_COMPARE(traceValues(),
                 (QStringList{u"CS_C:pfn$"_s + m_encoder->applicationDirectory() + u'/',
                              u"CS_C:fpod$"_s + out.path() + u'/', u"CS_C:for2lc$-1"_s, u"CS_C:END$OK"_s}));
    // Other sections of the same file stay; the trail goes with the unload.
    SettingsStore store(u"Corvalen"_s, m_config->path());
    // A value in another section, to show that unload removes only the DEBUG trail.
    store.write(u"Other"_s, u"Key"_s, u"kept"_s);
    m_page->unload();
    QVERIFY(!store.contains(u"DEBUG"_s, u"Info001"_s));
    QCOMPARE(store.read(u"Other"_s, u"Key"_s), u"kept"_s);
    // unload also takes the progress hook out.
    QVERIFY(!m_page->progressHookInstalled());
    m_page->unload(); // no trail left: nothing to fail
}

void TestConvertPage::noteOfAConvertedFileIsItsToolTip()
{
    // What the encoder says on its way (a short input), the entry of the converted file shows.
    listInputs({u"a.wav"_s, u"b.wav"_s});
    // Only a.wav writes a note to stderr before its end report.
    m_encoder->setBehaviour(
        u"case $name in a.wav) echo 'mp3enc: a.wav: input ends after 2.8 of 60 s' >&2;; esac\nreport -1 0\n"_s);
    runToEnd();
    QCOMPARE(doneEntries(), (QStringList{input(u"a.mp3"_s), input(u"b.mp3"_s)}));
    QCOMPARE(DoneReasonAt(m_page->doneList(), 0), u"mp3enc: a.wav: input ends after 2.8 of 60 s"_s);
    // b said nothing, so its row has no tool tip.
    QCOMPARE(DoneReasonAt(m_page->doneList(), 1), QString());
}

void TestConvertPage::keptFoldersNeverRemakeAMissingOutputDirectory()
{
    // The output directory goes away while the first file converts (a drive unmounted): the file in a
    // kept folder fails as a loose one would, and nothing makes the directory again.
    QTemporaryDir work;
    const QString out = work.filePath(u"out"_s);
    QVERIFY(QDir().mkpath(out));
    m_host.outputDirectory = out;
    m_host.keep = true;
    QVERIFY(QDir(m_inputs.path()).mkpath(u"lib/cd"_s));
    listInputs({u"lib/a.wav"_s, u"lib/cd/b.wav"_s});
    // Both inputs share the root lib, so b's output would go into the kept folder cd.
    m_host.roots = {input(u"lib"_s), input(u"lib"_s)};
    // During a.wav the script removes the directory of its output, which is out itself, since
    // a.wav lies directly in the root lib.
    m_encoder->setBehaviour(u"case $name in a.wav) rm -r \"$(dirname \"$out\")\";; esac\nreport -1 0\n"_s);
    runToEnd();
    QVERIFY(!QFileInfo::exists(out));
    // Both fail: b too, though its kept folder cd would have had to be made inside the vanished
    // out.
    QCOMPARE(doneEntries(), (QStringList{u"Error:"_s + input(u"lib/a.wav"_s), u"Error:"_s + input(u"lib/cd/b.wav"_s)}));
}

void TestConvertPage::sizesAreReadAfterTheFirstLaunch()
{
    // A long list on a slow share: Start launches the first file at once and reads the sizes for the time
    // left afterwards, a slice at a time between other events.
    constexpr int Count = 20000;
    // Only paths: none of the 20000 files exists on disk.
    for (int k = 0; k < Count; ++k)
        m_host.files.append(input(u"f%1.wav"_s.arg(k)));
    m_encoder->setBehaviour(u"mark started\nwaitfor go\nreport -1 0\n"_s);
    m_page->CmdStart_Click();
    QVERIFY(m_page->run().isRunning());
    // Right after Start one size has been read, that of the first file, launched at once.
    QCOMPARE(m_page->run().sizedFiles(), 1);
    // The rest are read later while the run goes on.
    QTRY_COMPARE(m_page->run().sizedFiles(), Count);
    QVERIFY(m_page->run().isRunning());
    m_page->CmdCancel_Click();
    QTRY_VERIFY(!m_page->run().isRunning());
    // The first file's encoder is still at its gate after Cancel; releasing it ends it.
    m_encoder->release(u"go"_s);
    QTRY_VERIFY(!m_page->runFlags().EncoderBusy);
}

void TestConvertPage::captionNamesOnlyEncodedFiles_data()
{
    QTest::addColumn<QStringList>("kept"); // outputs there before the run; each is answered No
    QTest::addColumn<bool>("skipDone");    // or, with skipping on, each is a whole conversion of its source
    QTest::addColumn<QString>("caption");
    QTest::newRow("the last file answered No") << QStringList{u"b.mp3"_s} << false << u"Encoding a ..."_s;
    QTest::newRow("the last file converted already") << QStringList{u"b.mp3"_s} << true << u"Encoding a ..."_s;
    QTest::newRow("every file converted already") << QStringList{u"a.mp3"_s, u"b.mp3"_s} << true << u"Encoding ..."_s;
}

void TestConvertPage::captionNamesOnlyEncodedFiles()
{
    QFETCH(QStringList, kept);
    QFETCH(bool, skipDone);
    QFETCH(QString, caption);
    QTemporaryDir out;
    m_host.outputDirectory = out.path();
    m_host.skipDone = skipDone;
    listInputs({u"a.wav"_s, u"b.wav"_s});
    // Each input holds 100 bytes of 'a', written by ConvertedFiles.
    for (const QString &name : {u"a.wav"_s, u"b.wav"_s})
        QVERIFY(ConvertedFiles::Write(input(name), QByteArray(100, 'a')));
    for (const QString &name : kept) {
        const QString source = input(name.left(1) + u".wav"_s);
        // Each kept output is written as the Mp3 made from its source's record; with skipDone set
        // it counts as converted from that source, without it each one is answered No.
        QVERIFY(ConvertedFiles::Write(out.filePath(name), ConvertedFiles::Mp3(ConvertedFiles::RecordOf(source))));
        if (!skipDone)
            m_dialogs.answers.enqueue(Platform::Answer::No);
    }
    // A caption left over from earlier, so the run has to set its own.
    label(u"LblOnePrgLabel"_s)->setText(u"Encoding earlier ..."_s);
    QStringList shown;
    // Records every caption the run shows, to check that a skipped file never appears.
    connect(&m_page->run(), &BatchRun::fileCaptionChanged, this, [&shown](const QString &text) { shown.append(text); });
    runToEnd();
    // The last caption names the last file that was encoded, or no file if none was.
    QCOMPARE(label(u"LblOnePrgLabel"_s)->text(), caption);
    QCOMPARE(label(u"LblOnePrgLabel"_s)->toolTip(), caption);
    // A file converted already is never named, not even for a moment.
    if (skipDone) {
        for (const QString &name : kept)
            QVERIFY(!shown.contains(u"Encoding %1 ..."_s.arg(name.left(1))));
    }
}

QTEST_MAIN(TestConvertPage)
#include "tst_convertpage.moc"
