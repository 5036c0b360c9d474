// corvalen-batch as a person or a script runs it: a child process with the real mp3enc beside it, a library
// on the disk, its own settings folder. Exit statuses, --json lines, --dry-run, --shard, Ctrl+C.
#include "TestWav.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

// An absolute path built from the CORVALEN_BIN_DIR macro, so the child is always the build's own
// binary; namesFromTags runs mp3enc from the same folder.
const QString Program = QStringLiteral(CORVALEN_BIN_DIR "/corvalen-batch");

// What run() gathers from one child; exitCode stays -1 when the child ran past the timeout or did
// not exit normally, so any comparison with a real status fails.
struct Outcome
{
    int exitCode = -1;
    // Every non-empty stdout line goes through QJsonDocument; a line that is not JSON becomes an
    // empty object, so without --json this list holds empty objects rather than nothing.
    QList<QJsonObject> lines; // with --json
    QByteArray output;
    QByteArray errors;
};

} // namespace

class TestCorvalenBatch : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void libraryThroughJson();
    void exitStatus_data();
    void exitStatus();
    void dryRunConvertsNothing();
    void shardsCoverTheLibraryOnce();
    void savedSettingsAreTheDefaults();
    void namesFromTags();
    void ctrlCOnceLetsTheRunningFileFinish();
    void ctrlCTwiceLeavesNothingHalfWritten();

private:
    // Both paths lie below m_dir: Music holds the sources and MP3 the outputs; with no name they
    // name the folder itself.
    QString library(const QString &name = {}) const { return m_dir.filePath(u"Music/"_s + name); }
    QString out(const QString &name = {}) const { return m_dir.filePath(u"MP3/"_s + name); }
    // The files below a folder, relative to it, sorted.
    static QStringList filesBelow(const QString &folder);
    // start only launches; run waits and collects, while the Ctrl+C tests drive the QProcess
    // themselves after start.
    void start(QProcess &process, const QStringList &arguments) const;
    Outcome run(const QStringList &arguments) const;
    static QList<QJsonObject> jsonLines(const QByteArray &output);

    // m_dir is the child's working directory; m_config is handed to the child as XDG_CONFIG_HOME,
    // so the settings it reads are only the ones a test writes there.
    QTemporaryDir m_dir;
    QTemporaryDir m_config;
};

// init runs before every test function, so each test starts from the same six-file library and an
// emptied settings folder, whatever the previous test wrote or left behind.
void TestCorvalenBatch::init()
{
    // A small library: two levels of folders, a loose file, a file that is no sound at all, and a text file.
    QVERIFY(QDir(m_dir.path()).removeRecursively() && QDir().mkpath(library(u"Artist/Album"_s)));
    // Emptying m_config each time keeps a QUENTARIS.ini written by one test from changing the
    // defaults of the next.
    QVERIFY(QDir(m_config.path()).removeRecursively() && QDir().mkpath(m_config.path()));
    QVERIFY(WriteSineWav(library(u"loose.wav"_s), 1));
    QVERIFY(WriteSineWav(library(u"Artist/one.wav"_s), 1));
    QVERIFY(WriteSineWav(library(u"Artist/Album/01 - Intro.wav"_s), 1));
    QVERIFY(WriteSineWav(library(u"Artist/Album/02 - Outro.wav"_s), 1));
    // broken.wav has a sound file's name but holds plain text, so it is taken up as a source and
    // fails; that failure is why whole-library runs end with status 1.
    QFile broken(library(u"Artist/Album/broken.wav"_s));
    QVERIFY(broken.open(QIODevice::WriteOnly) && broken.write("not a sound") > 0);
    broken.close();
    // notes.txt is not a .wav, and every whole-library check expects exactly five inputs, so it
    // must never be listed.
    QFile notes(library(u"notes.txt"_s));
    QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("liner notes") > 0);
}

