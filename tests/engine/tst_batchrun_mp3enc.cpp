// The batch run end to end with the real mp3enc: WAV files to MP3 and back, and bad input.
#include "BatchBookkeeping.h"
#include "BatchRun.h"
#include "ConvertPage.h"
#include "DoneLines.h"
#include "EngineHarness.h"
#include "RecordingDesktop.h"
#include "ScriptedDialogs.h"
#include "ScriptedFileSystems.h"
#include "Services.h"
#include "Settings.h"
#include "TestWav.h"

#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

// Runs whole batches through ConvertPage with the mp3enc built in CORVALEN_BIN_DIR: each test
// fills m_host with inputs and options, calls run(), then checks the done list, the reasons and
// what lies on disk.
class TestBatchRunMp3enc : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void encodesAndDecodesInListOrder();
    void badInputGetsErrorEntriesAndTheRunGoesOn();
    void keepSubFolders();
    void namesOutputsAfterTheirTags();
    void caseTwinsOnACaseFoldingDriveAreOneOutput();

private:
    QStringList doneEntries() const;
    void run();

    // Made once for the test object and not renewed in init(), so what one test writes here is
    // still there for the next; mkpath on a folder that already exists, such as out, still
    // succeeds.
    QTemporaryDir m_work;
    // Renewed in init(), so every test starts with empty settings.
    std::unique_ptr<QTemporaryDir> m_config;
    ScriptedDialogs m_dialogs;
    RecordingDesktop m_desktop;
    Platform::Services m_services;
    std::unique_ptr<Settings> m_settings;
    ScriptedFileSystems m_fileSystems;
    TestHost m_host;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<ConvertPage> m_page;
};

void TestBatchRunMp3enc::init()
{
    // QSKIP in init() skips the test function about to run, so every test is skipped when the
    // encoder binary is absent.
    if (!QFile::exists(QStringLiteral(CORVALEN_BIN_DIR "/mp3enc")))
        QSKIP("mp3enc is not built");
    // The config directory must exist before Settings is made on its path.
    m_config = std::make_unique<QTemporaryDir>();
    // Value members are reset so queued answers, recorded messages, host options and scripted
    // mounts of the last test do not carry over.
    m_dialogs = ScriptedDialogs();
    m_host = TestHost();
    m_services = Platform::Services();
    m_services.dialogs = &m_dialogs;
    m_services.desktop = &m_desktop;
    m_services.applicationDirectory = QStringLiteral(CORVALEN_BIN_DIR);
    m_fileSystems = ScriptedFileSystems();
    m_services.fileSystems = &m_fileSystems;
    // Settings is filled in before the Session is built, and the Session only after every service
    // pointer is set.
    m_settings = std::make_unique<Settings>(m_config->path());
    m_services.settings = m_settings.get();
    m_session = std::make_unique<Session>(m_services);
    m_page = std::make_unique<ConvertPage>(*m_session);
    // The host is attached only once the session and the page built on it exist.
    m_host.attach(*m_session);
    m_page->installProgressHook();
}

void TestBatchRunMp3enc::cleanup()
{
    // The page goes first because it is built on the session; then no message may be left that
    // ScriptedDialogs counted as unanswered.
    m_page.reset();
    m_session.reset();
    QCOMPARE(m_dialogs.unansweredMessages, 0);
}

QStringList TestBatchRunMp3enc::doneEntries() const
{
    // One string per row: the output path of a conversion, or "Error:" or "Skip:" followed by the
    // input path.
    return DoneLines(m_page->doneList());
}

void TestBatchRunMp3enc::run()
{
    // The scenario's limit of 120000 lies under the 130000 ms wait below; its rescue presses
    // Cancel so a stuck run still ends, and timedOut() still fails the test afterwards.
    Scenario scenario(120000);
    scenario.rescue = [this] { m_page->CmdCancel_Click(); };
    m_page->CmdStart_Click();
    QTRY_VERIFY_WITH_TIMEOUT(!m_page->run().isRunning(), 130000);
    QVERIFY2(!scenario.timedOut(), "the run did not end");
    // After each run Start must be enabled and the busy flag clear, so a second run() in the same
    // test can start.
    QVERIFY(m_page->startButton()->isEnabled());
    QVERIFY(!m_page->runFlags().EncoderBusy);
}

