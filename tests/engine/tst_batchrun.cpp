// The run on its own: a RunSettings value in, done entries out, no window anywhere.
#include "BatchRun.h"
#include "ConvertedFiles.h"
#include "EngineHarness.h"
#include "RunSettings.h"
#include "ScriptedDialogs.h"
#include "Services.h"
#include "Settings.h"
#include "TestPictures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
namespace CF = ConvertedFiles;

namespace {

// What the encoders of these tests write: a whole output with the record of a source of 1000 bytes modified at
// 1766011234.012345678, put in place by a rename as mp3enc does it.
constexpr qint64 Seconds = 1766011234;
// Together with Seconds this is the source time that WriteSource sets, and Record spells out the
// same pair after a size of 1000: the nanoseconds appear as nine digits, so 12345678 reads as
// .012345678.
constexpr qint64 Nanoseconds = 12345678;
const QByteArray Record = "1000 1766011234.012345678";

// Writes the content, then sets the modification time; the && stops at a failed write, so no time
// is set then. The default 1000 bytes match the size in Record, which is why a source written with
// defaults fits that record and one of 1200 bytes does not.
bool WriteSource(const QString &path, qint64 seconds = Seconds, qint64 nanoseconds = Nanoseconds,
                 const QByteArray &content = QByteArray(1000, 'a'))
{
    return CF::Write(path, content) && CF::SetModified(path, seconds, nanoseconds);
}

// A file that cannot be opened reads as "<absent>" rather than as empty, so a missing file never
// compares equal to an expected empty output.
QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<absent>");
}

} // namespace

// Each test builds RunSettings by hand, runs a BatchRun to Idle and compares the DoneEntry list,
// the scripted encoder's argument lists and the scripted dialogs' messages with what the data rows
// expect.
class TestBatchRun : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void convertsFromSettingsAlone();
    void lateAnswersGiveTheSameDoneList_data();
    void lateAnswersGiveTheSameDoneList();
    void anInputIsNeverAnOutput_data();
    void anInputIsNeverAnOutput();
    void whatTheRunWroteIsNeverReplacedUnasked_data();
    void whatTheRunWroteIsNeverReplacedUnasked();
    void skipsOnlyWhatIsConverted_data();
    void skipsOnlyWhatIsConverted();
    void folderPictureGoesToTheEncoder_data();
    void folderPictureGoesToTheEncoder();

private:
    // Names may carry a subfolder, as "A/x.wav", which resolves inside the inputs directory.
    QString input(const QString &name) const { return m_inputs->filePath(name); }
    // Creates each named input as an empty file and lists it, with outputs going to m_out.
    RunSettings settingsFor(const QStringList &names) const;
    // Runs to Idle and returns the entries fileDone emitted, in emission order.
    QList<DoneEntry> run(const RunSettings &settings);
    // "out:" names a file of the output directory, "in:" one of the inputs; "Skip:" and "Error:" as shown.
    QString expand(const QString &entry) const;

    // Recreated by init before every test row, so replacing the pointer deletes the previous row's
    // directory and nothing carries over.
    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<QTemporaryDir> m_inputs;
    std::unique_ptr<QTemporaryDir> m_out;
    // Holds the behaviour script the encoder follows and records how it was called, read back
    // through argumentLists and calls.
    std::unique_ptr<ScriptedEncoder> m_encoder;
    // Holds queued answers, the messages shown, whether answers are held back, and how many
    // messages went unanswered.
    ScriptedDialogs m_dialogs;
    Platform::Services m_services;
    // m_services keeps a raw pointer to this Settings, so it must outlive each BatchRun; every
    // BatchRun here is local to one test.
    std::unique_ptr<Settings> m_settings;
};

void TestBatchRun::init()
{
    m_config = std::make_unique<QTemporaryDir>();
    m_inputs = std::make_unique<QTemporaryDir>();
    m_out = std::make_unique<QTemporaryDir>();
    m_encoder = std::make_unique<ScriptedEncoder>();
    // Resetting the dialogs and services drops answers and messages a previous row left queued.
    m_dialogs = ScriptedDialogs();
    m_services = Platform::Services();
    // The run reaches the dialogs and settings only through these pointers, so the tests can
    // script and inspect them.
    m_services.dialogs = &m_dialogs;
    // The copy script of whatTheRunWroteIsNeverReplacedUnasked writes made.mp3 into this same
    // directory before the run starts.
    m_services.applicationDirectory = m_encoder->applicationDirectory();
    // Settings over a fresh directory, so no stored value from an earlier row reaches the run.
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
        // Opening for writing creates the empty input; its result is not checked, and the tests
        // that need content write it afterwards.
        file.open(QIODevice::WriteOnly);
        // The second member of each file entry is left default-constructed.
        settings.files.append({input(name), {}});
    }
    return settings;
}