QStringList TestCorvalenBatch::filesBelow(const QString &folder)
{
    QStringList files;
    // Hidden and System are included so that no leftover file, such as a half-written output,
    // escapes the listing; sorting makes the comparison independent of iteration order.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

void TestCorvalenBatch::start(QProcess &process, const QStringList &arguments) const
{
    // The child gets the full system environment with only XDG_CONFIG_HOME replaced.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_CONFIG_HOME"_s, m_config.path());
    process.setProcessEnvironment(environment);
    // Relative arguments such as "Music/loose.wav" and "MP3" in exitStatus resolve against this
    // folder.
    process.setWorkingDirectory(m_dir.path());
    // With stdin on the null device there is no person to ask, which libraryThroughJson relies on
    // for an existing output to be kept without a question.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(Program, arguments);
}

Outcome TestCorvalenBatch::run(const QStringList &arguments) const
{
    QProcess process;
    start(process, arguments);
    Outcome outcome;
    // After two minutes the default Outcome, with exitCode -1 and nothing read, is returned.
    if (!process.waitForFinished(120000))
        return outcome;
    // A crash or kill counts as -1, never as the exit code QProcess happens to report.
    outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.output = process.readAllStandardOutput();
    outcome.errors = process.readAllStandardError();
    // Only stdout is parsed; the summary line arrives on stderr, as the checks on outcome.errors
    // show.
    outcome.lines = jsonLines(outcome.output);
    return outcome;
}

QList<QJsonObject> TestCorvalenBatch::jsonLines(const QByteArray &output)
{
    QList<QJsonObject> lines;
    // The trailing newline leaves an empty last piece, which the isEmpty check skips.
    for (const QByteArray &line : output.split('\n')) {
        if (!line.isEmpty())
            lines.append(QJsonDocument::fromJson(line).object());
    }
    return lines;
}

void TestCorvalenBatch::libraryThroughJson()
{
    // An output that is there already and no terminal to ask: it is kept, and said so.
    QVERIFY(QDir().mkpath(out()));
    // Four bytes that are no MP3; the size check below proves the file was left untouched.
    QFile kept(out(u"loose.mp3"_s));
    QVERIFY(kept.open(QIODevice::WriteOnly) && kept.write("mine") == 4);
    kept.close();

    // With -j 2 the files convert in parallel and the JSON lines may come in any order, hence the
    // map keyed by input.
    const Outcome outcome =
        run({u"-r"_s, u"--keep-folders"_s, u"--json"_s, u"-j"_s, u"2"_s, u"-o"_s, out(), library()});
    QCOMPARE(outcome.exitCode, 1); // the broken file failed
    // QMap keeps its keys sorted, so keys() can be compared with a sorted list of the five
    // sources.
    QMap<QString, QJsonObject> byInput;
    for (const QJsonObject &line : outcome.lines)
        byInput.insert(line.value(u"input"_s).toString(), line);
    QCOMPARE(
        byInput.keys(),
        (QStringList{library(u"Artist/Album/01 - Intro.wav"_s), library(u"Artist/Album/02 - Outro.wav"_s),
                     library(u"Artist/Album/broken.wav"_s), library(u"Artist/one.wav"_s), library(u"loose.wav"_s)}));
    const QJsonObject intro = byInput.value(library(u"Artist/Album/01 - Intro.wav"_s));
    QCOMPARE(intro.value(u"outcome"_s).toString(), u"converted"_s);
    QCOMPARE(intro.value(u"output"_s).toString(), out(u"Artist/Album/01 - Intro.mp3"_s));
    QVERIFY(intro.value(u"seconds"_s).toDouble() > 0);
    const QJsonObject broken = byInput.value(library(u"Artist/Album/broken.wav"_s));
    QCOMPARE(broken.value(u"outcome"_s).toString(), u"failed"_s);
    QVERIFY2(!broken.value(u"reason"_s).toString().isEmpty(), "a failure says why");
    const QJsonObject loose = byInput.value(library(u"loose.wav"_s));
    QCOMPARE(loose.value(u"outcome"_s).toString(), u"skipped"_s);
    QCOMPARE(loose.value(u"reason"_s).toString(), u"the output exists"_s);

    // broken.wav leaves no output, and loose.mp3 is still the four-byte file written above.
    QCOMPARE(filesBelow(out()), (QStringList{u"Artist/Album/01 - Intro.mp3"_s, u"Artist/Album/02 - Outro.mp3"_s,
                                             u"Artist/one.mp3"_s, u"loose.mp3"_s}));
    // More than 1000 bytes shows a real encode, not an empty or placeholder file.
    QVERIFY(QFileInfo(out(u"Artist/one.mp3"_s)).size() > 1000);
    QCOMPARE(QFileInfo(out(u"loose.mp3"_s)).size(), 4);
    QVERIFY(outcome.errors.contains("3 converted, 1 failed, 1 skipped in "));

    // Brought up to date: what is converted is left alone without a question, the broken file fails again.
    const Outcome again = run({u"-r"_s, u"--keep-folders"_s, u"--skip-done"_s, u"--json"_s, u"-o"_s, out(), library()});
    QCOMPARE(again.exitCode, 1);
    int skipped = 0;
    for (const QJsonObject &line : again.lines)
        skipped += line.value(u"outcome"_s).toString() == u"skipped"_s;
    QCOMPARE(skipped, 4);
}

void TestCorvalenBatch::exitStatus_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("said");

    // Each row: arguments, expected exit status, and a text that must appear on stdout or stderr.
    QTest::newRow("all converted") << QStringList{u"-o"_s, u"MP3"_s, u"Music/loose.wav"_s} << 0
                                   << QByteArray("1 converted in ");
    QTest::newRow("a file failed") << QStringList{u"-o"_s, u"MP3"_s, u"Music/Artist/Album/broken.wav"_s} << 1
                                   << QByteArray("0 converted, 1 failed in ");
    // A missing source is reported as failed and makes the status 1 even though loose.wav
    // converts.
    QTest::newRow("a source that is not there")
        << QStringList{u"-o"_s, u"MP3"_s, u"Music/gone.wav"_s, u"Music/loose.wav"_s} << 1
        << QByteArray("failed  Music/gone.wav: not found");
    // Without -r only loose.wav, lying directly in Music, is converted.
    QTest::newRow("a folder without sub-folders")
        << QStringList{u"-o"_s, u"MP3"_s, u"Music"_s} << 0 << QByteArray("1 converted in ");
    // Usage errors exit with 2 and a message starting with the program's name.
    QTest::newRow("bad usage") << QStringList{u"--jobs"_s, u"many"_s, u"Music"_s} << 2 << QByteArray("corvalen-batch:");
    QTest::newRow("no source") << QStringList{} << 2 << QByteArray("corvalen-batch:");
}

