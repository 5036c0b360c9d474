// A music library through the whole window with the real mp3enc: folders kept below the output directory,
// several conversions at once, the overwrite question decided once for the whole batch, every source format
// with its tags and covers, and a second run that converts only what changed.
#include "BatchRun.h"
#include "ConvertPage.h"
#include "ConvertedFiles.h"
#include "DirectoryLister.h"
#include "DirectorySearch.h"
#include "DoneLines.h"
#include "FilesPage.h"
#include "FolderInput.h"
#include "FrmVesk.h"
#include "ListTexts.h"
#include "RecordingDesktop.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestPictures.h"
#include "TestWav.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <memory>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

// Drives the whole window against a real library tree and the built mp3enc, checking the outputs
// on disk, the done list and the questions asked.
class TestLibrary : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void keepFoldersInParallelThenDecideOnce();
    void folderThatCannotBeCreatedFailsOnlyItsFiles();
    void everyFormatMirroredThenOnlyWhatChanged();
    void skippingReadsWhatMp3encRecorded_data();
    void skippingReadsWhatMp3encRecorded();

private:
    QString library(const QString &relative) const { return m_library.filePath(relative); }
    QString output(const QString &relative) const { return m_output.filePath(relative); }
    QStringList doneEntries() const;
    void addLibraryAndLooseFile();
    void addFolder(const QString &folder, int expectedCount);
    void start();

    std::unique_ptr<QTemporaryDir> m_config;
    // These folders belong to the test object and live across all test functions; init rewrites
    // the library files and empties the output each time.
    QTemporaryDir m_library;
    QTemporaryDir m_output;
    QTemporaryDir m_loose;
    ScriptedDialogs m_dialogs;
    RecordingDesktop m_desktop;
    // The real POSIX lister, so folder searches read the disk.
    Platform::PosixDirectoryLister m_lister;
    Platform::Services m_services;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<FrmVesk> m_window;
};

void TestLibrary::init()
{
    m_config = std::make_unique<QTemporaryDir>();
    m_dialogs = ScriptedDialogs();
    m_services = Platform::Services();
    m_services.dialogs = &m_dialogs;
    m_services.desktop = &m_desktop;
    m_services.lister = &m_lister;
    m_services.applicationDirectory = QStringLiteral(CORVALEN_BIN_DIR);
    m_settings = std::make_unique<Settings>(m_config->path());
    m_services.settings = m_settings.get();
    // Two albums whose tracks share their names: without the folders they would overwrite each other.
    for (const QString &name : {u"Artist A/Album 1/01 - Intro.wav"_s, u"Artist B/Album 2/01 - Intro.wav"_s,
                                u"Artist B/Album 2/CD2/02 - Outro.wav"_s}) {
        QVERIFY(QDir().mkpath(QFileInfo(library(name)).path()));
        QVERIFY(WriteSineWav(library(name), 1, 8000, 1));
    }
    QVERIFY(WriteSineWav(m_loose.filePath(u"loose.wav"_s), 1, 8000, 1));
    // Emptied and recreated because the output folder is shared by every test function.
    QDir(m_output.path()).removeRecursively();
    QVERIFY(QDir().mkpath(m_output.path()));

    m_window = std::make_unique<FrmVesk>(m_services);
    QVERIFY(m_window->load({}));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    // As a person sets it up: Keep sub-folders, all cores, an output directory.
    m_window->CmdStep_Click(1);
    auto *keep = m_window->findChild<QCheckBox *>(u"ChkKeepFolders"_s);
    QVERIFY(keep);
    keep->click();
    QVERIFY(keep->isChecked());
    auto *jobs = m_window->findChild<QComboBox *>(u"CboJobs"_s);
    QVERIFY(jobs);
    // findText gives -1 when the entry is missing, which the next check catches.
    jobs->setCurrentIndex(jobs->findText(u"All cores"_s));
    QVERIFY(jobs->currentIndex() >= 0);
    m_window->findChild<QLineEdit *>(u"TxtOutDir"_s)->setText(m_output.path());
}

