// Several encoders at once, with the scripted encoder on real channels: files finishing out of order,
// a failure beside a running file, Cancel and double Cancel, the overwrite question while another
// encoder reports, a launch that fails while another encoder works. And questions that stay open, as
// modal boxes do, while encoders report.
#include "BatchRun.h"
#include "ConvertPage.h"
#include "DoneLines.h"
#include "DoneList.h"
#include "EngineHarness.h"
#include "ListTexts.h"
#include "ProgressShape.h"
#include "RecordingDesktop.h"
#include "RunTrace.h"
#include "Services.h"
#include "Settings.h"
#include "SettingsStore.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

class TestParallelRun : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void filesFinishOutOfOrder();
    void failureBesideARunningFile();
    void cancelWithTwoEncoders_data();
    void cancelWithTwoEncoders();
    void overwriteQuestionWhileAnotherEncoderReports();
    void encoderEndsUnderTheCancelQuestions();
    void failedLaunchLetsTheRunningFileFinish();
    void oneOutputIsWrittenByOneEncoderAtATime_data();
    void oneOutputIsWrittenByOneEncoderAtATime();
    void timeLeftCountsOnlyConversion_data();
    void timeLeftCountsOnlyConversion();

private:
    QLabel *label(const QString &name) const { return m_page->findChild<QLabel *>(name); }
    QStringList doneEntries() const;
    QString input(const QString &name) const { return m_inputs.filePath(name); }
    void listInputs(const QStringList &names);
    void runWith(Scenario &scenario);
    QStringList traceValues() const;
    bool started(const QString &name) const { return m_encoder->marked(u"started-"_s + name); }

    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<ScriptedEncoder> m_encoder;
    QTemporaryDir m_inputs;
    ModalDialogs m_dialogs;
    RecordingDesktop m_desktop;
    Platform::Services m_services;
    std::unique_ptr<Settings> m_settings;
    TestHost m_host;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<ConvertPage> m_page;
};

void TestParallelRun::init()
{
    m_config = std::make_unique<QTemporaryDir>();
    m_encoder = std::make_unique<ScriptedEncoder>(); // an encoder of an earlier test left running writes nothing now
    // Each test starts without the outputs that earlier ones left beside the inputs.
    QVERIFY(QDir(m_inputs.path()).removeRecursively() && QDir().mkpath(m_inputs.path()));
    // Every file says it has started, then waits for its own go.
    m_encoder->setBehaviour(u"mark \"started-$name\"\nwaitfor \"go-$name\"\nreport -1 0\n"_s);
    m_dialogs.script = ScriptedDialogs();
    m_dialogs.closeWhen = nullptr;
    m_host = TestHost();
    m_host.simultaneous = 2;
    m_services = Platform::Services();
    m_services.dialogs = &m_dialogs;
    m_services.desktop = &m_desktop;
    m_services.applicationDirectory = m_encoder->applicationDirectory();
    m_settings = std::make_unique<Settings>(m_config->path());
    m_services.settings = m_settings.get();
    m_session = std::make_unique<Session>(m_services);
    m_page = std::make_unique<ConvertPage>(*m_session);
    m_host.attach(*m_session);
    m_page->installProgressHook();
    m_page->show();
}

void TestParallelRun::cleanup()
{
    m_page.reset();
    m_session.reset();
    m_encoder.reset(); // its directory goes: every scripted encoder still waiting gives up
    QCOMPARE(m_dialogs.script.unansweredMessages, 0);
    QVERIFY(!m_dialogs.timedOut);
}

QStringList TestParallelRun::doneEntries() const
{
    return DoneLines(m_page->doneList());
}

void TestParallelRun::listInputs(const QStringList &names)
{
    for (const QString &name : names)
        m_host.files.append(input(name));
}

void TestParallelRun::runWith(Scenario &scenario)
{
    scenario.rescue = [this] {
        for (const QString &file : m_host.files)
            m_encoder->release(u"go-"_s + QFileInfo(file).fileName());
        m_page->CmdCancel_Click();
    };
    m_page->CmdStart_Click();
    QTRY_VERIFY_WITH_TIMEOUT(!m_page->run().isRunning(), 40000);
    QVERIFY2(!scenario.timedOut(), "the run did not go as the scenario expected");
    QVERIFY(scenario.finished());
}

