#include "InterruptSignals.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <csignal>

class TestBatchInterrupt : public QObject
{
    Q_OBJECT

private slots:
    void onceFinishesTwiceStops_data();
    void onceFinishesTwiceStops();
};

void TestBatchInterrupt::onceFinishesTwiceStops_data()
{
    QTest::addColumn<bool>("interruptIgnored"); // as for a job that a shell started in the background
    QTest::addColumn<QList<int>>("signals_");   // each but the last followed by the line it should give
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<int>("endedBy");

    QTest::newRow("Ctrl+C three times") << false << QList<int>{SIGINT, SIGINT, SIGINT}
                                        << QList<QByteArray>{"finish 2", "stop 2"} << SIGINT;
    QTest::newRow("TERM, then Ctrl+C") << false << QList<int>{SIGTERM, SIGINT, SIGTERM}
                                       << QList<QByteArray>{"finish 15", "stop 2"} << SIGTERM;
    QTest::newRow("Ctrl+C ignored stays ignored") << true << QList<int>{SIGINT, SIGTERM, SIGINT, SIGTERM, SIGTERM}
                                                  << QList<QByteArray>{"", "finish 15", "", "stop 15"} << SIGTERM;
}

// A real process gets real signals: the first asks to finish, the second to stop, and after that a signal
// acts as it did before, ending the process.
void TestBatchInterrupt::onceFinishesTwiceStops()
{
    QFETCH(bool, interruptIgnored);
    QFETCH(QList<int>, signals_);
    QFETCH(QList<QByteArray>, lines);
    QFETCH(int, endedBy);

    QProcess probe;
    if (interruptIgnored)
        probe.setChildProcessModifier([] { ::signal(SIGINT, SIG_IGN); });
    probe.start(QCoreApplication::applicationDirPath() + QStringLiteral("/interruptprobe"), {});
    QVERIFY2(probe.waitForStarted(), qPrintable(probe.errorString()));
    QTRY_VERIFY(probe.canReadLine());
    QCOMPARE(probe.readLine(), QByteArray("ready\n"));

    for (qsizetype k = 0; k < signals_.size(); ++k) {
        QCOMPARE(::kill(pid_t(probe.processId()), signals_[k]), 0);
        // An ignored signal gives no line; the next one shows that it was ignored.
        if (k < lines.size() && !lines[k].isEmpty()) {
            QTRY_VERIFY(probe.canReadLine());
            QCOMPARE(probe.readLine().trimmed(), lines[k]);
        }
    }
    QVERIFY(probe.waitForFinished(30000));
    QCOMPARE(probe.exitStatus(), QProcess::CrashExit);
    QCOMPARE(probe.exitCode(), endedBy);
    QCOMPARE(probe.readAll(), QByteArray());
}

QTEST_GUILESS_MAIN(TestBatchInterrupt)
#include "tst_batchinterrupt.moc"