void TestLibrary::cleanup()
{
    m_window.reset();
    QCOMPARE(m_dialogs.unansweredMessages, 0);
    // Every queued answer was consumed by a question.
    QVERIFY(m_dialogs.answers.isEmpty());
}

QStringList TestLibrary::doneEntries() const
{
    QStringList entries = DoneLines(m_window->convertPage()->doneList());
    entries.sort(); // with several encoders the entries come in the order the files finish
    return entries;
}

void TestLibrary::addLibraryAndLooseFile()
{
    m_window->CmdStep_Click(0);
    // The queued folder is the scripted answer of the folder chooser opened by the click.
    m_dialogs.folders.enqueue(m_library.path());
    m_window->filesPage()->addFolderButton()->click();
    QTRY_COMPARE(m_window->filesPage()->fileCount(), 3); // the chooser answers on a later turn
    // The search must finish before the loose file is added, or the count of 4 below could be
    // reached in another order.
    QTRY_VERIFY(!m_window->filesPage()->folderInput()->search().isRunning());
    m_dialogs.fileLists.enqueue({m_loose.filePath(u"loose.wav"_s)});
    m_window->filesPage()->findChild<QPushButton *>(u"CmdBrowse"_s)->click();
    QTRY_COMPARE(m_window->filesPage()->fileCount(), 4);
}

void TestLibrary::start()
{
    m_window->CmdStep_Click(2);
    m_window->convertPage()->startButton()->click();
    // Waits up to 60 seconds for the whole batch to finish.
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->convertPage()->run().isRunning(), 60000);
}

void TestLibrary::keepFoldersInParallelThenDecideOnce()
{
    addLibraryAndLooseFile();
    start();
    // Already in sorted order ("Artist A" before "Artist B", "01" before "CD2", and "loose" after
    // both), matching the sorted done entries.
    const QStringList converted{output(u"Artist A/Album 1/01 - Intro.mp3"_s),
                                output(u"Artist B/Album 2/01 - Intro.mp3"_s),
                                output(u"Artist B/Album 2/CD2/02 - Outro.mp3"_s), output(u"loose.mp3"_s)};
    QCOMPARE(doneEntries(), converted);
    for (const QString &path : converted)
        QVERIFY2(QFileInfo(path).size() > 0, qPrintable(path));
    // No question is asked on the first run, since no output exists yet.
    QVERIFY(m_dialogs.messages.isEmpty());

    // Every output exists now: No to All skips all four after one question.
    m_dialogs.answers.enqueue(Platform::Answer::NoToAll);
    start();
    QCOMPARE(m_dialogs.messages.size(), 1);
    // One question for the whole batch, offering Yes to All, No to All and Cancel.
    QCOMPARE(m_dialogs.messages[0].style.buttons, Platform::Buttons::YesAllNoAllCancel);
    QCOMPARE(doneEntries().size(), 4);
    for (const QString &entry : doneEntries())
        QVERIFY2(entry.startsWith(u"Skip:"_s), qPrintable(entry));

    // The next Start asks again; Yes to All converts all four after one question.
    m_dialogs.messages.clear();
    m_dialogs.answers.enqueue(Platform::Answer::YesToAll);
    start();
    QCOMPARE(m_dialogs.messages.size(), 1);
    QCOMPARE(doneEntries(), converted);
}

