// The tags of inputs as mp3enc --print-tags tells them: with the real encoder on small files, in bounded
// batches, and with encoders that die, hang, or say something else; cancelled, and gone while reading.
#include "TagReader.h"
#include "TestWav.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <map>

using namespace Qt::StringLiterals;

// Lets QSignalSpy keep the tags argument in a QVariant, which value<InputTags>() unpacks further
// down.
Q_DECLARE_METATYPE(InputTags)

// For a failing comparison: every field.
char *toString(const FileTags &tags)
{
    // QCOMPARE of two FileTags finds this overload and prints both sides when they differ, fields
    // joined by '|'.
    return QTest::toString(QStringList{tags.title, tags.artist, tags.albumArtist, tags.album, tags.track, tags.disc,
                                       tags.year, tags.genre, tags.comment}
                               .join(u'|'));
}

namespace {

// What a reader told, by input number.
struct Told
{
    // The input as the reader reported it, so a test can check it against what was passed at that
    // number.
    QByteArray input;
    InputTags tags;
};

// "read", "unreadable: REASON" or "not read: REASON".
QString outcomeText(const InputTags &tags)
{
    // NotRead breaks out to the final return, as would any value the switch does not list.
    switch (tags.outcome) {
    case InputTags::Outcome::Read:
        return u"read"_s;
    case InputTags::Outcome::Unreadable:
        return u"unreadable: "_s + tags.reason;
    case InputTags::Outcome::NotRead:
        break;
    }
    return u"not read: "_s + tags.reason;
}

void writeScript(const QString &path, const QByteArray &body)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // --print-tags -- NAME...: `line NAME` prints the tag line of one input
    file.write("#!/bin/sh\nshift 2\nline() { printf '{\"file\": \"%s\", \"title\": \"T %s\"}\\n' \"$1\" \"$1\"; }\n" +
               body + '\n');
    file.close();
    // Without the owner's execute bit the reader could not start the script.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

pid_t pidIn(const QString &pidFile)
{
    QFile file(pidFile);
    // 0 when the file is not there yet, cannot be opened, or holds no number.
    return file.open(QIODevice::ReadOnly) ? pid_t(file.readAll().trimmed().toLong()) : 0;
}

// Gone: reaped, so that not even a zombie is left. A helper of the encoder is no child of ours, and whoever
// takes orphans may leave it a zombie for a while: dead is enough for it.
bool processGone(const QString &pidFile, bool deadIsEnough = false)
{
    // No pid yet counts as not gone, so a QTRY keeps waiting until the pid file is written.
    const pid_t pid = pidIn(pidFile);
    if (pid <= 0)
        return false;
    // ESRCH from signal 0 means no such process is left, not even a zombie.
    if (::kill(pid, 0) != 0 && errno == ESRCH)
        return true;
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    // In /proc/PID/stat the state follows the command name in parentheses; Z is a zombie.
    return deadIsEnough && stat.open(QIODevice::ReadOnly) && stat.readAll().contains(") Z ");
}

} // namespace

class TestTagReader : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void readsWithTheRealEncoder();
    void batchesAreBounded();
    void failures_data();
    void failures();
    void cancelStopsEverything();
    void aSlotMayCancel();
    void goneWhileReading();

private:
    // Reads inputs and waits for finished(); the told tags by number.
    std::map<qint64, Told> readAll(TagReader &reader, const QList<QByteArray> &inputs,
                                   const QStringList &tagSwitches = {});

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousDirectory;
};

void TestTagReader::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_previousDirectory = QDir::currentPath();
    // Scripts write helper, encoder and hang into the current folder, and most inputs are relative
    // names, so each test runs inside its own temporary folder.
    QVERIFY(QDir::setCurrent(m_dir->path()));
}

void TestTagReader::cleanup()
{
    // Leaves the temporary folder before it is removed, so it is never deleted while still the
    // current folder.
    QDir::setCurrent(m_previousDirectory);
    m_dir.reset();
}