void TestBatchRunMp3enc::encodesAndDecodesInListOrder()
{
    QDir work(m_work.path());
    // Folder names with an umlaut and a space, so such paths go to mp3enc and back intact.
    QVERIFY(work.mkpath(u"Müsik Ordner/out"_s) && work.mkpath(u"Zurück/wav"_s));
    const QString in = work.filePath(u"Müsik Ordner"_s);
    // Listed out of alphabetical order: the done list must follow the list as given.
    const QStringList names{u"c drei.wav"_s, u"a ä.wav"_s, u"b.wav"_s};
    for (const QString &name : names) {
        // The decode checks below expect 44100 frames of two channels from this one-second input.
        QVERIFY(WriteSineWav(in + u'/' + name, 1));
        m_host.files.append(in + u'/' + name);
    }
    m_host.outputDirectory = in + u"/out"_s;
    m_host.options.title = u"Ein Titel"_s;

    run();
    QStringList mp3s;
    for (const QString &name : names)
        mp3s.append(in + u"/out/"_s + name.chopped(4) + u".mp3"_s);
    QCOMPARE(doneEntries(), mp3s);
    // A clean conversion leaves no reason on its row.
    QCOMPARE(DoneReasonAt(m_page->doneList(), 0), QString());

    // And back: the MP3 files decode to WAV files of the same length.
    m_host.files = mp3s;
    // Given with a trailing separator, yet each entry has a single slash before the name.
    m_host.outputDirectory = work.filePath(u"Zurück/wav/"_s);
    run();
    QStringList wavs;
    for (const QString &name : names)
        wavs.append(work.filePath(u"Zurück/wav/"_s) + name);
    QCOMPARE(doneEntries(), wavs);
    for (const QString &wav : wavs) {
        int rate = 0;
        int channels = 0;
        const qint64 frames = WavFrames(wav, &rate, &channels);
        QCOMPARE(rate, 44100);
        QCOMPARE(channels, 2);
        // One MP3 frame holds 1152 samples, so the decoded length may differ from the 44100 frames
        // written by up to one frame.
        QVERIFY2(qAbs(frames - 44100) <= 1152, qPrintable(u"%1 frames"_s.arg(frames)));
    }
}

void TestBatchRunMp3enc::badInputGetsErrorEntriesAndTheRunGoesOn()
{
    QDir work(m_work.path());
    // out/blocked.mp3 is made a folder holding keep.txt, so the output path of blocked.wav is
    // taken by a directory.
    QVERIFY(work.mkpath(u"out/blocked.mp3"_s));
    QFile keep(work.filePath(u"out/blocked.mp3/keep.txt"_s));
    QVERIFY(keep.open(QIODevice::WriteOnly) && keep.write("mine") == 4);
    keep.close();
    QFile garbage(work.filePath(u"garbage.wav"_s));
    // 5000 bytes of 'x' under a .wav name: no sound file.
    QVERIFY(garbage.open(QIODevice::WriteOnly) && garbage.write(QByteArray(5000, 'x')) == 5000);
    garbage.close();
    QVERIFY(WriteSineWav(work.filePath(u"blocked.wav"_s), 1));
    QVERIFY(WriteSineWav(work.filePath(u"good.wav"_s), 1));
    // vanished.wav is never written; the three failing inputs come before good.wav, so the run
    // must go on past each of them.
    m_host.files = {work.filePath(u"vanished.wav"_s), work.filePath(u"garbage.wav"_s), work.filePath(u"blocked.wav"_s),
                    work.filePath(u"good.wav"_s)};
    m_host.outputDirectory = work.filePath(u"out"_s);
    // With overwrite set no question comes up for blocked.mp3, and its folder must still survive.
    m_host.overwrite = true;

    run();
    QCOMPARE(doneEntries(), (QStringList{u"Error:"_s + m_host.files[0], u"Error:"_s + m_host.files[1],
                                         u"Error:"_s + m_host.files[2], work.filePath(u"out/good.mp3"_s)}));
    // Each failure carries the encoder's own reason, naming the file.
    const QStringList named{u"vanished.wav"_s, u"garbage.wav"_s, u"blocked.mp3"_s};
    for (int i = 0; i < 3; ++i) {
        const QString reason = DoneReasonAt(m_page->doneList(), i);
        QVERIFY2(reason.contains(named[i]), qPrintable(reason));
    }
    // Nothing that was there before is lost, and no half-written output is left behind.
    QVERIFY(QFile::exists(work.filePath(u"out/blocked.mp3/keep.txt"_s)));
    // Hidden is included so a leftover dot-file would show; only the blocking folder and the one
    // good output may be there.
    QCOMPARE(QDir(work.filePath(u"out"_s)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{u"blocked.mp3"_s, u"good.mp3"_s}));
}