QStringList TestParallelRun::traceValues() const
{
    const SettingsStore store(u"Corvalen"_s, m_config->path());
    QStringList values;
    for (int i = 1; store.contains(u"DEBUG"_s, RunTrace::KeyOf(i)); ++i)
        values.append(store.read(u"DEBUG"_s, RunTrace::KeyOf(i)));
    return values;
}

void TestParallelRun::filesFinishOutOfOrder()
{
    listInputs({u"a.wav"_s, u"b.wav"_s, u"c.wav"_s});
    m_encoder->setBehaviour(u"case $name in a.wav) report 20 0;; b.wav) report 60 0;; esac\n"
                            "mark \"started-$name\"\nwaitfor \"go-$name\"\nreport -1 0\n"_s);
    Scenario scenario;
    scenario
        .when(
            [&] { return started(u"a.wav"_s) && started(u"b.wav"_s) && label(u"LblPrgBarOne"_s)->text() == u"40%"_s; },
            [&] {
                // Two encoders, no third; the bar shows the mean of the files in flight.
                QVERIFY(!started(u"c.wav"_s));
                QCOMPARE(m_page->fileBar()->widthTwips(), 1920.0f);
                QCOMPARE(label(u"LblOnePrgLabel"_s)->text(), u"Encoding b (+1 more) ..."_s);
                QCOMPARE(label(u"LblPrgBarAll"_s)->text(), u"00%"_s);
                m_encoder->release(u"go-b.wav"_s);
            })
        .when([&] { return started(u"c.wav"_s) && doneEntries().size() == 1; },
              [&] {
                  QCOMPARE(doneEntries(), QStringList{input(u"b.mp3"_s)});
                  QCOMPARE(label(u"LblPrgBarAll"_s)->text(), u"33%"_s);
                  QCOMPARE(m_page->overallBar()->widthTwips(), 1600.0f);
                  QCOMPARE(label(u"LblOnePrgLabel"_s)->text(), u"Encoding c (+1 more) ..."_s);
                  m_encoder->release(u"go-c.wav"_s);
              })
        .when([&] { return doneEntries().size() == 2; },
              [&] {
                  // c is over; the caption names the one left.
                  QCOMPARE(label(u"LblOnePrgLabel"_s)->text(), u"Encoding a ..."_s);
                  QCOMPARE(label(u"LblPrgBarAll"_s)->text(), u"67%"_s);
                  m_encoder->release(u"go-a.wav"_s);
              });
    runWith(scenario);

    QCOMPARE(doneEntries(), (QStringList{input(u"b.mp3"_s), input(u"c.mp3"_s), input(u"a.mp3"_s)}));
    QCOMPARE(label(u"LblPrgBarAll"_s)->text(), u"100%"_s);
    QCOMPARE(m_page->overallBar()->widthTwips(), 4800.0f);
    QVERIFY(!m_page->runFlags().EncoderBusy);
    QCOMPARE(m_host.pageButtonStates, (QList<bool>{false, true}));
    // Every file leaves its own checkpoints; the run ends once.
    const QStringList trace = traceValues();
    for (const QString &name : {u"a"_s, u"b"_s, u"c"_s})
        QVERIFY(trace.contains(u"CS_C:SE$of:"_s + input(name + u".mp3"_s)));
    QCOMPARE(trace.count(u"CS_C:SE$42"_s), 3);
    QCOMPARE(trace.count(u"CS_C:MSG$WC:False WS:False WM:False"_s), 3);
    QCOMPARE(trace.last(), u"CS_C:END$OK"_s);
    QCOMPARE(trace.count(u"CS_C:END$OK"_s), 1);
}