QList<DoneEntry> TestBatchRun::run(const RunSettings &settings)
{
    BatchRun run(m_services);
    // Every test that builds a BatchRun calls setHooked(true) before start.
    run.setHooked(true);
    QList<DoneEntry> done;
    // The lambda captures done by reference, which is valid because run waits for Idle before
    // returning.
    connect(&run, &BatchRun::fileDone, this, [&done](const DoneEntry &entry) { done.append(entry); });
    run.start(settings);
    // QTRY_VERIFY returns from the enclosing function on failure, which cannot compile inside this
    // function returning a list; the void lambda absorbs that return, and a timeout is recorded as
    // a failure while the entries collected so far are still returned.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(run.phase() == BatchRun::Phase::Idle, 20000); }();
    // How long a file took is measured, not foretold: the comparisons leave it out.
    for (DoneEntry &entry : done)
        entry.seconds = 0;
    return done;
}

// Two sources, one encoded and one decoded, with the tags taken from the file name: "01--First"
// with block "NT" yields the title "First", and the album comes from the options.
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
    const DoneEntry first = DoneEntry::converted(input(u"01--First.wav"_s), m_out->filePath(u"01--First.mp3"_s));
    // Swapping only when the second entry is the wav's puts the pair in a fixed order; a list of
    // the wrong size is left alone and fails the comparison.
    if (done.size() == 2 && done[1] == first)
        done.swapItemsAt(0, 1);
    QCOMPARE(done,
             (QList<DoneEntry>{first, DoneEntry::converted(input(u"Second.mp3"_s), m_out->filePath(u"Second.wav"_s))}));
    QList<QStringList> calls = m_encoder->argumentLists();
    QCOMPARE(calls.size(), 2);
    // The decode call is the one starting with --decode; moving it last leaves the encode call at
    // index 0.
    if (calls[0].first() == u"--decode"_s)
        calls.swapItemsAt(0, 1);
    // The full encode call: bitrate and mode from the plain options, title and album tags, --nwh
    // 3, then "--" before the input and output paths.
    QCOMPARE(calls[0],
             (QStringList{u"-b"_s, u"128"_s, u"-m"_s, u"j"_s, u"--tt"_s, u"First"_s, u"--tl"_s, u"Album"_s, u"--nwh"_s,
                          u"3"_s, u"--"_s, input(u"01--First.wav"_s), m_out->filePath(u"01--First.mp3"_s)}));
    // The decode call is checked only by its first argument and by the output file it leaves.
    QCOMPARE(calls[1].first(), u"--decode"_s);
    QVERIFY(QFile::exists(m_out->filePath(u"Second.wav"_s)));
}

// Four inputs at two jobs, with b.mp3 and d.mp3 already present; each row lists the answers given,
// the expected entries and whether cancel is pressed twice.
void TestBatchRun::lateAnswersGiveTheSameDoneList_data()
{
    QTest::addColumn<QList<Platform::Answer>>("answers");
    // Entries other than "out:" must carry a five-character prefix, as "Skip:", because the test
    // keeps exactly five characters and resolves the rest as an input name.
    QTest::addColumn<QStringList>("done"); // as the list shows them; "out:" for the output directory
    QTest::addColumn<bool>("secondCancel");
    using A = Platform::Answer;
    // Yes lets b be replaced and No skips d, giving three outputs and one skip.
    QTest::newRow("yes, no") << QList<A>{A::Yes, A::No}
                             << QStringList{u"out:a.mp3"_s, u"out:b.mp3"_s, u"out:c.mp3"_s, u"Skip:d.wav"_s} << false;
    // One No to All answers b and also covers d, which is skipped without a second question.
    QTest::newRow("no to all") << QList<A>{A::NoToAll}
                               << QStringList{u"out:a.mp3"_s, u"Skip:b.wav"_s, u"out:c.mp3"_s, u"Skip:d.wav"_s}
                               << false;
    // Cancel at b's question leaves only a, which converts while the question is open.
    QTest::newRow("cancel") << QList<A>{A::Cancel} << QStringList{u"out:a.mp3"_s} << false;
    // A double Cancel while b's question is open: the run obeys the Cancel once both questions are answered,
    // and a, over by then, gets no entry, as the files in flight at a Cancel get none.
    QTest::newRow("second cancel") << QList<A>{A::Yes, A::No} << QStringList() << true;
}

