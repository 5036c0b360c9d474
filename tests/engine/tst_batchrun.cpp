// The run on its own: a RunSettings value in, done entries out, no window anywhere.
#include "BatchRun.h"
#include "EngineHarness.h"
#include "RunSettings.h"
#include "ScriptedDialogs.h"
#include "Services.h"
#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestBatchRun : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void convertsFromSettingsAlone();
    void lateAnswersGiveTheSameDoneList_data();
    void lateAnswersGiveTheSameDoneList();

private:
    QString input(const QString &name) const { return m_inputs->filePath(name); }
    RunSettings settingsFor(const QStringList &names) const;
    QList<DoneEntry> run(const RunSettings &settings);

    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<QTemporaryDir> m_inputs;
    std::unique_ptr<QTemporaryDir> m_out;
    std::unique_ptr<ScriptedEncoder> m_encoder;
    ScriptedDialogs m_dialogs;
    Platform::Services m_services;
    std::unique_ptr<Settings> m_settings;
};

void TestBatchRun::init()
{
    m_config = std::make_unique<QTemporaryDir>();
    m_inputs = std::make_unique<QTemporaryDir>();
    m_out = std::make_unique<QTemporaryDir>();
    m_encoder = std::make_unique<ScriptedEncoder>();
    m_dialogs = ScriptedDialogs();
    m_services = Platform::Services();
    m_services.dialogs = &m_dialogs;
    m_services.applicationDirectory = m_encoder->applicationDirectory();
    m_settings = std::make_unique<Settings>(m_config->path());
    m_services.settings = m_settings.get();
}

RunSettings TestBatchRun::settingsFor(const QStringList &names) const
{
    RunSettings settings;
    settings.options = TestHost::PlainOptions();
    settings.outputDirectory = m_out->path() + u'/';
    for (const QString &name : names) {
        QFile file(input(name));
        file.open(QIODevice::WriteOnly);
        settings.files.append({input(name), {}});
    }
    return settings;
}

QList<DoneEntry> TestBatchRun::run(const RunSettings &settings)
{
    BatchRun run(m_services);
    run.setHooked(true);
    QList<DoneEntry> done;
    connect(&run, &BatchRun::fileDone, this, [&done](const DoneEntry &entry) { done.append(entry); });
    run.start(settings);
    [&] { QTRY_VERIFY_WITH_TIMEOUT(run.phase() == BatchRun::Phase::Idle, 20000); }();
    return done;
}

void TestBatchRun::convertsFromSettingsAlone()
{
    RunSettings settings = settingsFor({u"01--First.wav"_s, u"Second.mp3"_s});
    settings.options.album = u"Album"_s;
    settings.tagBlock = u"NT"_s; // the number, then the title
    settings.extractTags = true;
    settings.simultaneous = 2;
    QList<DoneEntry> done = run(settings);

    // Two encoders at once: the entries come in the order the files finish, and they record their calls in
    // either order.
    if (done.size() == 2 && done[1] == DoneEntry::converted(m_out->filePath(u"01--First.mp3"_s)))
        done.swapItemsAt(0, 1);
    QCOMPARE(done, (QList<DoneEntry>{DoneEntry::converted(m_out->filePath(u"01--First.mp3"_s)),
                                     DoneEntry::converted(m_out->filePath(u"Second.wav"_s))}));
    QList<QStringList> calls = m_encoder->argumentLists();
    QCOMPARE(calls.size(), 2);
    if (calls[0].first() == u"--decode"_s)
        calls.swapItemsAt(0, 1);
    QCOMPARE(calls[0],
             (QStringList{u"-b"_s, u"128"_s, u"-m"_s, u"j"_s, u"--tt"_s, u"First"_s, u"--tl"_s, u"Album"_s, u"--nwh"_s,
                          u"3"_s, u"--"_s, input(u"01--First.wav"_s), m_out->filePath(u"01--First.mp3"_s)}));
    QCOMPARE(calls[1].first(), u"--decode"_s);
    QVERIFY(QFile::exists(m_out->filePath(u"Second.wav"_s)));
}