void TestParallelRun::failureBesideARunningFile()
{
    listInputs({u"a.wav"_s, u"b.wav"_s, u"c.wav"_s});
    m_encoder->setBehaviour(u"case $name in\n"
                            "a.wav) mark started-a.wav; waitfor go-a.wav; report -1 0;;\n"
                            "b.wav) echo \"mp3enc: $in: not a sound file\" >&2; report 0 1; exit 1;;\n"
                            "*) report -1 0;;\nesac\n"_s);
    Scenario scenario;
    scenario.when([&] { return doneEntries().size() == 2; },
                  [&] {
                      // b failed, c went on in its place; a still converts.
                      QVERIFY(m_page->run().isRunning());
                      m_encoder->release(u"go-a.wav"_s);
                  });
    runWith(scenario);
    QCOMPARE(doneEntries(), (QStringList{u"Error:"_s + input(u"b.wav"_s), input(u"c.mp3"_s), input(u"a.mp3"_s)}));
    QCOMPARE(DoneReasonAt(m_page->doneList(), 0), u"mp3enc: "_s + input(u"b.wav"_s) + u": not a sound file"_s);
    QCOMPARE(DoneReasonAt(m_page->doneList(), 1), QString());
}

void TestParallelRun::cancelWithTwoEncoders_data()
{
    QTest::addColumn<int>("cancels");
    QTest::addColumn<QList<Platform::Answer>>("answers");
    QTest::addColumn<bool>("abort");
    QTest::newRow("cancel") << 1 << QList<Platform::Answer>{} << false;
    QTest::newRow("double cancel, yes, yes")
        << 2 << QList<Platform::Answer>{Platform::Answer::Yes, Platform::Answer::Yes} << true;
    QTest::newRow("double cancel, no") << 2 << QList<Platform::Answer>{Platform::Answer::No} << false;
}

void TestParallelRun::cancelWithTwoEncoders()
{
    QFETCH(int, cancels);
    QFETCH(QList<Platform::Answer>, answers);
    QFETCH(bool, abort);
    listInputs({u"a.wav"_s, u"b.wav"_s, u"c.wav"_s});
    for (const Platform::Answer answer : answers)
        m_dialogs.script.answers.enqueue(answer);
    Scenario scenario;
    scenario.when([&] { return started(u"a.wav"_s) && started(u"b.wav"_s); },
                  [&] {
                      for (int k = 0; k < cancels; ++k)
                          m_page->CmdCancel_Click();
                  });
    runWith(scenario);

    // The run is over at once, with no entry for the two files; their encoders go on.
    QVERIFY(doneEntries().isEmpty());
    QVERIFY(m_page->startButton()->isEnabled());
    QCOMPARE(m_host.pageButtonStates, (QList<bool>{false, true}));
    QVERIFY(!m_page->runFlags().CancelRequested);
    QCOMPARE(m_page->runFlags().AbortRequested, abort);
    QVERIFY(m_page->runFlags().EncoderBusy);
    QCOMPARE(m_dialogs.script.messages.size(), answers.size());
    const QString over = u"CS_C:MSG$WC:True WS:%1 WM:True"_s.arg(abort ? u"True"_s : u"False"_s);
    const QStringList trace = traceValues();
    QCOMPARE(trace.mid(trace.size() - 2), (QStringList{over, over}));

    // Start is refused until both have ended.
    m_encoder->release(u"go-a.wav"_s);
    QTRY_COMPARE(m_page->run().busyEncoders(), 1);
    m_session->doneList().append(DoneEntry::converted(u"/in/old.wav"_s, u"old entry"_s));
    m_page->CmdStart_Click();
    QVERIFY(doneEntries().isEmpty());
    QVERIFY(!m_page->run().isRunning());
    QStringList calls = m_encoder->calls(); // two encoders write in the order they happen to start
    calls.sort();
    QCOMPARE(calls, (QStringList{u"a.wav"_s, u"b.wav"_s}));
    m_encoder->release(u"go-b.wav"_s);
    QTRY_VERIFY(!m_page->runFlags().EncoderBusy);
    QCOMPARE(label(u"LblPrgBarOne"_s)->text(), u"100%"_s);

    m_encoder->setBehaviour(u"report -1 0\n"_s);
    m_host.overwrite = true; // a.mp3 and b.mp3 are there from the first run
    m_page->CmdStart_Click();
    QTRY_VERIFY(!m_page->run().isRunning());
    QCOMPARE(doneEntries().size(), 3);
    QVERIFY(!m_page->runFlags().AbortRequested);
}