// Each row runs twice over identical starting files, first with answers given at once and then
// held until every encoder has stopped; both passes must produce the same sorted entry list.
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
    // A pass with hold false answers the question at once; the pass with hold true delays every
    // answer.
    for (const bool hold : {false, true}) {
        // Truncating recreates b.mp3 and d.mp3 empty, and removing a.mp3 and c.mp3 clears what the
        // first pass wrote, so both passes start with the same outputs present.
        for (const QString &name : {u"b.mp3"_s, u"d.mp3"_s}) {
            QFile existing(m_out->filePath(name));
            QVERIFY(existing.open(QIODevice::WriteOnly | QIODevice::Truncate));
        }
        QFile::remove(m_out->filePath(u"a.mp3"_s));
        QFile::remove(m_out->filePath(u"c.mp3"_s));
        // Refilling the queue and clearing messages per pass means the wait below sees only this
        // pass's first question.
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
        // Waits until the first message, b's question, has been shown.
        QTRY_VERIFY_WITH_TIMEOUT(!m_dialogs.messages.isEmpty(), 20000); // b's question
        // Both cancels land while b's question is still open.
        if (secondCancel) {
            run.cancel();
            run.cancel();
        }
        // Keeps polling until Idle, since d's question may come only after b's is answered; each
        // round with hold waits for zero busy encoders and 20 ms more before releasing, so answers
        // always arrive after the encoders end.
        while (run.phase() != BatchRun::Phase::Idle) {
            if (hold) {
                // Every encoder has reported and ended while the question waits.
                QTRY_COMPARE_WITH_TIMEOUT(run.busyEncoders(), 0, 20000);
                QTest::qWait(20);
                m_dialogs.releaseAnswers();
            }
            // qWait keeps the event loop turning so the run can advance between checks.
            QTest::qWait(5);
        }
        // Every shown question must have received an answer.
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

// Resolves prefixes recursively: "Error:in:song.wav" becomes "Error:" plus the full input path of
// song.wav, so outcome prefixes of any length work; text with no known prefix, including an empty
// tool tip, comes back unchanged.
QString TestBatchRun::expand(const QString &entry) const
{
    for (const QString &outcome : {u"Skip:"_s, u"Error:"_s}) {
        if (entry.startsWith(outcome))
            return outcome + expand(entry.mid(outcome.size()));
    }
    if (entry.startsWith(u"out:"_s))
        return m_out->filePath(entry.mid(4));
    if (entry.startsWith(u"in:"_s))
        return input(entry.mid(3));
    return entry;
}

// Outputs go beside their inputs, so song.wav and song.mp3 would each write the other; the rows
// expect both refused with an error whatever Overwrite or the job count is.
void TestBatchRun::anInputIsNeverAnOutput_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("link"); // "a.mp3=other.mp3": a link at the first name to the second
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<int>("jobs");
    QTest::addColumn<QStringList>("done"); // entry, then its tool tip
    // Entry text and its tool tip alternate, matching how the test flattens the run's entries.
    const QStringList both{u"Error:in:song.wav"_s, u"its output song.mp3 is another input of this run"_s,
                           u"Error:in:song.mp3"_s, u"its output song.wav is another input of this run"_s};
    QTest::newRow("a recording of each kind, Overwrite ticked")
        << QStringList{u"song.wav"_s, u"song.mp3"_s} << QString() << true << 1 << both;
    QTest::newRow("the same, Overwrite clear: no question")
        << QStringList{u"song.wav"_s, u"song.mp3"_s} << QString() << false << 1 << both;
    QTest::newRow("the same at four jobs")
        << QStringList{u"song.wav"_s, u"song.mp3"_s} << QString() << true << 4 << both;
    // a.mp3 is a link to other.mp3, so a.wav's output would land on another input; other.mp3
    // itself decodes to other.wav with an empty tool tip.
    QTest::newRow("an output that links to another input")
        << QStringList{u"a.wav"_s, u"other.mp3"_s} << u"a.mp3=other.mp3"_s << true << 1
        << QStringList{u"Error:in:a.wav"_s, u"its output a.mp3 is another input of this run"_s, u"in:other.wav"_s,
                       QString()};
}