void TestBatchRun::lateAnswersGiveTheSameDoneList_data()
{
    QTest::addColumn<QList<Platform::Answer>>("answers");
    QTest::addColumn<QStringList>("done"); // as the list shows them; "out:" for the output directory
    QTest::addColumn<bool>("secondCancel");
    using A = Platform::Answer;
    QTest::newRow("yes, no") << QList<A>{A::Yes, A::No}
                             << QStringList{u"out:a.mp3"_s, u"out:b.mp3"_s, u"out:c.mp3"_s, u"Skip:d.wav"_s} << false;
    QTest::newRow("no to all") << QList<A>{A::NoToAll}
                               << QStringList{u"out:a.mp3"_s, u"Skip:b.wav"_s, u"out:c.mp3"_s, u"Skip:d.wav"_s}
                               << false;
    QTest::newRow("cancel") << QList<A>{A::Cancel} << QStringList{u"out:a.mp3"_s} << false;
    // A double Cancel while b's question is open: the run obeys the Cancel once both questions are answered,
    // and a, over by then, gets no entry, as the files in flight at a Cancel get none.
    QTest::newRow("second cancel") << QList<A>{A::Yes, A::No} << QStringList() << true;
}

void TestBatchRun::lateAnswersGiveTheSameDoneList()
{
    QFETCH(QList<Platform::Answer>, answers);
    QFETCH(QStringList, done);
    QFETCH(bool, secondCancel);
    const QStringList names{u"a.wav"_s, u"b.wav"_s, u"c.wav"_s, u"d.wav"_s};
    RunSettings settings = settingsFor(names);
    settings.simultaneous = 2;
    // b and d ask about their outputs; a converts meanwhile.
    m_encoder->setBehaviour(u"report 50 0\nreport -1 0\n"_s);

    QStringList expected;
    for (const QString &entry : done)
        expected.append(entry.startsWith(u"out:"_s) ? m_out->filePath(entry.mid(4))
                                                    : entry.left(5) + input(entry.mid(5)));
    QList<QStringList> shown;
    for (const bool hold : {false, true}) {
        for (const QString &name : {u"b.mp3"_s, u"d.mp3"_s}) {
            QFile existing(m_out->filePath(name));
            QVERIFY(existing.open(QIODevice::WriteOnly | QIODevice::Truncate));
        }
        QFile::remove(m_out->filePath(u"a.mp3"_s));
        QFile::remove(m_out->filePath(u"c.mp3"_s));
        m_dialogs.answers = {};
        for (const Platform::Answer answer : answers)
            m_dialogs.answers.enqueue(answer);
        m_dialogs.messages.clear();

        m_dialogs.holdAnswers = hold;
        BatchRun run(m_services);
        run.setHooked(true);
        QStringList entries;
        connect(&run, &BatchRun::fileDone, this, [&entries](const DoneEntry &entry) { entries.append(entry.text()); });
        run.start(settings);
        QTRY_VERIFY_WITH_TIMEOUT(!m_dialogs.messages.isEmpty(), 20000); // b's question
        if (secondCancel) {
            run.cancel();
            run.cancel();
        }
        while (run.phase() != BatchRun::Phase::Idle) {
            if (hold) {
                // Every encoder has reported and ended while the question waits.
                QTRY_COMPARE_WITH_TIMEOUT(run.busyEncoders(), 0, 20000);
                QTest::qWait(20);
                m_dialogs.releaseAnswers();
            }
            QTest::qWait(5);
        }
        QCOMPARE(m_dialogs.unansweredMessages, 0);
        shown.append(entries);
    }
    // Files converting side by side end in any order; what the list holds is the same.
    for (QStringList &entries : shown)
        entries.sort();
    expected.sort();
    QCOMPARE(shown[0], expected);
    QCOMPARE(shown[1], shown[0]);
}

QTEST_GUILESS_MAIN(TestBatchRun)
#include "tst_batchrun.moc"