void TestLibrary::folderThatCannotBeCreatedFailsOnlyItsFiles()
{
    // A plain file stands where the folder of artist B's album would go.
    QVERIFY(QDir().mkpath(output(u"Artist B"_s)));
    QFile blocker(output(u"Artist B/Album 2"_s));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    addLibraryAndLooseFile();
    start();
    // Failed entries name the source and converted ones name the output; sorted to match
    // doneEntries.
    QStringList expected{u"Error:"_s + library(u"Artist B/Album 2/01 - Intro.wav"_s),
                         u"Error:"_s + library(u"Artist B/Album 2/CD2/02 - Outro.wav"_s),
                         output(u"Artist A/Album 1/01 - Intro.mp3"_s), output(u"loose.mp3"_s)};
    expected.sort();
    QCOMPARE(doneEntries(), expected);
    QTreeView *done = m_window->convertPage()->doneList();
    // Each failed row must carry a reason.
    for (int i = 0; i < RowCount(done); ++i) {
        if (DoneLines(done).value(i).startsWith(u"Error:"_s))
            QVERIFY2(!DoneReasonAt(done, i).isEmpty(), "the entry says why");
    }
}

namespace {

// Runs an external tool for up to 60 seconds; a timeout, a crash or a non-zero exit logs its
// standard error and returns false.
bool RunTool(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        qWarning() << program << tool.readAllStandardError();
        return false;
    }
    return true;
}

// True only when the whole buffer was written.
bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

struct Mp3Tags
{
    QString title;
    QByteArray picture; // the first APIC frame's data
};

// Returns empty tags when the file is not valid MPEG or has no ID3v2 tag; the false argument tells
// TagLib not to read audio properties, which are not needed here.
Mp3Tags ReadMp3Tags(const QString &path)
{
    TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
    Mp3Tags tags;
    TagLib::ID3v2::Tag *tag = file.isValid() ? file.ID3v2Tag() : nullptr;
    if (!tag)
        return tags;
    // The title is taken as UTF-8.
    tags.title = QString::fromStdString(tag->title().to8Bit(true));
    const TagLib::ID3v2::FrameList pictures = tag->frameListMap()["APIC"];
    if (!pictures.isEmpty()) {
        // Frames listed under APIC are attached-picture frames, hence the static_cast.
        const TagLib::ByteVector data = static_cast<TagLib::ID3v2::AttachedPictureFrame *>(pictures.front())->picture();
        tags.picture = QByteArray(data.data(), qsizetype(data.size()));
    }
    return tags;
}

QDateTime ModifiedAt(const QString &path)
{
    return QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
}

} // namespace

void TestLibrary::addFolder(const QString &folder, int expectedCount)
{
    m_window->CmdStep_Click(0);
    // The list is cleared first, so the count checked below covers only this folder.
    m_window->filesPage()->CmdClear_Click();
    m_dialogs.folders.enqueue(folder);
    // The chooser answers on a later turn; the search starts then.
    QSignalSpy searched(&m_window->filesPage()->folderInput()->search(), &DirectorySearch::finished);
    m_window->filesPage()->addFolderButton()->click();
    QTRY_VERIFY(!searched.isEmpty());
    // The search has finished, so the count is final and needs no QTRY.
    QCOMPARE(m_window->filesPage()->fileCount(), expectedCount);
}

