// Closing the window during a run ends the program at once; the encoder finishes its file on its own.
#include "EngineHarness.h"
#include "SettingsStore.h"

#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

class TestCloseDuringRun : public QObject
{
    Q_OBJECT

private slots:
    void closingEndsTheProgramAndTheEncoderGoesOn();
};

void TestCloseDuringRun::closingEndsTheProgramAndTheEncoderGoesOn()
{
    QTemporaryDir work;
    QTemporaryDir config;
    const QString input = work.filePath(u"lange Nacht.wav"_s);
    QVERIFY(WriteSineWav(input, 180));
    QDir(work.path()).mkdir(u"out"_s);
    const QString output = work.filePath(u"out/lange Nacht.mp3"_s);

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_CONFIG_HOME"_s, config.path());
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(CLOSE_DRIVER), {QStringLiteral(CORVALEN_BIN_DIR), input, work.filePath(u"out"_s)});
    QVERIFY(program.waitForFinished(60000));
    const QByteArray said = program.readAllStandardOutput();

    // The close came while the encoder worked, and the event loop stopped there and then: the run showed
    // nothing more.
    QCOMPARE(said, QByteArray("closing\nevent loop over\n"));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(!QFile::exists(output), "the encoder should still be working");

    // Nothing ran after the unload: the trail is gone and no checkpoint came back.
    const SettingsStore trace(u"Corvalen"_s, config.path());
    QVERIFY(!trace.contains(u"DEBUG"_s, u"Info001"_s));

    // The encoder, left running, finishes its file.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(output), 120000);
    QFile mp3(output);
    QVERIFY(mp3.open(QIODevice::ReadOnly));
    const QByteArray head = mp3.read(4);
    QVERIFY2(mp3.size() > 100000, qPrintable(QString::number(mp3.size())));
    QVERIFY(head.startsWith("ID3") ||
            (head.size() == 4 && quint8(head[0]) == 0xFF && (quint8(head[1]) & 0xE0) == 0xE0));
    QCOMPARE(QDir(work.filePath(u"out"_s)).entryList(QDir::Files | QDir::Hidden), QStringList{u"lange Nacht.mp3"_s});
}

QTEST_GUILESS_MAIN(TestCloseDuringRun)
#include "tst_closeduringrun.moc"