void TestParallelRun::overwriteQuestionWhileAnotherEncoderReports()
{
    // a converts; b's output exists. While b's question is open, a reports and ends: the bar moves
    // under the question, and a's entry follows as soon as the question is answered.
    QTemporaryDir out;
    m_host.outputDirectory = out.path();
    QFile existing(out.filePath(u"b.mp3"_s));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    listInputs({u"a.wav"_s, u"b.wav"_s});
    m_encoder->setBehaviour(u"case $name in\n"
                            "a.wav) waitfor go-a.wav; report 30 0; waitfor go2-a.wav; report -1 0;;\n"
                            "*) report -1 0;;\nesac\n"_s);
    m_dialogs.script.answers.enqueue(Platform::Answer::Yes);
    int step = 0;
    qsizetype listedUnderTheQuestion = -1;
    m_dialogs.closeWhen = [&] {
        if (step == 0 && m_encoder->calls() == QStringList{u"a.wav"_s}) {
            m_encoder->release(u"go-a.wav"_s);
            step = 1;
        } else if (step == 1 && label(u"LblPrgBarOne"_s)->text() == u"30%"_s) {
            m_encoder->release(u"go2-a.wav"_s);
            step = 2;
        } else if (step == 2 && label(u"LblPrgBarOne"_s)->text() == u"100%"_s && !m_page->runFlags().EncoderBusy) {
            listedUnderTheQuestion = doneEntries().size();
            step = 3;
            return true;
        }
        return false;
    };
    Scenario scenario;
    runWith(scenario);

    QCOMPARE(step, 3);
    // a was over under the question, but the run listed it only after the answer.
    QCOMPARE(listedUnderTheQuestion, 0);
    QCOMPARE(m_dialogs.script.messages.size(), 1);
    QCOMPARE(m_dialogs.script.messages[0].text.left(12), u"output file("_s);
    QCOMPARE(doneEntries(), (QStringList{out.filePath(u"a.mp3"_s), out.filePath(u"b.mp3"_s)}));
    QCOMPARE(m_encoder->calls(), (QStringList{u"a.wav"_s, u"b.wav"_s}));
}

void TestParallelRun::encoderEndsUnderTheCancelQuestions()
{
    // One encoder; a double Cancel, and the file ends while the questions are open. The run looks at
    // its flags only after them: the Cancel wins, as it did when the wait looked after each pass.
    m_host.simultaneous = 1;
    listInputs({u"a.wav"_s, u"b.wav"_s});
    m_dialogs.script.answers.enqueue(Platform::Answer::Yes);
    m_dialogs.script.answers.enqueue(Platform::Answer::Yes);
    bool released = false;
    m_dialogs.closeWhen = [&] {
        if (!released) {
            m_encoder->release(u"go-a.wav"_s);
            released = true;
        }
        return !m_page->runFlags().EncoderBusy;
    };
    Scenario scenario;
    scenario.when([&] { return started(u"a.wav"_s); },
                  [&] {
                      m_page->CmdCancel_Click();
                      m_page->CmdCancel_Click();
                  });
    runWith(scenario);

    QCOMPARE(m_dialogs.script.messages.size(), 2);
    QVERIFY(doneEntries().isEmpty());
    QCOMPARE(m_encoder->calls(), QStringList{u"a.wav"_s});
    QVERIFY(!m_page->runFlags().EncoderBusy);
    QVERIFY(m_page->runFlags().AbortRequested);
    QCOMPARE(traceValues().last(), u"CS_C:MSG$WC:True WS:True WM:False"_s);
}