std::map<qint64, Told> TestTagReader::readAll(TagReader &reader, const QList<QByteArray> &inputs,
                                              const QStringList &tagSwitches)
{
    std::map<qint64, Told> told;
    const QMetaObject::Connection connection = connect(
        &reader, &TagReader::tagsRead, this, [&told](qint64 number, const QByteArray &input, const InputTags &tags) {
            // On failure QVERIFY2 returns from the lambda, so a second report of a number is
            // recorded as a failure and dropped.
            QVERIFY2(told.count(number) == 0, "an input told twice");
            told[number] = {input, tags};
        });
    QSignalSpy finished(&reader, &TagReader::finished);
    const qint64 first = reader.read(inputs, tagSwitches);
    // QTRY_COMPARE_WITH_TIMEOUT ends with a bare return on failure, which a function returning a
    // map cannot hold, so it runs inside a lambda returning void. The 30 s allow for the real
    // encoder.
    [&finished] { QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000); }();
    // The lambda refers to told on this frame; disconnecting stops it from being called after
    // readAll returns.
    disconnect(connection);
    qint64 number = first;
    // std::map runs in ascending order, so any gap or offset from the first number read() returned
    // shows up. Together with the callers' size checks, this means each input was told exactly
    // once.
    for (const auto &entry : told) {
        if (entry.first != number++)
            QTest::qFail("inputs are not numbered one after another", __FILE__, __LINE__);
    }
    return told;
}

void TestTagReader::readsWithTheRealEncoder()
{
    // The first list uses RIFF INFO ids and the second ID3v2 frame ids; the expected tags further
    // down take values from both.
    QVERIFY(WriteTaggedWav("01.wav",
                           {{"INAM", "Hells Bells"},
                            {"IART", "AC/DC"},
                            {"IPRD", "Back in Black"},
                            {"ITRK", "1"},
                            {"ICRD", "1980-07-25"},
                            {"IGNR", "Hard Rock"}},
                           {{"TPE2", "Various"}, {"TPOS", "1/2"}}));
    QVERIFY(WriteSineWav(u"plain.wav"_s, 1));
    // A name whose leading bytes are not valid UTF-8, and next a name starting with '-', must both
    // reach the encoder as they are.
    QVERIFY(WriteTaggedWav("\xff\xfe name.wav", {{"INAM", "Not UTF-8"}}, {}));
    QVERIFY(WriteTaggedWav("-dash.wav", {{"INAM", "Dash"}}, {}));
    QFile text(u"words.wav"_s);
    QVERIFY(text.open(QIODevice::WriteOnly) && text.write("no audio here") > 0);
    text.close();

    // The real mp3enc is run from the folder the build names as CORVALEN_BIN_DIR.
    TagReader reader(QStringLiteral(CORVALEN_BIN_DIR));
    TagReader::Limits limits;
    // At most two files per batch splits the seven inputs into at least four batches, so numbering
    // must continue across batches.
    limits.filesPerBatch = 2;
    reader.setLimits(limits);
    // A full path to a file that is not audio, a missing file, and 01.wav twice. Each of them gets
    // its own report.
    const QList<QByteArray> inputs{"01.wav",
                                   "plain.wav",
                                   "\xff\xfe name.wav",
                                   "-dash.wav",
                                   QFile::encodeName(m_dir->filePath(u"words.wav"_s)),
                                   "missing.wav",
                                   "01.wav"};
    const std::map<qint64, Told> told = readAll(reader, inputs);
    QCOMPARE(told.size(), size_t(inputs.size()));

    FileTags full;
    full.title = u"Hells Bells"_s;
    full.artist = u"AC/DC"_s;
    full.albumArtist = u"Various"_s;
    full.album = u"Back in Black"_s;
    full.track = u"1"_s;
    full.disc = u"1/2"_s;
    full.year = u"1980"_s; // ID3v2.3 keeps the year of a date
    full.genre = u"Hard Rock"_s;
    // Both copies of 01.wav, at 0 and 6, give the full tags.
    for (const qint64 number : {0, 6}) {
        QCOMPARE(told.at(number).input, inputs.at(number));
        QCOMPARE(outcomeText(told.at(number).tags), u"read"_s);
        QCOMPARE(told.at(number).tags.tags, full);
    }
    QCOMPARE(outcomeText(told.at(1).tags), u"read"_s);
    QCOMPARE(told.at(1).tags.tags, FileTags());
    QCOMPARE(told.at(2).tags.tags.title, u"Not UTF-8"_s);
    QCOMPARE(told.at(3).tags.tags.title, u"Dash"_s);
    // The not-audio file and the missing one are both unreadable with some reason. The reason
    // comes from the encoder and is not pinned.
    for (const qint64 number : {4, 5}) {
        QCOMPARE(told.at(number).tags.outcome, InputTags::Outcome::Unreadable);
        QVERIFY2(!told.at(number).tags.reason.isEmpty(), told.at(number).input.constData());
    }
    // Once finished() has come, the reader no longer counts as reading.
    QVERIFY(!reader.isReading());

    // with the tag switches of the options, what a conversion with them would write
    const std::map<qint64, Told> given =
        readAll(reader, {"01.wav"}, {u"--ta"_s, u"Given Artist"_s, u"--tn"_s, u"007"_s});
    QCOMPARE(given.size(), size_t(1));
    full.artist = u"Given Artist"_s;
    full.track = u"7"_s;
    QCOMPARE(given.begin()->second.tags.tags, full);
}