void TestBatchRun::anInputIsNeverAnOutput()
{
    QFETCH(QStringList, names);
    QFETCH(QString, link);
    QFETCH(bool, overwrite);
    QFETCH(int, jobs);
    QFETCH(QStringList, done);
    RunSettings settings = settingsFor(names);
    // Clearing the directory switches every output to sit beside its input, which is how outputs
    // can collide with inputs.
    settings.outputDirectory.clear(); // each output beside its input
    settings.overwrite = overwrite;
    settings.simultaneous = jobs;
    QHash<QString, QByteArray> originals;
    for (const QString &name : names) {
        // Each input gets distinct content, so a replacement shows up in the final comparison.
        QVERIFY(CF::Write(input(name), u"recording %1"_s.arg(name).toUtf8()));
        originals.insert(name, Contents(input(name)));
    }
    // The part after "=" is the existing target and the part before it becomes the link, as
    // QFile::link takes the target first.
    if (!link.isEmpty())
        QVERIFY(QFile::link(input(link.section(u'=', 1)), input(link.section(u'=', 0, 0))));
    // An encoder that writes over its output, as a real one would.
    m_encoder->setBehaviour(u"printf converted > \"$out.part\" && mv -f \"$out.part\" \"$out\"\nreport -1 0\n"_s);

    // Text and tool tip are appended alternately, in the same layout as the data column.
    QStringList shown;
    for (const DoneEntry &entry : run(settings))
        shown << entry.text() << entry.toolTip();
    QStringList expected;
    for (const QString &entry : done)
        expected.append(expand(entry));
    QCOMPARE(shown, expected);
    // Refusals raise no question, not even with Overwrite clear.
    QVERIFY(m_dialogs.messages.isEmpty());
    // Had any input been replaced, it would read "converted" instead of its original content.
    for (const QString &name : names)
        QCOMPARE(Contents(input(name)), originals.value(name));
}

// Inputs in different folders share the name x.wav, so all map to one output x.mp3; even at four
// jobs the expectations have A written and the later folders asked about.
void TestBatchRun::whatTheRunWroteIsNeverReplacedUnasked_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("jobs");
    QTest::addColumn<bool>("skipDone");
    QTest::addColumn<QList<Platform::Answer>>("answers");
    QTest::addColumn<QStringList>("done"); // in any order
    using A = Platform::Answer;
    const QStringList two{u"A/x.wav"_s, u"B/x.wav"_s};
    QTest::newRow("two folders, one output, No")
        << two << 1 << false << QList<A>{A::No} << QStringList{u"Skip:in:B/x.wav"_s, u"out:x.mp3"_s};
    // Yes lets B replace A's output, so both entries name x.mp3.
    QTest::newRow("two folders at four jobs, Yes")
        << two << 4 << false << QList<A>{A::Yes} << QStringList{u"out:x.mp3"_s, u"out:x.mp3"_s};
    // One No to All answers B and covers C without a further question.
    QTest::newRow("three folders at four jobs, No to All")
        << QStringList{u"A/x.wav"_s, u"B/x.wav"_s, u"C/x.wav"_s} << 4 << false << QList<A>{A::NoToAll}
        << QStringList{u"Skip:in:B/x.wav"_s, u"Skip:in:C/x.wav"_s, u"out:x.mp3"_s};
    // Copies of one album (cp -p): the record of the first fits the second too, and still it is asked about.
    QTest::newRow("copies of one file, skipping what is converted")
        << two << 1 << true << QList<A>{A::No} << QStringList{u"Skip:in:B/x.wav"_s, u"out:x.mp3"_s};
    // The same file listed twice is skipped with no question: the answer list is empty and the
    // test requires as many messages as answers.
    QTest::newRow("one file listed twice, skipping what is converted")
        << QStringList{u"A/x.wav"_s, u"A/x.wav"_s} << 1 << true << QList<A>{}
        << QStringList{u"Skip:in:A/x.wav"_s, u"out:x.mp3"_s};
}