void TestLibrary::everyFormatMirroredThenOnlyWhatChanged()
{
    // A FLAC album with only its folder's cover, an Opus track with its own picture beside a folder picture it
    // must not take, and a WAV beside an MP3 of the same name that the search must leave alone.
    QTemporaryDir mixed;
    const auto in = [&](const QString &relative) { return mixed.filePath(relative); };
    for (const QString &folder : {u"Flac Album"_s, u"Opus Album"_s, u"Wav"_s})
        QVERIFY(QDir().mkpath(in(folder)));
    QVERIFY(WriteSineWav(in(u"sine.wav"_s), 1, 8000, 1));
    // The single WAV is the source of both the FLAC and the Opus track, and is then moved into the
    // Wav folder as the third input.
    QVERIFY(RunTool(u"flac"_s, {u"-s"_s, u"--tag=TITLE=Flac Song"_s, in(u"sine.wav"_s), u"-o"_s,
                                in(u"Flac Album/01 - Flac.flac"_s)}));
    QVERIFY(WriteBytes(in(u"Flac Album/Cover.JPG"_s), TestPictures::Jpeg()));
    QVERIFY(WriteBytes(in(u"front.png"_s), TestPictures::FrontPng()));
    QVERIFY(RunTool(u"opusenc"_s,
                    {u"--quiet"_s, u"--title"_s, u"Opus Song"_s, u"--picture"_s, u"3||||"_s + in(u"front.png"_s),
                     in(u"sine.wav"_s), in(u"Opus Album/01 - Opus.opus"_s)}));
    QVERIFY(WriteBytes(in(u"Opus Album/folder.jpg"_s), TestPictures::Jpeg()));
    QVERIFY(QFile::rename(in(u"sine.wav"_s), in(u"Wav/x.wav"_s)));
    QVERIFY(WriteBytes(in(u"Wav/x.mp3"_s), QByteArray("not decoded")));
    QVERIFY(QFile::remove(in(u"front.png"_s)));

    m_window->CmdStep_Click(1);
    // Each click toggles its box.
    m_window->findChild<QCheckBox *>(u"ChkAllFormats"_s)->click();
    m_window->findChild<QCheckBox *>(u"ChkSkipDone"_s)->click();
    QVERIFY(m_window->findChild<QCheckBox *>(u"ChkFolderCover"_s)->isChecked()); // ticked unless saved otherwise
    m_window->filesPage()->setIncludeSubDir(1);
    // Three files are expected: the FLAC, the Opus and the WAV, with Wav/x.mp3 not among them.
    addFolder(mixed.path(), 3);

    start();
    const QString flac = output(u"Flac Album/01 - Flac.mp3"_s);
    const QString opus = output(u"Opus Album/01 - Opus.mp3"_s);
    const QString wav = output(u"Wav/x.mp3"_s);
    QStringList converted{flac, opus, wav};
    converted.sort();
    QCOMPARE(doneEntries(), converted);
    QVERIFY(m_dialogs.messages.isEmpty());
    const Mp3Tags flacTags = ReadMp3Tags(flac);
    QCOMPARE(flacTags.title, u"Flac Song"_s);
    // The FLAC takes its folder's Cover.JPG; the Opus keeps its embedded picture rather than
    // folder.jpg; the WAV's folder holds no picture, so its output has none.
    QCOMPARE(flacTags.picture, TestPictures::Jpeg());
    const Mp3Tags opusTags = ReadMp3Tags(opus);
    QCOMPARE(opusTags.title, u"Opus Song"_s);
    QCOMPARE(opusTags.picture, TestPictures::FrontPng());
    QVERIFY(ReadMp3Tags(wav).picture.isEmpty());

    // Run again: nothing is converted and nothing asked; each file gets the entry of a "No".
    QHash<QString, QDateTime> times;
    for (const QString &path : converted)
        times.insert(path, ModifiedAt(path));
    start();
    QVERIFY(m_dialogs.messages.isEmpty());
    // Skipped entries name the sources.
    const QStringList skipped{u"Skip:"_s + in(u"Flac Album/01 - Flac.flac"_s),
                              u"Skip:"_s + in(u"Opus Album/01 - Opus.opus"_s), u"Skip:"_s + in(u"Wav/x.wav"_s)};
    QCOMPARE(doneEntries(), skipped);
    for (const QString &path : converted)
        QCOMPARE(ModifiedAt(path), times.value(path));

    // A source changed after its output: the usual overwrite question, and only that file converts.
    QFile source(in(u"Opus Album/01 - Opus.opus"_s));
    QVERIFY(source.open(QIODevice::ReadWrite));
    // The source now looks 60 seconds newer than its output.
    QVERIFY(source.setFileTime(ModifiedAt(opus).addSecs(60), QFileDevice::FileModificationTime));
    source.close();
    m_dialogs.answers.enqueue(Platform::Answer::Yes);
    start();
    QCOMPARE(m_dialogs.messages.size(), 1);
    // Listed in sorted order: the output path starts with "/", which sorts before "Skip:".
    QCOMPARE(doneEntries(), (QStringList{opus, skipped[0], skipped[2]}));
    QVERIFY(ModifiedAt(opus) != times.value(opus));
}