void TestTagReader::batchesAreBounded()
{
    // Each call records its count of inputs and the bytes of their names.
    const QString app = m_dir->filePath(u"app"_s);
    QVERIFY(QDir().mkpath(app));
    // n sums each name's length plus one. Each call appends "COUNT BYTES" to calls, then prints a
    // tag line for each name.
    writeScript(app + u"/mp3enc"_s, "n=0; for f; do n=$((n + ${#f} + 1)); done\n"
                                    "echo \"$# $n\" >> \"" +
                                        QFile::encodeName(m_dir->filePath(u"calls"_s)) +
                                        "\"\n"
                                        "for f; do line \"$f\"; done");
    TagReader reader(app);
    TagReader::Limits limits;
    limits.filesPerBatch = 5;
    limits.argumentBytes = 40;
    // Up to three encoders at once, yet each input must still be told under its own number.
    limits.processes = 3;
    reader.setLimits(limits);
    QList<QByteArray> inputs;
    for (int i = 0; i < 23; ++i)
        inputs.append(QByteArray(i % 4 == 0 ? 30 : 2, char('a' + i % 26)) + QByteArray::number(i));
    const std::map<qint64, Told> told = readAll(reader, inputs);
    QCOMPARE(told.size(), size_t(inputs.size()));
    for (qint64 i = 0; i < inputs.size(); ++i) {
        QCOMPARE(told.at(i).input, inputs.at(i));
        QCOMPARE(told.at(i).tags.tags.title, u"T "_s + QString::fromUtf8(inputs.at(i)));
    }
    QFile calls(m_dir->filePath(u"calls"_s));
    QVERIFY(calls.open(QIODevice::ReadOnly));
    int files = 0;
    // Each line is one call: its count must lie in 1..5, and its bytes stay within 40 unless it
    // went alone. The counts must sum to the number of inputs.
    for (const QByteArray &call : calls.readAll().trimmed().split('\n')) {
        const QList<QByteArray> counts = call.split(' ');
        QVERIFY2(counts.at(0).toInt() >= 1 && counts.at(0).toInt() <= 5, call.constData());
        // a name longer than the limit still goes, alone
        QVERIFY2(counts.at(1).toInt() <= 40 || counts.at(0).toInt() == 1, call.constData());
        files += counts.at(0).toInt();
    }
    QCOMPARE(files, inputs.size());
}