void TestParallelRun::failedLaunchLetsTheRunningFileFinish()
{
    // mp3enc goes away while a converts: c cannot start, the message says so, and a still gets its entry.
    listInputs({u"a.wav"_s, u"b.wav"_s, u"c.wav"_s, u"d.wav"_s});
    m_dialogs.script.answers.enqueue(Platform::Answer::Ok);
    const QString encoder = QDir(m_encoder->applicationDirectory()).filePath(u"mp3enc"_s);
    Scenario scenario;
    scenario
        .when([&] { return started(u"a.wav"_s) && started(u"b.wav"_s); },
              [&] {
                  QVERIFY(QFile::rename(encoder, encoder + u".gone"_s));
                  m_encoder->release(u"go-b.wav"_s);
              })
        .when([&] { return m_dialogs.script.messages.size() == 1; }, [&] { m_encoder->release(u"go-a.wav"_s); });
    runWith(scenario);

    QCOMPARE(m_dialogs.script.messages[0].title, u"Exec Err:"_s);
    QCOMPARE(m_dialogs.script.messages[0].text,
             u"Return Error Number:2\r\nValues: -b  128 -m j --nwh 3\r\nProgram:"_s + encoder);
    // c and d never started: each says so; a still gets its entry when it ends.
    QCOMPARE(doneEntries(), (QStringList{input(u"b.mp3"_s), u"Error:"_s + input(u"c.wav"_s),
                                         u"Error:"_s + input(u"d.wav"_s), input(u"a.mp3"_s)}));
    // The caption names what converted last, not the file that never started; the overall bar is full.
    QCOMPARE(label(u"LblOnePrgLabel"_s)->text(), u"Encoding a ..."_s);
    QCOMPARE(label(u"LblPrgBarAll"_s)->text(), u"100%"_s);
    const QStringList trace = traceValues();
    QCOMPARE(trace.count(u"CS_C:SE$2"_s), 1);
    QCOMPARE(trace.last(), u"CS_C:END$OK"_s);
}

void TestParallelRun::oneOutputIsWrittenByOneEncoderAtATime_data()
{
    // Two files of the list that end in one output; a third with an output of its own.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("roots"); // the folder each was found under, for "Keep sub-folders"
    QTest::addColumn<bool>("intoOutputDirectory");
    QTest::newRow("one name in two folders") << QStringList{u"A/x.wav"_s, u"B/x.wav"_s} << QStringList{} << true;
    QTest::newRow("letter case") << QStringList{u"a.wav"_s, u"a.WAV"_s} << QStringList{} << true;
    QTest::newRow("no extension beside .wav") << QStringList{u"a"_s, u"a.wav"_s} << QStringList{} << true;
    QTest::newRow("listed twice") << QStringList{u"x.wav"_s, u"x.wav"_s} << QStringList{} << true;
    QTest::newRow("loose file and kept folder")
        << QStringList{u"loose/x.wav"_s, u"lib/x.wav"_s} << QStringList{QString(), u"lib"_s} << true;
    QTest::newRow("two albums, one kept folder")
        << QStringList{u"one/cd/x.wav"_s, u"two/cd/x.wav"_s} << QStringList{u"one"_s, u"two"_s} << true;
    // No output directory: each output goes beside its input, and link/x.mp3 is real/x.mp3.
    QTest::newRow("through a link") << QStringList{u"real/x.wav"_s, u"link/x.wav"_s} << QStringList{} << false;
}

