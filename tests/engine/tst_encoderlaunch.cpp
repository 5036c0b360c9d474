// Starting mp3enc: the argument list arrives byte for byte with no shell in between, in the right
// directory, with the report pipe on descriptor 3; the result codes of the failures; no zombies.
#include "EncoderLauncher.h"
#include "ProgressChannel.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// An encoder that writes its directory and its arguments (each ended by a NUL) into "record" beside it.
const char *const Recorder = R"SH(#!/bin/sh
dir=$(dirname "$0")
{ pwd; printf '\0'; for a in "$@"; do printf '%s\0' "$a"; done; } > "$dir/record.tmp"
mv "$dir/record.tmp" "$dir/record"
if [ -e /proc/$$/fd/3 ] && [ "$REPORT" = yes ]; then echo "12 0" >&3; echo "mp3enc: first" >&2; echo "mp3enc: last words" >&2; echo "-1 0" >&3; exit 4; fi
)SH";

void writeExecutable(const QString &path, const QByteArray &content, bool executable = true)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        permissions |= QFile::ExeOwner;
    file.setPermissions(permissions);
}

} // namespace

class TestEncoderLaunch : public QObject
{
    Q_OBJECT

private slots:
    void argumentsArriveUnchanged_data();
    void argumentsArriveUnchanged();
    void handOffKeepsBytesAndDirectory();
    void failures_data();
    void failures();
    void reportsErrorsAndExitStatusArrive();
    void encoderIsReapedAfterItsPipeCloses();
    void floodIsReadInSlices();

private:
    void readRecord(const QString &directory, QList<QByteArray> &arguments, QByteArray &workingDirectory);
};

void TestEncoderLaunch::readRecord(const QString &directory, QList<QByteArray> &arguments, QByteArray &workingDirectory)
{
    const QString path = QDir(directory).filePath(u"record"_s);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), 10000);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QList<QByteArray> parts = file.readAll().split('\0');
    parts.removeLast(); // after the last NUL
    workingDirectory = parts.value(0).trimmed();
    arguments = parts.mid(1);
}

void TestEncoderLaunch::argumentsArriveUnchanged_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("blanks and quotes") << QStringList{u"/m/My Song \"live\".wav"_s, u"/o/x y.mp3"_s};
    QTest::newRow("leading dash") << QStringList{u"--"_s, u"-b 128.wav"_s, u"-o"_s};
    QTest::newRow("non-ASCII") << QStringList{u"/m/Bände/Ärger – ünd.wav"_s, u"/m/日本.mp3"_s};
    QTest::newRow("shell characters") << QStringList{u"$(touch pwned); `id` | & > x *"_s, u"a;b"_s};
    QTest::newRow("empty, tab and newline") << QStringList{u""_s, u"a\tb"_s, u"c\nd"_s, u" "_s};
}

void TestEncoderLaunch::argumentsArriveUnchanged()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir app;
    writeExecutable(app.filePath(u"mp3enc"_s), Recorder);
    const EncoderProcess process = LaunchEncoder(app.path(), arguments);
    QCOMPARE(Launch::Code(process.result), Launch::Code(LaunchResult::Started));

    QByteArray workingDirectory;
    QList<QByteArray> received;
    readRecord(app.path(), received, workingDirectory);
    QStringList decoded;
    for (const QByteArray &argument : received)
        decoded.append(QString::fromUtf8(argument));
    QCOMPARE(decoded, arguments);
    QCOMPARE(QDir(QString::fromUtf8(workingDirectory)).canonicalPath(), QDir(app.path()).canonicalPath());
    QVERIFY(!QFile::exists(app.filePath(u"pwned"_s)));
}

void TestEncoderLaunch::handOffKeepsBytesAndDirectory()
{
    QTemporaryDir app;
    QTemporaryDir caller;
    writeExecutable(app.filePath(u"mp3enc"_s), Recorder);
    // Bytes that are no UTF-8 pass as they are.
    const QList<QByteArray> arguments{"-b", "192", "song \"1\".wav", QByteArray("caf\xe9\xff.mp3"), "-"};
    HandOff handOff;
    QCOMPARE(Launch::Code(handOff.start(app.path(), QFile::encodeName(caller.path()), arguments)),
             Launch::Code(LaunchResult::Started));
    QCOMPARE(handOff.wait().exitStatus, 0);

    QByteArray workingDirectory;
    QList<QByteArray> received;
    readRecord(app.path(), received, workingDirectory);
    QCOMPARE(received, arguments);
    QCOMPARE(QDir(QString::fromUtf8(workingDirectory)).canonicalPath(), QDir(caller.path()).canonicalPath());
}

void TestEncoderLaunch::failures_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("result");
    // The numbers the trace and the "Exec Err:" message show.
    QTest::newRow("no encoder") << u"missing"_s << 2;
    QTest::newRow("no application directory") << u"no directory"_s << 3;
    QTest::newRow("not executable") << u"not executable"_s << 5;
    QTest::newRow("not a program") << u"garbage"_s << 11;
    QTest::newRow("a folder") << u"folder"_s << 5;
}

