// What the desktop hears of a run: the counting line of its end, and the calls the Convert page makes while
// a scripted encoder converts.
#include "BatchRun.h"
#include "ConvertPage.h"
#include "EngineHarness.h"
#include "RecordingDesktop.h"
#include "RunAnnouncer.h"
#include "RunTally.h"
#include "ScriptedDialogs.h"
#include "Services.h"
#include "Settings.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Every call in one line, in order.
class RecordingAnnouncer final : public Platform::RunAnnouncer
{
public:
    // Each call is kept as one line of text in the order it came, so a test can compare the whole
    // sequence at once.
    QStringList calls;

    void runStarted() override { calls.append(u"started"_s); }
    // QString::number writes up to six significant digits, so a third is recorded as "0.333333",
    // two thirds as "0.666667" and whole fractions as "0" and "1".
    void runProgress(double fraction) override { calls.append(u"progress "_s + QString::number(fraction)); }
    void runEnded(const QString &summary) override { calls.append(u"ended: "_s + summary); }
};

} // namespace

class TestRunAnnouncing : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tallyText_data();
    void tallyText();
    void overallFraction_data();
    void overallFraction();
    void runIsAnnounced_data();
    void runIsAnnounced();
    void cancelledRunIsAnnounced();

private:
    QString input(const QString &name) const { return m_inputs.filePath(name); }

    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<ScriptedEncoder> m_encoder;
    QTemporaryDir m_inputs;
    ScriptedDialogs m_dialogs;
    RecordingDesktop m_desktop;
    RecordingAnnouncer m_announcer;
    Platform::Services m_services;
    std::unique_ptr<Settings> m_settings;
    TestHost m_host;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<ConvertPage> m_page;
};

// The services hold the addresses of members, so the settings must exist before the session is
// built, and the page and host both work on that session.
void TestRunAnnouncing::init()
{
    m_config = std::make_unique<QTemporaryDir>();
    m_encoder = std::make_unique<ScriptedEncoder>();
    // Clears any outputs that an earlier test left beside the inputs.
    QVERIFY(QDir(m_inputs.path()).removeRecursively() && QDir().mkpath(m_inputs.path()));
    m_dialogs = ScriptedDialogs();
    // Assigning a fresh announcer empties the recorded calls while keeping the address the
    // services point to.
    m_announcer = RecordingAnnouncer();
    m_host = TestHost();
    m_services = Platform::Services();
    m_services.dialogs = &m_dialogs;
    m_services.desktop = &m_desktop;
    m_services.announcer = &m_announcer;
    m_services.applicationDirectory = m_encoder->applicationDirectory();
    m_settings = std::make_unique<Settings>(m_config->path());
    m_services.settings = m_settings.get();
    m_session = std::make_unique<Session>(m_services);
    m_page = std::make_unique<ConvertPage>(*m_session);
    m_host.attach(*m_session);
    m_page->installProgressHook();
}

void TestRunAnnouncing::cleanup()
{
    // The page is built on the session, so it goes first; the encoder goes last, after nothing can
    // start it again.
    m_page.reset();
    m_session.reset();
    m_encoder.reset();
    QCOMPARE(m_dialogs.unansweredMessages, 0);
}

// The tally compares all counted entries, of every kind, with the file total: 118 + 1 + 1 = 120 is
// below 500, so that run reads as cancelled. When the counts reach the total, converted is always
// named and failed or skipped only when nonzero, in that order; zero of zero files is not a
// cancel.
void TestRunAnnouncing::tallyText_data()
{
    QTest::addColumn<int>("converted");
    QTest::addColumn<int>("failed");
    QTest::addColumn<int>("skipped");
    QTest::addColumn<int>("files");
    QTest::addColumn<QString>("text");
    QTest::newRow("all converted") << 500 << 0 << 0 << 500 << u"500 converted"_s;
    QTest::newRow("some failed") << 498 << 2 << 0 << 500 << u"498 converted, 2 failed"_s;
    QTest::newRow("some skipped") << 497 << 0 << 3 << 500 << u"497 converted, 3 skipped"_s;
    QTest::newRow("all three") << 495 << 2 << 3 << 500 << u"495 converted, 2 failed, 3 skipped"_s;
    QTest::newRow("none converted") << 0 << 4 << 0 << 4 << u"0 converted, 4 failed"_s;
    QTest::newRow("cancelled") << 118 << 1 << 1 << 500 << u"Cancelled after 120 of 500"_s;
    QTest::newRow("cancelled before the first ended") << 0 << 0 << 0 << 2 << u"Cancelled after 0 of 2"_s;
    QTest::newRow("no files") << 0 << 0 << 0 << 0 << u"0 converted"_s;
}