void TestBatchRunMp3enc::keepSubFolders()
{
    // Two albums with the same track names, searched from Music; one file added on its own; a folder
    // that cannot be made because a file is in its place.
    QDir work(m_work.path());
    const QString music = work.filePath(u"Music"_s);
    for (const QString &folder : {u"Music/Alpha"_s, u"Music/Beta/CD 2"_s, u"Music/Gamma"_s, u"Loose"_s, u"out"_s})
        QVERIFY(work.mkpath(folder));
    // An empty file named Gamma in out, where the kept folder for Music/Gamma would go.
    QFile inTheWay(work.filePath(u"out/Gamma"_s));
    QVERIFY(inTheWay.open(QIODevice::WriteOnly));
    inTheWay.close();
    const QStringList inputs{music + u"/Alpha/01 - Intro.wav"_s, music + u"/Beta/CD 2/01 - Intro.wav"_s,
                             music + u"/Gamma/01 - Intro.wav"_s, work.filePath(u"Loose/02 - Solo.wav"_s),
                             music + u"/Alpha/02 - Outro.wav"_s};
    for (const QString &input : inputs)
        QVERIFY(WriteSineWav(input, 1, 8000, 1));
    m_host.files = inputs;
    // One root per input: each output keeps its path below its root; the empty root of Loose/02 -
    // Solo.wav sends that output straight into out.
    m_host.roots = {music, music, music, QString(), music};
    m_host.keep = true;
    // Two encoders at once, so rows come in the order the files finish.
    m_host.simultaneous = 2;
    m_host.outputDirectory = work.filePath(u"out"_s);
    const QString out = work.filePath(u"out/"_s);

    run();
    QStringList done = doneEntries();
    done.sort(); // two encoders: in the order they finish
    // Sorted as strings: "02 - Solo" comes before "Alpha" because '0' sorts before 'A', and the
    // Error: line, starting with 'E', sorts after every absolute path starting with '/'.
    QStringList converted{out + u"02 - Solo.mp3"_s, out + u"Alpha/01 - Intro.mp3"_s, out + u"Alpha/02 - Outro.mp3"_s,
                          out + u"Beta/CD 2/01 - Intro.mp3"_s};
    QCOMPARE(done, converted + QStringList{u"Error:"_s + inputs[2]});
    for (const QString &entry : converted)
        QVERIFY2(QFileInfo(entry).size() > 0, qPrintable(entry));
    // The reason is looked up in the unsorted list, where the failed row's place depends on which
    // encoder finished first.
    const int failed = int(DoneLines(m_page->doneList()).indexOf(u"Error:"_s + inputs[2]));
    QVERIFY(failed >= 0);
    QCOMPARE(DoneReasonAt(m_page->doneList(), failed),
             u"Could not create the folder "_s + out + u"Gamma: a file of that name is in the way."_s);

    // Without "Keep sub-folders" everything goes straight into the output directory.
    m_host.keep = false;
    // The Beta/CD 2 input alone, now flattened to out/01 - Intro.mp3.
    m_host.files = {inputs[1]};
    m_host.overwrite = true;
    run();
    QCOMPARE(doneEntries(), QStringList{out + u"01 - Intro.mp3"_s});
}

namespace {

// The tags mp3enc reads from a file, as it tells them.
FileTags TagsOf(const QString &path)
{
    QProcess encoder;
    encoder.start(QStringLiteral(CORVALEN_BIN_DIR "/mp3enc"), {u"--print-tags"_s, path});
    // On timeout the empty FileTags makes the caller's comparison fail instead of waiting longer.
    if (!encoder.waitForFinished(60000))
        return {};
    // The printed line is trimmed and parsed; a line that does not parse also gives empty tags.
    const std::optional<TagLine> line = ParseTagLine(encoder.readAllStandardOutput().trimmed());
    return line ? line->tags.tags : FileTags{};
}

} // namespace