void TestLibrary::skippingReadsWhatMp3encRecorded_data()
{
    // Each row either encodes a WAV or decodes an MP3, changes the result or its source, and
    // states whether the second run should skip.
    QTest::addColumn<QString>("source"); // a.wav to encode, a.mp3 to decode
    QTest::addColumn<QString>("change"); // what happens between the two runs
    QTest::addColumn<bool>("skipped");
    QTest::newRow("encoded, nothing changed") << u"a.wav"_s << QString() << true;
    QTest::newRow("encoded, the MP3 cut to a third") << u"a.wav"_s << u"cut"_s << false;
    QTest::newRow("encoded, another recording of the same time") << u"a.wav"_s << u"replaced"_s << false;
    QTest::newRow("decoded, nothing changed") << u"a.mp3"_s << QString() << true;
    QTest::newRow("decoded, the WAV cut") << u"a.mp3"_s << u"cut"_s << false;
}

void TestLibrary::skippingReadsWhatMp3encRecorded()
{
    // What mp3enc records in its outputs is what the second run reads.
    QFETCH(QString, source);
    QFETCH(QString, change);
    QFETCH(bool, skipped);
    QTemporaryDir in;
    const QString input = in.filePath(source);
    const QString mp3enc = QStringLiteral(CORVALEN_BIN_DIR "/mp3enc");
    QVERIFY(WriteSineWav(in.filePath(u"a.wav"_s), 1, 8000, 1));
    if (source.endsWith(u".mp3"_s)) {
        // For decoding, mp3enc first makes a.mp3 from a.wav; a.wav is then removed, so the
        // converted a.wav does not exist before the run.
        QVERIFY(RunTool(mp3enc, {in.filePath(u"a.wav"_s), input}));
        QVERIFY(QFile::remove(in.filePath(u"a.wav"_s)));
    }
    const QString result = output(source.endsWith(u".mp3"_s) ? u"a.wav"_s : u"a.mp3"_s);
    m_window->CmdStep_Click(1);
    m_window->findChild<QCheckBox *>(u"ChkSkipDone"_s)->click();
    m_window->CmdStep_Click(0);
    m_dialogs.fileLists.enqueue({input});
    m_window->filesPage()->findChild<QPushButton *>(u"CmdBrowse"_s)->click();
    QTRY_COMPARE(m_window->filesPage()->fileCount(), 1);
    start();
    QCOMPARE(doneEntries(), QStringList{result});

    if (change == u"cut"_s) {
        // Cutting the output changes its size from the size recorded for it.
        QVERIFY(QFile::resize(result, QFileInfo(result).size() / 3));
    } else if (change == u"replaced"_s) {
        // The source is rewritten with another recording, then given back its exact previous
        // modification time down to the nanosecond, so the time alone cannot reveal the change.
        struct stat before
        {};
        QCOMPARE(::stat(QFile::encodeName(input).constData(), &before), 0);
        QVERIFY(WriteSineWav(input, 2, 8000, 1));
        QVERIFY(ConvertedFiles::SetModified(input, before.st_mtim.tv_sec, before.st_mtim.tv_nsec));
    }
    // The record as it stands before the second run, kept for comparison.
    const QByteArray kept = ConvertedFiles::RecordOf(result); // its size and time
    if (!skipped)
        m_dialogs.answers.enqueue(Platform::Answer::Yes);
    start();
    // Exactly one overwrite question when the file converts again, none when it is skipped.
    QCOMPARE(m_dialogs.messages.size(), skipped ? 0 : 1);
    QCOMPARE(doneEntries(), QStringList{skipped ? u"Skip:"_s + input : result});
    if (skipped)
        QCOMPARE(ConvertedFiles::RecordOf(result), kept);
}

QTEST_MAIN(TestLibrary)
#include "tst_library.moc"