void TestCorvalenBatch::exitStatus()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, said);
    const Outcome outcome = run(arguments);
    QCOMPARE(outcome.exitCode, exitCode);
    // The expected text may sit on either stream, so both are searched; on failure all of it is
    // printed.
    const QByteArray all = outcome.output + outcome.errors;
    QVERIFY2(all.contains(said), all.constData());
}

void TestCorvalenBatch::dryRunConvertsNothing()
{
    QVERIFY(QDir().mkpath(out()));
    QFile kept(out(u"one.mp3"_s));
    QVERIFY(kept.open(QIODevice::WriteOnly) && kept.write("mine") == 4);
    kept.close();
    // Without --keep-folders Artist/one.wav maps to MP3/one.mp3, which exists, so it is the one
    // file to skip.
    const Outcome outcome = run({u"-r"_s, u"--dry-run"_s, u"-o"_s, out(), library()});
    QCOMPARE(outcome.exitCode, 0);
    QCOMPARE(filesBelow(out()), QStringList{u"one.mp3"_s});
    const QByteArray converted = "would convert  " + QFile::encodeName(library(u"loose.wav"_s)) + " -> " +
                                 QFile::encodeName(out(u"loose.mp3"_s));
    QVERIFY2(outcome.output.contains(converted), outcome.output.constData());
    const QByteArray skipped = "would skip  " + QFile::encodeName(library(u"Artist/one.wav"_s)) + ": the output exists";
    QVERIFY2(outcome.output.contains(skipped), outcome.output.constData());
    // Four to convert: loose, Intro, Outro and broken.wav, which a dry run does not try to decode.
    QVERIFY(outcome.output.contains("Dry run: 4 to convert, 0 refused, 1 to skip"));

    // As JSON, each line says it was a dry run.
    const Outcome json = run({u"-r"_s, u"--dry-run"_s, u"--json"_s, u"-o"_s, out(), library()});
    // One line for each of the five .wav sources.
    QCOMPARE(json.lines.size(), 5);
    for (const QJsonObject &line : json.lines)
        QCOMPARE(line.value(u"dry_run"_s).toBool(), true);
    QCOMPARE(filesBelow(out()), QStringList{u"one.mp3"_s});
}