void TestBatchRun::whatTheRunWroteIsNeverReplacedUnasked()
{
    // "Overwrite files." is ticked: it covers what was there before the run, not what the run wrote.
    QFETCH(QStringList, names);
    QFETCH(int, jobs);
    QFETCH(bool, skipDone);
    QFETCH(QList<Platform::Answer>, answers);
    QFETCH(QStringList, done);
    // mkpath creates the A, B or C subfolder before the source is written with the default size
    // and time.
    for (const QString &name : names) {
        QVERIFY(QDir().mkpath(QFileInfo(input(name)).path()));
        QVERIFY(WriteSource(input(name)));
    }
    RunSettings settings;
    settings.options = TestHost::PlainOptions();
    settings.outputDirectory = m_out->path() + u'/';
    // Overwrite on, so only the run's own output, not a file already there, can prompt a question.
    settings.overwrite = true;
    settings.skipDone = skipDone;
    settings.simultaneous = jobs;
    for (const QString &name : names)
        settings.files.append({input(name), {}});
    // The script copies this file, carrying Record, to each output, so the run's output records a
    // source matching the sources written above.
    QVERIFY(CF::Write(m_encoder->applicationDirectory() + u"/made.mp3"_s, CF::Mp3(Record)));
    m_encoder->setBehaviour(u"cp \"$dir/made.mp3\" \"$out.part\" && mv -f \"$out.part\" \"$out\"\nreport -1 0\n"_s);
    for (const Platform::Answer answer : answers)
        m_dialogs.answers.enqueue(answer);

    QStringList shown;
    for (const DoneEntry &entry : run(settings))
        shown.append(entry.text());
    shown.sort();
    QStringList expected;
    for (const QString &entry : done)
        expected.append(expand(entry));
    expected.sort();
    QCOMPARE(shown, expected);
    // Exactly one question per queued answer, each about the same shared output.
    QCOMPARE(m_dialogs.messages.size(), answers.size());
    for (const ScriptedDialogs::Message &message : std::as_const(m_dialogs.messages))
        QCOMPARE(message.text, Batch::OverwriteQuestion(m_out->filePath(u"x.mp3"_s)));
    QCOMPARE(m_dialogs.unansweredMessages, 0);
}

// A single source with an existing output prepared in one of many ways; a row expects a skip when
// that output counts as converted already, otherwise a fresh conversion.
void TestBatchRun::skipsOnlyWhatIsConverted_data()
{
    QTest::addColumn<QString>("source"); // a.wav, or a.mp3 to decode
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<qint64>("outputAge"); // seconds its modification time lies after the source's
    QTest::addColumn<QString>("change");   // what happens to the source after its conversion
    QTest::addColumn<bool>("skipped");
    const QByteArray whole = CF::Mp3(Record);
    // The output's time is offset from the source's by these seconds: 100 after or 100 before.
    const qint64 newer = 100;
    const qint64 older = -100;
    QTest::newRow("recorded and whole") << u"a.wav"_s << whole << newer << QString() << true;
    QTest::newRow("recorded, whole with an ID3v1 block")
        << u"a.wav"_s << CF::Mp3(Record, 3, true) << newer << QString() << true;
    QTest::newRow("recorded in an ID3v2.3 tag")
        << u"a.wav"_s << CF::Mp3(Record, 3, false, 3) << newer << QString() << true;
    // A matching record wins over the times: 100 s older than its source is still skipped.
    QTest::newRow("recorded, older than its source") << u"a.wav"_s << whole << older << QString() << true;
    QTest::newRow("recorded, cut to a third")
        << u"a.wav"_s << whole.left(whole.size() / 3) << newer << QString() << false;
    QTest::newRow("recorded, cut within its tag") << u"a.wav"_s << whole.left(40) << newer << QString() << false;
    QTest::newRow("empty and newer") << u"a.wav"_s << QByteArray() << newer << QString() << false;
    QTest::newRow("source replaced by another of its time (cp -p)")
        << u"a.wav"_s << whole << newer << u"other recording"_s << false;
    // The source keeps its size but is dated 3600 s earlier, so the record no longer fits.
    QTest::newRow("source restored with an older time") << u"a.wav"_s << whole << newer << u"older"_s << false;
    // The record's size 999 differs from the source's 1000, so ten years newer, 315360000 s, does
    // not help.
    QTest::newRow("dated in the future, made from another source")
        << u"a.wav"_s << CF::Mp3("999 1766011234.012345678") << qint64(10 * 365 * 86400) << QString() << false;
    // Older versions and other programs wrote no record: newer than the source still counts, if whole.
    QTest::newRow("no record, whole and newer") << u"a.wav"_s << CF::Mp3({}) << newer << QString() << true;
    QTest::newRow("no record, whole and older") << u"a.wav"_s << CF::Mp3({}) << older << QString() << false;
    QTest::newRow("no record, cut") << u"a.wav"_s << CF::Mp3({}).chopped(300) << newer << QString() << false;
    QTest::newRow("no record, no Info frame") << u"a.wav"_s << CF::PlainMp3() << newer << QString() << true;
    QTest::newRow("decoded, recorded and whole") << u"a.mp3"_s << CF::Wav(Record) << newer << QString() << true;
    QTest::newRow("decoded RF64, recorded and whole")
        << u"a.mp3"_s << CF::Wav(Record, true) << newer << QString() << true;
    QTest::newRow("decoded, cut") << u"a.mp3"_s << CF::Wav(Record).chopped(1000) << newer << QString() << false;
    // The fraction ends in 679 instead of 678, a single nanosecond off, and that is enough to
    // convert again.
    QTest::newRow("decoded, another source")
        << u"a.mp3"_s << CF::Wav("1000 1766011234.012345679") << newer << QString() << false;
    // "fifo" is a marker: the test makes the output a FIFO instead of writing these bytes.
    QTest::newRow("the output is a FIFO") << u"a.wav"_s << QByteArray("fifo") << newer << QString() << false;
}