void TestRunAnnouncing::tallyText()
{
    QFETCH(int, converted);
    QFETCH(int, failed);
    QFETCH(int, skipped);
    QFETCH(int, files);
    QFETCH(QString, text);
    // The same entry is counted again on each pass, so a tally adds repeats rather than merging
    // them.
    RunTally tally;
    for (int k = 0; k < converted; ++k)
        tally.count(DoneEntry::converted(u"/in/a.wav"_s, u"/out/a.mp3"_s));
    for (int k = 0; k < failed; ++k)
        tally.count(DoneEntry::failed(u"/in/b.wav"_s, u"not a sound file"_s));
    for (int k = 0; k < skipped; ++k)
        tally.count(DoneEntry::skipped(u"/in/c.wav"_s));
    QCOMPARE(tally.text(files), text);
}

// The fraction is value over total, held between 0 and 1: 2 of 4 gives 0.5, 5 of 4 gives 1 and -1
// of 4 gives 0. A total of zero gives 1 rather than a division by zero.
void TestRunAnnouncing::overallFraction_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("total");
    QTest::addColumn<double>("fraction");
    QTest::newRow("empty") << 0 << 4 << 0.0;
    QTest::newRow("half") << 2 << 4 << 0.5;
    QTest::newRow("full") << 4 << 4 << 1.0;
    QTest::newRow("one file: no total") << 0 << 0 << 1.0;
    QTest::newRow("beyond the total") << 5 << 4 << 1.0;
    QTest::newRow("below zero") << -1 << 4 << 0.0;
}

void TestRunAnnouncing::overallFraction()
{
    QFETCH(int, value);
    QFETCH(int, total);
    QFETCH(double, fraction);
    QCOMPARE(OverallFraction(value, total), fraction);
}

// Progress is announced once at the start and once as each of the three files ends, so b's own
// report of 30 adds no call. A failed or skipped file still moves the fraction on by a third.
void TestRunAnnouncing::runIsAnnounced_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<bool>("keepOutputA");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("converted and failed")
        << u"case $name in b.wav) report 30 7; exit 1;; esac\nreport -1 0\n"_s << false
        << QStringList{u"started"_s,           u"progress 0"_s, u"progress 0.333333"_s,
                       u"progress 0.666667"_s, u"progress 1"_s, u"ended: 2 converted, 1 failed"_s};
    QTest::newRow("an output kept") << u"report -1 0\n"_s << true
                                    << QStringList{u"started"_s,           u"progress 0"_s,
                                                   u"progress 0.333333"_s, u"progress 0.666667"_s,
                                                   u"progress 1"_s,        u"ended: 2 converted, 1 skipped"_s};
}

void TestRunAnnouncing::runIsAnnounced()
{
    QFETCH(QString, behaviour);
    QFETCH(bool, keepOutputA);
    QFETCH(QStringList, calls);
    QTemporaryDir out;
    m_host.outputDirectory = out.path();
    for (const QString &name : {u"a.wav"_s, u"b.wav"_s, u"c.wav"_s})
        m_host.files.append(input(name));
    // An empty a.mp3 in the output directory makes the run ask whether to overwrite it, and the
    // queued No keeps it, so a counts as skipped.
    if (keepOutputA) {
        QFile existing(out.filePath(u"a.mp3"_s));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        m_dialogs.answers.enqueue(Platform::Answer::No);
    }
    m_encoder->setBehaviour(behaviour);
    m_page->CmdStart_Click();
    // Waits for the Idle phase, with a long limit because real encoder processes run.
    QTRY_VERIFY_WITH_TIMEOUT(m_page->run().phase() == BatchRun::Phase::Idle, 30000);
    QCOMPARE(m_announcer.calls, calls);
}

void TestRunAnnouncing::cancelledRunIsAnnounced()
{
    for (const QString &name : {u"a.wav"_s, u"b.wav"_s, u"c.wav"_s})
        m_host.files.append(input(name));
    // Only b marks and then waits; a and c go straight to their last line.
    m_encoder->setBehaviour(u"case $name in b.wav) mark started; waitfor go;; esac\nreport -1 0\n"_s);
    Scenario scenario;
    scenario.when([&] { return m_encoder->marked(u"started"_s); }, [&] { m_page->CmdCancel_Click(); });
    // Releasing go lets b's encoder end if the scenario does not finish.
    scenario.rescue = [&] { m_encoder->release(u"go"_s); };
    m_page->CmdStart_Click();
    // The run being idle is not enough on its own, since the Cancel is clicked from inside the
    // scenario step.
    QTRY_VERIFY_WITH_TIMEOUT(m_page->run().phase() == BatchRun::Phase::Idle && scenario.finished(), 30000);
    QVERIFY(!scenario.timedOut());
    // Only a had ended when Cancel came, so one progress step follows the start and the end counts
    // 1 of 3, with no entry for b.
    QCOMPARE(m_announcer.calls,
             (QStringList{u"started"_s, u"progress 0"_s, u"progress 0.333333"_s, u"ended: Cancelled after 1 of 3"_s}));
}

QTEST_MAIN(TestRunAnnouncing)
#include "tst_runannouncing.moc"