void TestCorvalenBatch::shardsCoverTheLibraryOnce()
{
    // The second half runs on a copy of the library mounted elsewhere: the shards still split it exactly.
    QVERIFY(QFile::link(library(), m_dir.filePath(u"Elsewhere"_s)));
    QStringList converted;
    for (const QString &shard : {u"0/2"_s, u"1/2"_s}) {
        // Both shards write into the same out("shards") folder.
        const QString root = shard == u"0/2"_s ? library() : m_dir.filePath(u"Elsewhere/"_s);
        const Outcome outcome =
            run({u"-r"_s, u"--keep-folders"_s, u"--json"_s, u"--shard"_s, shard, u"-o"_s, out(u"shards"_s), root});
        // Either status is accepted, since broken.wav falls into only one of the two shards.
        QVERIFY(outcome.exitCode == 0 || outcome.exitCode == 1);
        for (const QJsonObject &line : outcome.lines)
            converted.append(QDir(root).relativeFilePath(line.value(u"input"_s).toString()));
    }
    converted.sort();
    QCOMPARE(converted, (QStringList{u"Artist/Album/01 - Intro.wav"_s, u"Artist/Album/02 - Outro.wav"_s,
                                     u"Artist/Album/broken.wav"_s, u"Artist/one.wav"_s, u"loose.wav"_s}));
}

void TestCorvalenBatch::savedSettingsAreTheDefaults()
{
    // The window saved an output folder, "Include SubDirectory" and "Keep sub-folders": they hold unless the
    // command line says otherwise.
    QFile ini(m_config.filePath(u"QUENTARIS.ini"_s));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // The window's keys: output folder, sub-folders included, folders kept.
    ini.write("[Setting]\nOutDir=" + QFile::encodeName(out(u"saved"_s)) + "\nincludeSubDir=1\nKeepFolders=1\n");
    ini.close();
    // No -o and no -r: the saved settings supply both, and broken.wav makes the status 1.
    const Outcome outcome = run({u"--json"_s, library()});
    QCOMPARE(outcome.exitCode, 1);
    QCOMPARE(filesBelow(out(u"saved"_s)),
             (QStringList{u"Artist/Album/01 - Intro.mp3"_s, u"Artist/Album/02 - Outro.mp3"_s, u"Artist/one.mp3"_s,
                          u"loose.mp3"_s}));
    // --no-recursive and -o override the saved values; only loose.wav converts, and broken.wav is
    // never reached, so the status is 0.
    const Outcome flat = run({u"--json"_s, u"--no-recursive"_s, u"-o"_s, out(u"flat"_s), library()});
    QCOMPARE(flat.exitCode, 0);
    QCOMPARE(filesBelow(out(u"flat"_s)), QStringList{u"loose.mp3"_s});
    // The window's settings file is read, never written.
    QCOMPARE(QDir(m_config.path()).entryList(QDir::Files), QStringList{u"QUENTARIS.ini"_s});
}