void TestBatchRun::skipsOnlyWhatIsConverted()
{
    QFETCH(QString, source);
    QFETCH(QByteArray, output);
    QFETCH(qint64, outputAge);
    QFETCH(QString, change);
    QFETCH(bool, skipped);
    const QString in = input(source);
    // The output swaps the source's extension, a.wav to a.mp3 and a.mp3 to a.wav.
    const QString out = m_out->filePath(source.endsWith(u".mp3"_s) ? u"a.wav"_s : u"a.mp3"_s);
    QVERIFY(WriteSource(in));
    if (output == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(out).constData(), 0644), 0);
    else
        QVERIFY(CF::Write(out, output) && CF::SetModified(out, Seconds + outputAge));
    // Changes come after the output exists; "other recording" keeps the time but writes 1200
    // bytes, so the size no longer fits.
    if (change == u"other recording"_s)
        QVERIFY(WriteSource(in, Seconds, Nanoseconds, QByteArray(1200, 'b')));
    else if (change == u"older"_s)
        QVERIFY(CF::SetModified(in, Seconds - 3600, Nanoseconds));

    RunSettings settings;
    settings.options = TestHost::PlainOptions();
    settings.outputDirectory = m_out->path() + u'/';
    settings.overwrite = true; // what is not converted is converted again, without a question
    settings.skipDone = true;
    settings.files.append({in, {}});
    m_encoder->setBehaviour(u"printf new > \"$out.part\" && mv -f \"$out.part\" \"$out\"\nreport -1 0\n"_s);
    // The script writes "new", so a conversion shows in the output's content.
    const QList<DoneEntry> done = run(settings);
    QCOMPARE(done, QList<DoneEntry>{skipped ? DoneEntry::skipped(in, out, u"converted already"_s)
                                            : DoneEntry::converted(in, out)});
    // A skipped file never reaches the encoder.
    QCOMPARE(m_encoder->calls().size(), skipped ? 0 : 1);
    // A skipped output stays byte for byte as prepared; otherwise it holds the script's "new".
    if (skipped)
        QCOMPARE(Contents(out), output);
    else
        QCOMPARE(Contents(out), QByteArray("new"));
    QVERIFY(m_dialogs.messages.isEmpty());
}