void TestParallelRun::oneOutputIsWrittenByOneEncoderAtATime()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, roots);
    QFETCH(bool, intoOutputDirectory);
    QTemporaryDir out;
    if (intoOutputDirectory)
        m_host.outputDirectory = out.path();
    m_host.keep = !roots.isEmpty();
    QDir inputs(m_inputs.path());
    for (const QString &file : files) {
        if (file.startsWith(u"link/"_s))
            QVERIFY(QFile::link(input(u"real"_s), input(u"link"_s)));
        else
            QVERIFY(inputs.mkpath(QFileInfo(input(file)).path()));
    }
    listInputs(files + QStringList{u"c.wav"_s});
    for (const QString &root : std::as_const(roots))
        m_host.roots.append(root.isEmpty() ? QString() : input(root));
    m_dialogs.script.answers.enqueue(Platform::Answer::No);
    Scenario scenario;
    scenario.when([&] { return started(QFileInfo(files[0]).fileName()) && started(u"c.wav"_s); },
                  [&] {
                      // The second file waits for the first; c goes on meanwhile.
                      QCOMPARE(m_encoder->calls().size(), 2);
                      for (const QString &file : files)
                          m_encoder->release(u"go-"_s + QFileInfo(file).fileName());
                      m_encoder->release(u"go-c.wav"_s);
                  });
    runWith(scenario);

    // Once the first had ended, its output was there: the second was asked about, answered No.
    QCOMPARE(m_encoder->calls().size(), 2);
    QCOMPARE(m_dialogs.script.messages.size(), 1);
    QCOMPARE(m_dialogs.script.messages[0].text.left(12), u"output file("_s);
    const QStringList entries = doneEntries();
    QCOMPARE(entries.size(), 3);
    QVERIFY(entries.contains(u"Skip:"_s + m_host.files[1]));
    QCOMPARE(entries.filter(u"Skip:"_s).size(), 1);
}

void TestParallelRun::timeLeftCountsOnlyConversion_data()
{
    QTest::addColumn<QList<qint64>>("sizes");
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<bool>("answerSlowly"); // a's output exists; the question stays open a while
    QTest::addColumn<QString>("expected");
    // 40 files alike; a converts at once after a question open 2.5 s, b waits. A clock that ran under the
    // question would say more than a minute and a half.
    QList<qint64> alike(40, 1000);
    QTest::newRow("a question's time is not conversion time")
        << alike << u"case $name in a.wav) report -1 0;; *) waitfor \"go-$name\"; report -1 0;; esac\n"_s << true
        << u"Overall Progress \u2013 less than a minute left"_s;
    // a fails at once, b takes 1.5 s for its 10 kB, c's 500 kB are left: more than a minute. Counting the
    // failed file's megabyte as converted would say less than one.
    QTest::newRow("a failed file is not converted audio")
        << QList<qint64>{1000000, 10000, 500000}
        << u"case $name in a.wav) report 0 1; exit 1;; b.wav) sleep 1.5; report -1 0;; *) waitfor \"go-$name\"; "
           "report -1 0;; esac\n"_s
        << false << QString();
}

void TestParallelRun::timeLeftCountsOnlyConversion()
{
    QFETCH(QList<qint64>, sizes);
    QFETCH(QString, behaviour);
    QFETCH(bool, answerSlowly);
    QFETCH(QString, expected);
    m_host.simultaneous = 1;
    QTemporaryDir out;
    m_host.outputDirectory = out.path();
    for (qsizetype k = 0; k < sizes.size(); ++k) {
        const QString name = k == 0 ? u"a.wav"_s : k == 1 ? u"b.wav"_s : k == 2 ? u"c.wav"_s : u"f%1.wav"_s.arg(k);
        QFile file(input(name));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(sizes[k]));
        m_host.files.append(input(name));
    }
    m_encoder->setBehaviour(behaviour);
    QElapsedTimer open;
    if (answerSlowly) {
        QFile existing(out.filePath(u"a.mp3"_s));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        m_dialogs.script.answers.enqueue(Platform::Answer::Yes);
        m_dialogs.closeWhen = [&open] {
            if (!open.isValid())
                open.start();
            return open.elapsed() > 2500;
        };
    }
    Scenario scenario;
    scenario.when([&] { return label(u"Label4"_s)->text() != u"Overall Progress"_s; },
                  [&] {
                      const QString title = label(u"Label4"_s)->text();
                      if (expected.isEmpty())
                          QVERIFY2(!title.contains(u"less than a minute"_s), qPrintable(title));
                      else
                          QCOMPARE(title, expected);
                      m_page->CmdCancel_Click();
                  });
    runWith(scenario);
}

QTEST_MAIN(TestParallelRun)
#include "tst_parallelrun.moc"