void TestTagReader::failures_data()
{
    QTest::addColumn<QByteArray>("script"); // empty: there is no mp3enc
    QTest::addColumn<QStringList>("outcomes");

    const QString noLine = u"not read: mp3enc answered with something that is no tag line"_s;
    // mid(10) cuts the 10 characters of "not read: ", so a given-up input carries the last reason
    // without its own prefix.
    const QString given = u"not read: not tried after 3 batches in a row that told nothing; the last: "_s;
    QTest::newRow("no encoder") << QByteArray()
                                << QStringList(3, u"not read: %app/mp3enc could not be started (error 2)"_s);
    QTest::newRow("dies at the second input")
        << QByteArray("line \"$1\"; kill -SEGV $$")
        << QStringList{u"read"_s, u"not read: mp3enc ended by signal 11"_s, u"read"_s};
    QTest::newRow("ends at the second with its reason")
        << QByteArray("line \"$1\"; echo 'mp3enc: out of memory' >&2; exit 5")
        << QStringList{u"read"_s, u"not read: mp3enc ended with status 5: mp3enc: out of memory"_s, u"read"_s};
    QTest::newRow("an input it cannot read") << QByteArray("for f; do printf '{\"file\": \"%s\", \"error\": \"no "
                                                           "audio\"}\\n' \"$f\"; done; exit 1")
                                             << QStringList(3, u"unreadable: no audio"_s);
    // Each call only prints hello. The first three inputs get noLine; after three such batches in
    // a row, the fourth and fifth are not tried.
    QTest::newRow("garbage") << QByteArray("echo hello")
                             << QStringList{noLine, noLine, noLine, given + noLine.mid(10), given + noLine.mid(10)};
    // A line for a file that was not asked follows the first input's line, and the outcomes
    // alternate read and noLine.
    QTest::newRow("another file's line") << QByteArray("line \"$1\"; line other")
                                         << QStringList{u"read"_s, noLine, u"read"_s, noLine, u"read"_s};
    // Two million x's before any line feed count as no tag line, like garbage.
    QTest::newRow("a line too long") << QByteArray("head -c 2000000 /dev/zero | tr '\\0' x; echo")
                                     << QStringList{noLine, noLine, noLine, given + noLine.mid(10),
                                                    given + noLine.mid(10)};
    // 0.3 s is the silenceMs of 300 set below.
    const QString silent = u"not read: mp3enc gave no answer for 0.3 s"_s;
    QTest::newRow("hangs, with a helper")
        << QByteArray("sleep 1000 & echo $! > helper; wait")
        << QStringList{silent, silent, silent, given + silent.mid(10), given + silent.mid(10)};
    QTest::newRow("answers, then hangs") << QByteArray("line \"$1\"; sleep 1000 & echo $! > helper; wait")
                                         << QStringList{u"read"_s, silent, u"read"_s, silent, u"read"_s};
    // The helper keeps the output pipe open after the script ends, yet all five inputs are told as
    // read.
    QTest::newRow("a helper keeps the output open")
        << QByteArray("for f; do line \"$f\"; done; sleep 1000 & echo $! > helper") << QStringList(5, u"read"_s);
    QTest::newRow("no line feed at the end")
        << QByteArray("for f; do line \"$f\"; done | head -c -1") << QStringList(4, u"read"_s);
}

void TestTagReader::failures()
{
    QFETCH(QByteArray, script);
    QFETCH(QStringList, outcomes);
    const QString app = m_dir->filePath(u"app"_s);
    QVERIFY(QDir().mkpath(app));
    if (!script.isEmpty())
        writeScript(app + u"/mp3enc"_s, script);
    TagReader reader(app);
    TagReader::Limits limits;
    // One encoder at a time and a 0.3 s silence limit keep the hang rows short and their order
    // fixed.
    limits.processes = 1;
    limits.silenceMs = 300;
    reader.setLimits(limits);
    QList<QByteArray> inputs;
    // One-letter inputs: a, b, c and so on.
    for (qsizetype i = 0; i < outcomes.size(); ++i)
        inputs.append(QByteArray(1, char('a' + i)));
    const std::map<qint64, Told> told = readAll(reader, inputs);
    QStringList seen;
    // told is ordered by number, so seen follows the inputs' order.
    for (const auto &[number, one] : told)
        seen.append(outcomeText(one.tags));
    outcomes.replaceInStrings(u"%app"_s, app);
    QCOMPARE(seen, outcomes);
    // a helper that outlived its encoder is no business of the reader's
    if (const pid_t helper = pidIn(u"helper"_s); helper > 0)
        ::kill(helper, SIGKILL);
}