void TestEncoderLaunch::failures()
{
    QFETCH(QString, setup);
    QFETCH(int, result);
    QTemporaryDir app;
    QString directory = app.path();
    const QString encoder = app.filePath(u"mp3enc"_s);
    if (setup == u"no directory"_s)
        directory = app.filePath(u"gone"_s);
    else if (setup == u"not executable"_s)
        writeExecutable(encoder, Recorder, false);
    else if (setup == u"garbage"_s)
        writeExecutable(encoder, QByteArray(64, '\x7f'));
    else if (setup == u"folder"_s)
        QVERIFY(QDir(app.path()).mkdir(u"mp3enc"_s));

    const EncoderProcess process = LaunchEncoder(directory, {u"a.wav"_s});
    QCOMPARE(Launch::Code(process.result), result);
    QVERIFY(Launch::Failed(process.result));
    QVERIFY(!process.reports && !process.errors && !process.exitWatch);
    QCOMPARE(Launch::Code(HandOff().start(directory, QFile::encodeName(app.path()), {"a.wav"})), result);
}

void TestEncoderLaunch::reportsErrorsAndExitStatusArrive()
{
    QTemporaryDir app;
    writeExecutable(app.filePath(u"mp3enc"_s), Recorder);
    qputenv("REPORT", "yes");
    ProgressChannel channel(LaunchEncoder(app.path(), {u"a.wav"_s}));
    qunsetenv("REPORT");
    QSignalSpy reports(&channel, &ProgressChannel::reported);
    QSignalSpy ended(&channel, &ProgressChannel::ended);
    QTRY_VERIFY(channel.isReleased());
    QCOMPARE(reports.last(), (QVariantList{-1, 0}));
    QCOMPARE(ended.size(), 1);
    // An end report with exit status 4 is no conversion; the reason is the last line on stderr.
    QVERIFY(!channel.converted());
    QCOMPARE(channel.failureReason(), u"mp3enc: last words"_s);
}

void TestEncoderLaunch::encoderIsReapedAfterItsPipeCloses()
{
    QTemporaryDir app;
    writeExecutable(app.filePath(u"mp3enc"_s), "#!/bin/sh\nexec 3>&-\nsleep 0.3\n");
    while (::waitpid(-1, nullptr, 0) > 0) {
        // earlier tests' encoders, started and left on purpose
    }
    std::vector<std::unique_ptr<ProgressChannel>> channels;
    std::vector<std::unique_ptr<QSignalSpy>> reports;
    for (int i = 0; i < 3; ++i) {
        channels.push_back(std::make_unique<ProgressChannel>(LaunchEncoder(app.path(), {u"a.wav"_s})));
        reports.push_back(std::make_unique<QSignalSpy>(channels.back().get(), &ProgressChannel::reported));
    }
    // The pipes close long before the encoders end: each file has failed at once, and each encoder is
    // reaped later, by its id.
    for (const auto &channel : channels)
        QTRY_VERIFY(channel->hasEnded());
    for (const auto &spy : reports)
        QCOMPARE(*spy, (QList<QVariantList>{{0, 1}}));
    QTRY_VERIFY_WITH_TIMEOUT(
        std::all_of(channels.begin(), channels.end(), [](const auto &c) { return c->isReleased(); }), 10000);
    // Nothing of ours is left to wait for: no zombie.
    errno = 0;
    QCOMPARE(::waitpid(-1, nullptr, WNOHANG), -1);
    QCOMPARE(errno, ECHILD);
}

namespace {

qint64 residentKilobytes()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

} // namespace

void TestEncoderLaunch::floodIsReadInSlices()
{
    // yes "50 0" on the channel: other events run between the slices, and memory stays flat.
    QTemporaryDir app;
    writeExecutable(app.filePath(u"mp3enc"_s), "#!/bin/sh\nexec yes '50 0' >&3\n");
    const qint64 before = residentKilobytes();
    ProgressChannel channel(LaunchEncoder(app.path(), {u"a.wav"_s}));
    QSignalSpy reports(&channel, &ProgressChannel::reported);
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
    ticker.start(0);
#ifdef __SANITIZE_ADDRESS__
    // The sanitizer's debug build reads several times slower; a quarter of the flood shows the slices as well.
    constexpr qint64 Flood = 8 * 1024 * 1024;
#else
    constexpr qint64 Flood = 32 * 1024 * 1024;
#endif
    QTRY_VERIFY_WITH_TIMEOUT(channel.reportBytesRead() > Flood, 60000);
    QVERIFY(ticks > 100);
    QVERIFY(!reports.isEmpty());
    QCOMPARE(reports.last(), (QVariantList{50, 0}));
    QVERIFY(!channel.hasEnded());
#ifndef __SANITIZE_ADDRESS__ // AddressSanitizer keeps freed memory in quarantine: its resident size says nothing
    const qint64 grown = residentKilobytes() - before;
    QVERIFY2(grown < 16 * 1024, qPrintable(u"%1 kB more"_s.arg(grown)));
#else
    Q_UNUSED(before);
#endif
}

QTEST_GUILESS_MAIN(TestEncoderLaunch)
#include "tst_encoderlaunch.moc"