void TestBatchRunMp3enc::namesOutputsAfterTheirTags()
{
    // A small library: tags name the folders and files, a file without tags gets the fall-backs, and a title
    // full of characters a FAT drive refuses is written there under a name it takes.
    QDir work(m_work.path());
    QVERIFY(work.mkpath(u"in/disc"_s) && work.mkpath(u"out"_s) && work.mkpath(u"stick"_s));
    const QString in = work.filePath(u"in/"_s);
    // The last argument is empty here, so a.wav has no TPE2; b.wav below carries TPE2 "Band".
    QVERIFY(WriteTaggedWav(
        QFile::encodeName(in + u"disc/a.wav"_s),
        {{"INAM", "Hells Bells"}, {"IART", "AC/DC"}, {"IPRD", "Back in Black"}, {"ITRK", "1"}, {"ICRD", "1980-07-25"}},
        {}));
    QVERIFY(WriteTaggedWav(
        QFile::encodeName(in + u"disc/b.wav"_s),
        {{"INAM", "Shoot to Thrill"}, {"IART", "AC/DC"}, {"IPRD", "Back in Black"}, {"ITRK", "2"}, {"ICRD", "1980"}},
        {{"TPE2", "Band"}}));
    QVERIFY(WriteSineWav(in + u"plain.wav"_s, 1));
    m_host.files = {in + u"disc/a.wav"_s, in + u"disc/b.wav"_s, in + u"plain.wav"_s};
    m_host.roots = {in, in, in};
    m_host.keep = true; // a pattern names the folders itself
    m_host.outputDirectory = work.filePath(u"out"_s);
    // {albumartist} falls back to the artist when TPE2 is absent, and {track:02} pads to two
    // digits.
    m_host.namePattern = u"{albumartist}/{year} - {album}/{track:02} - {title}"_s;

    run();
    const QString out = work.filePath(u"out/"_s);
    // a: no TPE2, so artist "AC/DC" with '/' made '_'; year 1980 from "1980-07-25"; track 1 as
    // "01". plain.wav has no tags: "Unknown Artist", "Unknown Album", empty year and track, and
    // its file name as title.
    const QStringList outputs{out + u"AC_DC/1980 - Back in Black/01 - Hells Bells.mp3"_s,
                              out + u"Band/1980 - Back in Black/02 - Shoot to Thrill.mp3"_s,
                              out + u"Unknown Artist/ - Unknown Album/ - plain.mp3"_s};
    QCOMPARE(doneEntries(), outputs);
    // The tags reach the outputs as well as their names.
    QCOMPARE(TagsOf(outputs[0]).title, u"Hells Bells"_s);
    QCOMPARE(TagsOf(outputs[1]).albumArtist, u"Band"_s);

    // Run again with "Skip files already converted": the patterned names are found converted.
    m_host.skipDone = true;
    run();
    QCOMPARE(m_dialogs.messages.size(), 0);
    QStringList skipped;
    for (const QString &input : std::as_const(m_host.files))
        skipped.append(Batch::SkipEntry(input));
    QCOMPARE(doneEntries(), skipped);

    // On a FAT stick the names lose what FAT refuses.
    m_fileSystems.mount(work.filePath(u"stick"_s), u"vfat"_s, true);
    QVERIFY(WriteTaggedWav(QFile::encodeName(in + u"odd.wav"_s), {{"INAM", "Live? <1979>: \"Yes\""}}, {}));
    m_host.files = {in + u"odd.wav"_s};
    m_host.roots = {QString()};
    m_host.outputDirectory = work.filePath(u"stick"_s);
    m_host.namePattern = u"{title}"_s;
    run();
    // '?', '<', '>', ':' and '"' each become '_': "Live? <1979>: "Yes"" gives "Live_ _1979__
    // _Yes_".
    QCOMPARE(doneEntries(), QStringList{work.filePath(u"stick/Live_ _1979__ _Yes_.mp3"_s)});
    // Only the file name is changed; the title tag keeps every character.
    QCOMPARE(TagsOf(doneEntries().constFirst()).title, u"Live? <1979>: \"Yes\""_s);
}

void TestBatchRunMp3enc::caseTwinsOnACaseFoldingDriveAreOneOutput()
{
    // "Song" and "SONG" are one file on a FAT drive: the second waits for the first, then meets the question.
    QDir work(m_work.path());
    QVERIFY(work.mkpath(u"in"_s) && work.mkpath(u"fat"_s));
    // Both outputs land on this scripted vfat mount.
    m_fileSystems.mount(work.filePath(u"fat"_s), u"vfat"_s, true);
    QVERIFY(WriteTaggedWav(QFile::encodeName(work.filePath(u"in/1.wav"_s)), {{"INAM", "Song"}}, {}));
    // The two titles differ only in case.
    QVERIFY(WriteTaggedWav(QFile::encodeName(work.filePath(u"in/2.wav"_s)), {{"INAM", "SONG"}}, {}));
    m_host.files = {work.filePath(u"in/1.wav"_s), work.filePath(u"in/2.wav"_s)};
    m_host.outputDirectory = work.filePath(u"fat"_s);
    // Two encoders could run both files at once.
    m_host.simultaneous = 2;
    m_host.namePattern = u"{title}"_s;
    // The one answer, No, declines overwriting Song.mp3 with SONG.mp3.
    m_dialogs.answers.enqueue(Platform::Answer::No);

    run();
    QCOMPARE(m_dialogs.messages.size(), 1);
    QVERIFY2(m_dialogs.messages[0].text.contains(u"SONG.mp3"_s), qPrintable(m_dialogs.messages[0].text));
    // The first row is 1.wav's output, Song.mp3.
    QCOMPARE(DoneLines(m_page->doneList()).constFirst(), work.filePath(u"fat/Song.mp3"_s));
    // Only one MP3 is left in fat: the declined twin wrote nothing beside it.
    QCOMPARE(QDir(work.filePath(u"fat"_s)).entryList(QDir::Files), QStringList{u"Song.mp3"_s});
}

QTEST_MAIN(TestBatchRunMp3enc)
#include "tst_batchrun_mp3enc.moc"