// Each row names pictures in the source's folder and the one expected as --cover-fallback; the
// rows show cover before folder before front, case ignored, and unreadable, GIF, oversized or
// non-file pictures passed over.
void TestBatchRun::folderPictureGoesToTheEncoder_data()
{
    QTest::addColumn<QStringList>("pictures"); // name=kind, in the source's folder
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("folderCover");
    QTest::addColumn<QString>("fallback"); // the picture passed on, or none
    QTest::newRow("cover.jpg") << QStringList{u"cover.jpg=jpeg"_s} << u"02.flac"_s << true << u"cover.jpg"_s;
    QTest::newRow("letter case ignored") << QStringList{u"Cover.JPG=jpeg"_s} << u"02.flac"_s << true << u"Cover.JPG"_s;
    QTest::newRow("in its order") << QStringList{u"front.jpg=jpeg"_s, u"folder.png=png"_s, u"cover.png=png"_s}
                                  << u"02.flac"_s << true << u"cover.png"_s;
    QTest::newRow("a link to /dev/zero is passed over")
        << QStringList{u"cover.jpg=zero"_s, u"folder.jpg=jpeg"_s} << u"02.flac"_s << true << u"folder.jpg"_s;
    QTest::newRow("a FIFO is passed over")
        << QStringList{u"cover.jpg=fifo"_s, u"front.png=png"_s} << u"02.flac"_s << true << u"front.png"_s;
    QTest::newRow("a GIF is passed over")
        << QStringList{u"cover.jpg=gif"_s, u"folder.png=png"_s} << u"02.flac"_s << true << u"folder.png"_s;
    QTest::newRow("20 MB are too many") << QStringList{u"cover.jpg=huge"_s, u"front.jpg=jpeg"_s} << u"02.flac"_s << true
                                        << u"front.jpg"_s;
    QTest::newRow("nothing usable") << QStringList{u"cover.jpg=gif"_s, u"folder.jpg=zero"_s} << u"02.flac"_s << true
                                    << QString();
    QTest::newRow("the box clear") << QStringList{u"cover.jpg=jpeg"_s} << u"02.flac"_s << false << QString();
    // Decoding an MP3 passes no picture even with the box ticked.
    QTest::newRow("an MP3 to decode") << QStringList{u"cover.jpg=jpeg"_s} << u"02.mp3"_s << true << QString();
}

void TestBatchRun::folderPictureGoesToTheEncoder()
{
    // The window never opens a source, not even a FIFO named like a sound file: the encoder gets the folder's
    // picture and decides whether the source's own wins.
    QFETCH(QStringList, pictures);
    QFETCH(QString, source);
    QFETCH(bool, folderCover);
    QFETCH(QString, fallback);
    for (const QString &picture : pictures) {
        const QString path = input(picture.section(u'=', 0, 0));
        const QString kind = picture.section(u'=', 1);
        if (kind == u"jpeg"_s) {
            QVERIFY(CF::Write(path, TestPictures::Jpeg()));
        } else if (kind == u"png"_s) {
            QVERIFY(CF::Write(path, TestPictures::FrontPng()));
        } else if (kind == u"gif"_s) {
            // The length is given because the literal contains zero bytes, which would otherwise
            // end it early.
            QVERIFY(CF::Write(path, QByteArray("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14)));
        } else if (kind == u"huge"_s) {
            QVERIFY(CF::Write(path, TestPictures::Jpeg()));
            // Enlarges the JPEG to 20 MiB, 20971520 bytes, the size the row calls too many.
            QVERIFY(QFile::resize(path, 20 * 1024 * 1024));
        } else if (kind == u"zero"_s) {
            QVERIFY(QFile::link(u"/dev/zero"_s, path));
        } else {
            // Any other kind, "fifo" here, becomes a FIFO.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        }
    }
    const QString in = input(source);
    // The source itself is a FIFO with no writer, where opening for reading would block, so
    // finishing with one entry shows the run never opened it.
    QCOMPARE(::mkfifo(QFile::encodeName(in).constData(), 0644), 0);
    RunSettings settings;
    settings.options = TestHost::PlainOptions();
    settings.outputDirectory = m_out->path() + u'/';
    settings.folderCover = folderCover;
    settings.files.append({in, {}});
    QCOMPARE(run(settings).size(), 1);

    // Builds the expected call: mode arguments, the fallback picture if any, then --nwh 3, "--",
    // the input and the output.
    QStringList expected =
        source.endsWith(u".mp3"_s) ? QStringList{u"--decode"_s} : QStringList{u"-b"_s, u"128"_s, u"-m"_s, u"j"_s};
    if (!fallback.isEmpty())
        expected << u"--cover-fallback"_s << input(fallback);
    const QString output = m_out->filePath(source.endsWith(u".mp3"_s) ? u"02.wav"_s : u"02.mp3"_s);
    expected << u"--nwh"_s << u"3"_s << u"--"_s << in << output;
    // Exactly one encoder call, with exactly these arguments.
    QCOMPARE(m_encoder->argumentLists(), QList<QStringList>{expected});
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, so nothing graphical is created.
QTEST_GUILESS_MAIN(TestBatchRun)
#include "tst_batchrun.moc"