void TestTagReader::cancelStopsEverything()
{
    const QString app = m_dir->filePath(u"app"_s);
    QVERIFY(QDir().mkpath(app));
    // While the file hang exists, the script writes its own pid, starts a helper and waits.
    // Without it, it prints the lines.
    writeScript(app + u"/mp3enc"_s, "if [ -e hang ]; then echo $$ > encoder; sleep 1000 & echo $! > helper; wait; fi\n"
                                    "for f; do line \"$f\"; done");
    // Opening for writing creates hang empty; the temporary QFile closes at the end of the
    // statement.
    QFile(u"hang"_s).open(QIODevice::WriteOnly);
    TagReader reader(app);
    QSignalSpy told(&reader, &TagReader::tagsRead);
    QSignalSpy finished(&reader, &TagReader::finished);
    QCOMPARE(reader.read(QList<QByteArray>{"a", "b", "c"}), 0);
    // Both processes are running once helper exists.
    QTRY_VERIFY(QFile::exists(u"helper"_s));
    reader.cancel();
    QVERIFY(!reader.isReading());
    // The encoder must be reaped. The helper, which is no child of ours, need only be dead.
    QTRY_VERIFY(processGone(u"encoder"_s));
    QTRY_VERIFY(processGone(u"helper"_s, true));
    // Cancel tells nothing, not even finished().
    QCOMPARE(told.size(), 0);
    QCOMPARE(finished.size(), 0);

    // and it reads again, numbering on
    QFile::remove(u"hang"_s);
    // a, b and c took numbers 0 to 2 although none was told, so d gets 3.
    QCOMPARE(reader.read(QList<QByteArray>{"d"}), 3);
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(told.size(), 1);
    // A spy entry holds the number, the input and the tags, in that order.
    QCOMPARE(told.at(0).at(0).toLongLong(), 3);
    QCOMPARE(told.at(0).at(2).value<InputTags>().tags.title, u"T d"_s);
}

void TestTagReader::aSlotMayCancel()
{
    const QString app = m_dir->filePath(u"app"_s);
    QVERIFY(QDir().mkpath(app));
    writeScript(app + u"/mp3enc"_s, "for f; do line \"$f\"; done");
    TagReader reader(app);
    QSignalSpy told(&reader, &TagReader::tagsRead);
    QSignalSpy finished(&reader, &TagReader::finished);
    // The first tagsRead emission cancels the reader from inside its own signal.
    const QMetaObject::Connection cancelling = connect(&reader, &TagReader::tagsRead, &reader, &TagReader::cancel);
    reader.read(QList<QByteArray>{"a", "b", "c"});
    // The script printed three lines, but only one is told.
    QTRY_COMPARE(told.size(), 1);
    QVERIFY(!reader.isReading());
    // what was in the pipe already stays untold, also while the next input is read
    disconnect(cancelling);
    reader.read(QList<QByteArray>{"d"});
    QTRY_COMPARE(finished.size(), 1);
    // Two in all, d numbered 3: the lines left from a, b and c are never told late.
    QCOMPARE(told.size(), 2);
    QCOMPARE(told.at(1).at(0).toLongLong(), 3);
}

void TestTagReader::goneWhileReading()
{
    const QString app = m_dir->filePath(u"app"_s);
    QVERIFY(QDir().mkpath(app));
    writeScript(app + u"/mp3enc"_s, "echo $$ > encoder; sleep 1000 & echo $! > helper; wait");
    {
        // The reader is destroyed while its encoder waits. The encoder and helper checks
        // afterwards require that destruction kills the processes.
        TagReader reader(app);
        reader.read(QList<QByteArray>{"a"});
        QTRY_VERIFY(QFile::exists(u"helper"_s));
    }
    QTRY_VERIFY(processGone(u"encoder"_s));
    QTRY_VERIFY(processGone(u"helper"_s, true));
}

QTEST_GUILESS_MAIN(TestTagReader)
#include "tst_tagreader.moc"
