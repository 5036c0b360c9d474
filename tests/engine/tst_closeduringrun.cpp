// Closing the window during a run ends the program at once; the encoders finish their files on their own.
#include "EngineHarness.h"
#include "SettingsStore.h"

#include <QProcess>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

class TestCloseDuringRun : public QObject
{
    Q_OBJECT

private slots:
    void closingEndsTheProgramAndTheEncodersGoOn_data();
    void closingEndsTheProgramAndTheEncodersGoOn();
};

void TestCloseDuringRun::closingEndsTheProgramAndTheEncodersGoOn_data()
{
    QTest::addColumn<int>("jobs");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("signalNumber"); // 0: the window's close button
    QTest::newRow("one encoder") << 1 << QStringList{u"lange Nacht"_s} << 0;
    QTest::newRow("two encoders") << 2 << QStringList{u"lange Nacht"_s, u"kurzer Tag"_s} << 0;
    // A logout, Ctrl+C in the terminal, kill: the same closing steps as the close button.
    QTest::newRow("SIGTERM") << 1 << QStringList{u"lange Nacht"_s} << int(SIGTERM);
    QTest::newRow("SIGINT") << 2 << QStringList{u"lange Nacht"_s, u"kurzer Tag"_s} << int(SIGINT);
    QTest::newRow("SIGHUP") << 1 << QStringList{u"lange Nacht"_s} << int(SIGHUP);
}

void TestCloseDuringRun::closingEndsTheProgramAndTheEncodersGoOn()
{
    QFETCH(int, jobs);
    QFETCH(QStringList, names);
    QFETCH(int, signalNumber);
    QTemporaryDir work;
    QTemporaryDir config;
    QStringList arguments{QStringLiteral(CORVALEN_BIN_DIR), work.filePath(u"out"_s), QString::number(jobs)};
    QStringList outputs;
    for (const QString &name : names) {
        QVERIFY(WriteSineWav(work.filePath(name + u".wav"_s), 180));
        arguments.append(work.filePath(name + u".wav"_s));
        outputs.append(name + u".mp3"_s);
    }
    QDir(work.path()).mkdir(u"out"_s);

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_CONFIG_HOME"_s, config.path());
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    if (signalNumber > 0)
        environment.insert(u"CLOSE_SIGNAL"_s, QString::number(signalNumber));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(CLOSE_DRIVER), arguments);
    QVERIFY(program.waitForFinished(60000));
    const QByteArray said = program.readAllStandardOutput();

    // The close came while the encoders worked, and the event loop stopped there and then: the run
    // showed nothing more.
    QCOMPARE(said, QByteArray("closing\nevent loop over\n"));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    for (const QString &output : outputs)
        QVERIFY2(!QFile::exists(work.filePath(u"out/"_s + output)), "the encoders should still be working");

    // Nothing ran after the unload: the trail is gone and no checkpoint came back.
    const SettingsStore trace(u"Corvalen"_s, config.path());
    QVERIFY(!trace.contains(u"DEBUG"_s, u"Info001"_s));

    // The encoders, left running, finish their files.
    for (const QString &output : outputs) {
        const QString path = work.filePath(u"out/"_s + output);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), 120000);
        QFile mp3(path);
        QVERIFY(mp3.open(QIODevice::ReadOnly));
        const QByteArray head = mp3.read(4);
        QVERIFY2(mp3.size() > 100000, qPrintable(QString::number(mp3.size())));
        QVERIFY(head.startsWith("ID3") ||
                (head.size() == 4 && quint8(head[0]) == 0xFF && (quint8(head[1]) & 0xE0) == 0xE0));
    }
    QStringList expected = outputs;
    expected.sort();
    QCOMPARE(QDir(work.filePath(u"out"_s)).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}

QTEST_GUILESS_MAIN(TestCloseDuringRun)
#include "tst_closeduringrun.moc"