void TestCorvalenBatch::namesFromTags()
{
    // A tagged library: two discs of one album, a file without tags, and a title FAT would refuse.
    const QString tagged = m_dir.filePath(u"Tagged/"_s);
    QVERIFY(QDir().mkpath(tagged + u"cd1"_s) && QDir().mkpath(tagged + u"cd2"_s));
    // ITRK "1/9" comes out as 01: the part before the slash, padded to two digits by {track:02}.
    QVERIFY(WriteTaggedWav(QFile::encodeName(tagged + u"cd1/x.wav"_s),
                           {{"INAM", "Intro"}, {"IART", "Solo"}, {"IPRD", "Live"}, {"ITRK", "1/9"}, {"ICRD", "1999"}},
                           {{"TPE2", "The Band"}}));
    QVERIFY(
        WriteTaggedWav(QFile::encodeName(tagged + u"cd2/x.wav"_s),
                       {{"INAM", "What? Now"}, {"IART", "Solo"}, {"IPRD", "Live"}, {"ITRK", "12"}, {"ICRD", "1999"}},
                       {{"TPE2", "The Band"}}));
    QVERIFY(WriteSineWav(tagged + u"bare.wav"_s, 1));
    // Both discs land in one folder because the pattern has no disc field; the untagged bare.wav
    // gets "Unknown Artist", "Unknown Album", an empty year and track, and its file name as title.
    const QString pattern = u"{albumartist}/{year} - {album}/{track:02} - {title}"_s;

    // The dry run names what the run will write, and writes nothing.
    const Outcome dry = run({u"-r"_s, u"--dry-run"_s, u"--name-pattern"_s, pattern, u"-o"_s, out(), tagged});
    QCOMPARE(dry.exitCode, 0);
    for (const QString &name :
         {u"The Band/1999 - Live/01 - Intro.mp3"_s, u"Unknown Artist/ - Unknown Album/ - bare.mp3"_s})
        QVERIFY2(dry.output.contains(QByteArray(" -> " + QFile::encodeName(out(name)))), dry.output.constData());
    // Not even the output folder is created.
    QVERIFY(!QFileInfo::exists(out()));

    const Outcome outcome = run({u"-r"_s, u"--json"_s, u"--name-pattern"_s, pattern, u"-o"_s, out(), tagged});
    QCOMPARE(outcome.exitCode, 0);
    // "What? Now" keeps its question mark because --portable-names is not given.
    const QStringList written{u"The Band/1999 - Live/01 - Intro.mp3"_s, u"The Band/1999 - Live/12 - What? Now.mp3"_s,
                              u"Unknown Artist/ - Unknown Album/ - bare.mp3"_s};
    QCOMPARE(filesBelow(out()), written);
    QProcess tags;
    // The tags are read back from the written MP3 with mp3enc, which prints them as one JSON
    // object.
    tags.start(QStringLiteral(CORVALEN_BIN_DIR "/mp3enc"), {u"--print-tags"_s, out(written[1])});
    QVERIFY(tags.waitForFinished(60000));
    const QJsonObject told = QJsonDocument::fromJson(tags.readAllStandardOutput()).object();
    QCOMPARE(told.value(u"title"_s).toString(), u"What? Now"_s);
    QCOMPARE(told.value(u"albumartist"_s).toString(), u"The Band"_s);

    // Again with the pattern saved by the window and "Skip files already converted": the same names are found.
    QFile ini(m_config.filePath(u"QUENTARIS.ini"_s));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Setting]\nNamePattern=" + pattern.toUtf8() + "\n");
    ini.close();
    // No --name-pattern here: the saved one must yield the same names, so --skip-done finds all
    // three outputs.
    const Outcome again = run({u"-r"_s, u"--json"_s, u"--skip-done"_s, u"-o"_s, out(), tagged});
    QCOMPARE(again.exitCode, 0);
    QStringList skipped;
    for (const QJsonObject &line : again.lines) {
        QCOMPARE(line.value(u"reason"_s).toString(), u"converted already"_s);
        skipped.append(QDir(out()).relativeFilePath(line.value(u"output"_s).toString()));
    }
    skipped.sort();
    QCOMPARE(skipped, written);

    // Names every drive takes.
    const Outcome portable = run({u"-r"_s, u"--json"_s, u"--portable-names"_s, u"--name-pattern"_s, u"{title}"_s,
                                  u"-o"_s, out(u"stick"_s), tagged + u"cd2"_s});
    QCOMPARE(portable.exitCode, 0);
    QCOMPARE(filesBelow(out(u"stick"_s)), QStringList{u"What_ Now.mp3"_s});
}

void TestCorvalenBatch::ctrlCOnceLetsTheRunningFileFinish()
{
    // A short file first, then a long one that is converting when Ctrl+C comes, then one that never starts.
    QVERIFY(QDir(library()).removeRecursively() && QDir().mkpath(library()));
    QVERIFY(WriteSineWav(library(u"1 short.wav"_s), 1));
    // The long file is made big enough to be still converting when the signal arrives.
    QVERIFY(WriteSineWav(library(u"2 long.wav"_s), 240, 22050, 1));
    QVERIFY(WriteSineWav(library(u"3 never.wav"_s), 1));
    QProcess process;
    // With -j 1 only one file converts at a time, so at the signal exactly one file is under way.
    start(process, {u"--json"_s, u"-j"_s, u"1"_s, u"-o"_s, out(), library()});
    QVERIFY(process.waitForStarted());
    // The first JSON line means the short file is done and, with one job, the long one has begun.
    QTRY_VERIFY_WITH_TIMEOUT(process.canReadLine(), 60000); // the short one is over; the long one converts
    // SIGINT is the signal a terminal sends for Ctrl+C.
    QCOMPARE(::kill(pid_t(process.processId()), SIGINT), 0);
    QVERIFY(process.waitForFinished(120000));
    // Status 130 for a run cut short by Ctrl+C.
    QCOMPARE(process.exitCode(), 130);
    const QList<QJsonObject> lines = jsonLines(process.readAllStandardOutput());
    // Two lines: the short and the long file; "3 never.wav" gets none because it never started.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[1].value(u"input"_s).toString(), library(u"2 long.wav"_s));
    QCOMPARE(lines[1].value(u"outcome"_s).toString(), u"converted"_s);
    QCOMPARE(filesBelow(out()), (QStringList{u"1 short.mp3"_s, u"2 long.mp3"_s}));
    const QByteArray errors = process.readAllStandardError();
    QVERIFY2(errors.contains("Ctrl+C again stops them now.\nCancelled after 2 of 3: 2 converted in "),
             errors.constData());
}

void TestCorvalenBatch::ctrlCTwiceLeavesNothingHalfWritten()
{
    QVERIFY(QDir(library()).removeRecursively() && QDir().mkpath(library()));
    QVERIFY(WriteSineWav(library(u"1 short.wav"_s), 1));
    // Longer still, so the second signal comes well before this encode could end.
    QVERIFY(WriteSineWav(library(u"2 long.wav"_s), 600, 22050, 1));
    QProcess process;
    start(process, {u"--json"_s, u"-j"_s, u"1"_s, u"-o"_s, out(), library()});
    QVERIFY(process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(process.canReadLine(), 60000);
    QCOMPARE(::kill(pid_t(process.processId()), SIGINT), 0);
    // A second signal sent before the first is taken would be the same one: it goes once the first is heard.
    QByteArray errors;
    // Stderr is gathered until the notice shows the first signal was handled.
    QTRY_VERIFY_WITH_TIMEOUT((errors += process.readAllStandardError()).contains("Ctrl+C again"), 60000);
    QCOMPARE(::kill(pid_t(process.processId()), SIGINT), 0);
    QVERIFY(process.waitForFinished(120000));
    QCOMPARE(process.exitCode(), 130);
    const QList<QJsonObject> lines = jsonLines(process.readAllStandardOutput());
    QCOMPARE(lines.size(), 2);
    // The long file's line reports failure, and no output for it remains.
    QCOMPARE(lines[1].value(u"outcome"_s).toString(), u"failed"_s);
    // The long file's output is not there, nor anything the encoder had begun.
    QCOMPARE(filesBelow(out()), QStringList{u"1 short.mp3"_s});
}

// A test main with no GUI application object.
QTEST_GUILESS_MAIN(TestCorvalenBatch)
#include "tst_corvalenbatch.moc"
