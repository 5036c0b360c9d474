// "Add Directory...": the folder search over a tree made on disk, the work list, the 30000 limit, the
// file-error box and what each of its buttons does, "Include SubDirectory" in the settings store.
#include "DirectoryLister.h"
#include "DirectorySearch.h"
#include "FileErrors.h"
#include "FileList.h"
#include "FilesPage.h"
#include "FolderFixture.h"
#include "FolderInput.h"
#include "OptionsHolder.h"
#include "ScriptedDialogs.h"
#include "Services.h"
#include "Session.h"
#include "Settings.h"
#include "SettingsStore.h"
#include "UniqueFd.h"

#include <QCheckBox>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <climits>
#include <vector>

#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using Op = ScriptedLister::Operation;

namespace {

const QString TooMany = u"TOO MANY FILES!(MAX=30000)"_s;
const QString UnlistedText = u"Not added: these names are not valid UTF-8, which the file list cannot hold. "
                             "Rename them to add them."_s;

struct Message
{
    QString text;
    int style;
    QString title;
};

// A chain of folders made with mkdirat until a path to the last one no longer fits PATH_MAX; taken away
// the same way, since nothing that goes by path can reach its end.
class DeepChain
{
public:
    explicit DeepChain(const QString &top) : m_name(200, 'd')
    {
        m_levels.emplace_back(::open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        m_tooLong = top;
        while (m_levels.back() && QFile::encodeName(m_tooLong).size() < PATH_MAX) {
            if (::mkdirat(m_levels.back().get(), m_name.constData(), 0755) != 0)
                break;
            m_levels.emplace_back(
                ::openat(m_levels.back().get(), m_name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            m_tooLong += u'/' + QString::fromLatin1(m_name);
        }
    }
    ~DeepChain()
    {
        for (std::size_t level = m_levels.size() - 1; level > 0; --level) {
            m_levels.pop_back();
            ::unlinkat(m_levels.back().get(), m_name.constData(), AT_REMOVEDIR);
        }
    }
    bool made() const { return m_levels.back() && QFile::encodeName(m_tooLong).size() >= PATH_MAX; }
    // The first folder of the chain whose path is too long.
    QString tooLong() const { return m_tooLong; }

private:
    QByteArray m_name;
    std::vector<UniqueFd> m_levels;
    QString m_tooLong;
};

} // namespace

class TestDirectorySearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void search_data();
    void search();
    void workListInTurn();
    void cancelledChooserDoesNothing();
    void sameFolderTwiceListsTwice();
    void otherFormatsLeftOutAreNamedOnce_data();
    void otherFormatsLeftOutAreNamedOnce();
    void limit_data();
    void limit();
    void showFileError_data();
    void showFileError();
    void runFileStep_data();
    void runFileStep();
    void fileErrors_data();
    void fileErrors();
    void vanishingFolder();
    void folderBeyondThePathLimitIsNamed();
    void namesThatAreNoText();
    void linksToFoldersAreFollowedOnce();
    void addDirectoryDuringASearchWaitsItsTurn();
    void retryAnsweredLateWhileFilesArrive();
    void queuedFolderOutlivesAGiveUp();
    void entriesRememberTheSearchedFolder();
    void everyTurnSeesEveryFoundFile();
    void clearActsOnReleaseOnEverythingFound();
    void includeSubDirIsStored();
    void grayedIncludeSubDir();

private:
    QStringList entries() const;
    QStringList relative(const QStringList &names) const;
    DirectorySearch &searcher() const { return m_page->folderInput()->search(); }
    void addFolder(const QString &folder);
    void waitForSearch();
    QString stored() const;
    QStringList pendingFolders() const { return searcher().pendingFolders(); }

    FolderTree m_tree;
    std::unique_ptr<QTemporaryDir> m_config;
    ScriptedDialogs m_dialogs;
    ScriptedLister m_lister;
    Platform::Services m_services;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<FilesPage> m_page;
    std::unique_ptr<QSignalSpy> m_enables;
    std::unique_ptr<QSignalSpy> m_finished;
    qsizetype m_searchesSeen = 0;
};

void TestDirectorySearch::initTestCase()
{
    // A: files of every kind, two levels of sub-folders, a hidden folder, links back up that stay inside A and A/C.
    for (const char *name :
         {"A/x.wav", "A/X2.WAV", "A/.hidden.wav", "A/song.mp3", "A/notes.txt", "A/B/y.wav", "A/B/track.MP3",
          "A/C/z.wav", "A/C/D/w.wav", "A/.secret/s.wav", "L/a.wav", "L/b.wav", "L/M/c.wav", "L/N/d.wav"}) {
        QVERIFY(m_tree.file(QString::fromLatin1(name)));
    }
    QVERIFY(m_tree.folder(u"L/O"_s)); // holds nothing
    QVERIFY(m_tree.link(u"A/B/up"_s, u".."_s));
    QVERIFY(m_tree.link(u"A/C/self"_s, u"."_s));
    QVERIFY(m_tree.link(u"A/C/D/back"_s, m_tree.path(u"A/C"_s)));
}

void TestDirectorySearch::init()
{
    m_config = std::make_unique<QTemporaryDir>();
    m_dialogs = ScriptedDialogs();
    m_lister.failures.clear();
    m_lister.beforeListing = nullptr;
    m_lister.filesListed = 0;
    m_services = Platform::Services();
    m_services.dialogs = &m_dialogs;
    m_services.lister = &m_lister;
    m_settings = std::make_unique<Settings>(m_config->path());
    m_services.settings = m_settings.get();
    m_session = std::make_unique<Session>(m_services);
    m_page = std::make_unique<FilesPage>(*m_session);
    m_enables =
        std::make_unique<QSignalSpy>(&m_page->folderInput()->search(), &DirectorySearch::runButtonsEnableRequested);
    m_finished = std::make_unique<QSignalSpy>(&m_page->folderInput()->search(), &DirectorySearch::finished);
    m_searchesSeen = 0;
}

void TestDirectorySearch::cleanup()
{
    QVERIFY(!searcher().isRunning());
    QCOMPARE(m_dialogs.unansweredMessages, 0);
    QVERIFY(m_dialogs.answers.isEmpty());
    m_enables.reset();
    m_finished.reset();
    m_page.reset();
    m_session.reset();
}

QStringList TestDirectorySearch::entries() const
{
    QStringList list;
    for (int i = 0; i < m_page->fileCount(); ++i)
        list.append(m_page->fileAt(i));
    return list;
}

QStringList TestDirectorySearch::relative(const QStringList &names) const
{
    QStringList paths;
    for (const QString &name : names)
        paths.append(m_tree.path(name));
    return paths;
}

void TestDirectorySearch::addFolder(const QString &folder)
{
    m_dialogs.folders.enqueue(folder);
    QTest::mouseClick(m_page->addFolderButton(), Qt::LeftButton);
    waitForSearch();
}

void TestDirectorySearch::waitForSearch()
{
    // The chooser answers on a later turn; the search then runs in slices on the event loop.
    QTRY_VERIFY(m_finished->size() > m_searchesSeen);
    m_searchesSeen = m_finished->size();
    QTRY_VERIFY(!searcher().isRunning());
}

QString TestDirectorySearch::stored() const
{
    return SettingsStore(u"QUENTARIS"_s, m_config->path()).read(u"Setting"_s, u"includeSubDir"_s, u"<absent>"_s);
}

void TestDirectorySearch::search_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("includeSubDir");
    QTest::addColumn<QStringList>("expected");

    // Hidden files and folders are left out, links back up are not searched again, MP3 files are not taken;
    // byte order within a folder, level by level across folders.
    const QStringList all{u"A/X2.WAV"_s, u"A/x.wav"_s, u"A/B/y.wav"_s, u"A/C/z.wav"_s, u"A/C/D/w.wav"_s};
    const QStringList top = all.mid(0, 2);
    QTest::newRow("sub-folders") << "A" << 1 << all;
    QTest::newRow("sub-folders, chosen with a separator") << "A/" << 1 << all;
    QTest::newRow("one folder") << "A" << 0 << top;
    QTest::newRow("one folder, chosen with a separator") << "A/" << 0 << top;
    QTest::newRow("grayed box counts as clear") << "A" << 2 << top;
}

void TestDirectorySearch::search()
{
    QFETCH(QString, chosen);
    QFETCH(int, includeSubDir);
    QFETCH(QStringList, expected);

    m_page->setIncludeSubDir(includeSubDir);
    addFolder(m_tree.path(chosen));
    QCOMPARE(entries(), relative(expected));
    QCOMPARE(m_dialogs.fileDialogTitles, QStringList{u"Select Directory:"_s});
    QVERIFY(m_dialogs.messages.isEmpty());
    QVERIFY(pendingFolders().isEmpty());
    QVERIFY(!m_page->findChild<QWidget *>(u"LstDirs"_s)); // the work queue is nothing shown
    QCOMPARE(m_enables->count(), 0);
}

void TestDirectorySearch::workListInTurn()
{
    QList<QStringList> seen;
    m_lister.beforeListing = [&](Op op, const QString &) {
        if (op != Op::FileListing)
            return;
        seen.append(pendingFolders());
    };
    m_page->setIncludeSubDir(1);
    addFolder(m_tree.path(u"A"_s));
    const QList<QStringList> expected{relative({u"A"_s, u"A/B/"_s, u"A/C/"_s}), relative({u"A/B/"_s, u"A/C/"_s}),
                                      relative({u"A/C/"_s, u"A/C/D/"_s}), relative({u"A/C/D/"_s})};
    QCOMPARE(seen, expected);
    QVERIFY(pendingFolders().isEmpty());
}

void TestDirectorySearch::cancelledChooserDoesNothing()
{
    int listings = 0;
    m_lister.beforeListing = [&](Op, const QString &) { ++listings; };
    m_page->setIncludeSubDir(1);
    QTest::mouseClick(m_page->addFolderButton(), Qt::LeftButton); // no folder queued: cancelled
    QCOMPARE(m_dialogs.fileDialogTitles.size(), 1);
    QCoreApplication::processEvents(); // the chooser's answer
    QCOMPARE(listings, 0);
    QCOMPARE(m_page->fileCount(), 0);
    QVERIFY(!searcher().isRunning());
}

void TestDirectorySearch::sameFolderTwiceListsTwice()
{
    m_page->setIncludeSubDir(0);
    addFolder(m_tree.path(u"L"_s));
    addFolder(m_tree.path(u"L"_s));
    QCOMPARE(entries(), relative({u"L/a.wav"_s, u"L/b.wav"_s, u"L/a.wav"_s, u"L/b.wav"_s}));
}

void TestDirectorySearch::otherFormatsLeftOutAreNamedOnce_data()
{
    QTest::addColumn<QStringList>("files"); // below the folder searched, sub-folders searched too
    QTest::addColumn<bool>("allFormats");
    QTest::addColumn<int>("added");
    QTest::addColumn<QString>("note"); // empty: none
    const QString two = u"No WAV file was found, but 2 files of other formats (FLAC, AIFF, Ogg or Opus) were left "
                        "out.\n\nTick \"Also convert FLAC, AIFF, Ogg and Opus\" on the Setting page (Advanced) to add "
                        "them."_s;
    // Hidden files, MP3 files and files of no sound format are not counted.
    const QStringList library{u"01.flac"_s, u"CD2/02.OPUS"_s, u"._01.flac"_s, u"x.mp3"_s, u"cover.jpg"_s};
    QTest::newRow("FLAC and Opus only") << library << false << 0 << two;
    QTest::newRow("one AIFF") << QStringList{u"a.aiff"_s} << false << 0
                              << u"No WAV file was found, but 1 file of another format (FLAC, AIFF, Ogg or Opus) was "
                                 "left out.\n\nTick \"Also convert FLAC, AIFF, Ogg and Opus\" on the Setting page "
                                 "(Advanced) to add it."_s;
    QTest::newRow("a WAV among them") << library + QStringList{u"CD2/03.wav"_s} << false << 1 << QString();
    QTest::newRow("every format taken") << library << true << 2 << QString();
    QTest::newRow("nothing of any sound format") << QStringList{u"x.mp3"_s, u"notes.txt"_s} << false << 0 << QString();
}

void TestDirectorySearch::otherFormatsLeftOutAreNamedOnce()
{
    QFETCH(QStringList, files);
    QFETCH(bool, allFormats);
    QFETCH(int, added);
    QFETCH(QString, note);
    FolderTree tree;
    for (const QString &name : files)
        QVERIFY(tree.file(u"Lib/"_s + name));
    m_page->setIncludeSubDir(1);
    m_session->options().setNumber(Option::AllFormats, allFormats);
    if (!note.isEmpty())
        m_dialogs.answers.enqueue(Platform::Answer::Ok);
    addFolder(tree.path(u"Lib"_s));
    QCOMPARE(m_page->fileCount(), added);
    QCOMPARE(m_dialogs.messages.size(), note.isEmpty() ? 0 : 1);
    if (!note.isEmpty()) {
        QCOMPARE(m_dialogs.messages[0].text, note);
        QCOMPARE(m_dialogs.messages[0].title, u"NOTE:"_s);
        QCOMPARE(m_dialogs.messages[0].style, Platform::Icon::Information | Platform::Buttons::Ok);
    }
}

void TestDirectorySearch::limit_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<QStringList>("added");

    // One message per folder that still lists a file (L, M, N; not the empty O); the search goes on.
    QTest::newRow("room for one") << 29999 << QStringList{u"L/a.wav"_s};
    QTest::newRow("full") << 30000 << QStringList{};
}

void TestDirectorySearch::limit()
{
    QFETCH(int, before);
    QFETCH(QStringList, added);

    QStringList filler;
    for (int i = 0; i < before; ++i)
        filler.append(u"/elsewhere/%1.wav"_s.arg(i));
    m_page->files().append(filler);
    for (int i = 0; i < 3; ++i)
        m_dialogs.answers.enqueue(Platform::Answer::Ok);
    m_page->setIncludeSubDir(1);
    addFolder(m_tree.path(u"L"_s));

    QCOMPARE(m_page->fileCount(), 30000);
    QCOMPARE(entries().mid(before), relative(added));
    QCOMPARE(m_dialogs.messages.size(), 3);
    for (const ScriptedDialogs::Message &m : std::as_const(m_dialogs.messages)) {
        QCOMPARE(m.text, TooMany);
        QCOMPARE(m.style.code(), 16);
        QCOMPARE(m.title, u"NOTE:"_s);
    }
    QCOMPARE(m_enables->count(), 0);
}

void TestDirectorySearch::showFileError_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("code");

    QTest::newRow("71 Retry") << 71 << 4 << "Disk Not Ready" << 53 << 0;
    QTest::newRow("71 Cancel") << 71 << 2 << "Disk Not Ready" << 53 << 2;
    QTest::newRow("68 Retry") << 68 << 4 << "Device Unavailable" << 53 << 0;
    QTest::newRow("52 Abort") << 52 << 3 << "Bad File Name" << 50 << 2;
    QTest::newRow("53 Ignore") << 53 << 5 << "File Not Found" << 50 << 1;
    QTest::newRow("54") << 54 << 4 << "Bad File Mode" << 50 << 0;
    QTest::newRow("55") << 55 << 4 << "File Already Open" << 50 << 0;
    QTest::newRow("57") << 57 << 5 << "Device I/O Error" << 50 << 1;
    QTest::newRow("58") << 58 << 4 << "File Already Exists" << 50 << 0;
    QTest::newRow("61") << 61 << 4 << "Disk Full" << 50 << 0;
    QTest::newRow("62") << 62 << 4 << "Input Past End Of File" << 50 << 0;
    QTest::newRow("64") << 64 << 3 << "Bad File Name" << 50 << 2;
    QTest::newRow("76") << 76 << 5 << "Path Does Not Exist" << 50 << 1;
    QTest::newRow("76 OK counts as Retry") << 76 << 1 << "Path Does Not Exist" << 50 << 0;
    QTest::newRow("76 an answer the box has not") << 76 << 6 << "Path Does Not Exist" << 50 << 3;
    QTest::newRow("70 is not a file error") << 70 << -1 << "" << 0 << 3;
    QTest::newRow("17 is not a file error") << 17 << -1 << "" << 0 << 3;
}

void TestDirectorySearch::showFileError()
{
    QFETCH(int, number);
    QFETCH(int, answer);
    QFETCH(QString, text);
    QFETCH(int, style);
    QFETCH(int, code);

    if (answer >= 0)
        m_dialogs.answers.enqueue(Platform::Answer(answer));
    int answered = -1;
    ShowFileError(m_dialogs, nullptr, number, {}, this, [&answered](FileErrorCode c) { answered = int(c); });
    QCOMPARE(answered, -1); // the answer comes on a later turn
    QTRY_COMPARE(answered, code);
    if (text.isEmpty()) {
        QVERIFY(m_dialogs.messages.isEmpty());
        return;
    }
    QCOMPARE(m_dialogs.messages.size(), 1);
    QCOMPARE(m_dialogs.messages[0].text, text);
    QCOMPARE(m_dialogs.messages[0].style.code(), style);
    QCOMPARE(m_dialogs.messages[0].title, u"File Error:"_s);
}

void TestDirectorySearch::runFileStep_data()
{
    QTest::addColumn<QList<int>>("errors"); // what the step returns, call by call
    QTest::addColumn<QList<int>>("codes");  // what the file-error box answers, question by question
    QTest::addColumn<int>("outcome");

    const int done = int(FileStepOutcome::Done), skipped = int(FileStepOutcome::Skipped),
              gaveUp = int(FileStepOutcome::GaveUp);
    QTest::newRow("succeeds at once") << QList{0} << QList<int>{} << done;
    QTest::newRow("Retry, then it succeeds") << QList{57, 0} << QList{0} << done;
    QTest::newRow("Retry twice, then Ignore") << QList{57, 57, 76} << QList{0, 0, 1} << skipped;
    QTest::newRow("Abort or Cancel") << QList{71} << QList{2} << gaveUp;
    QTest::newRow("a number without a message") << QList{70} << QList{3} << gaveUp;
}

void TestDirectorySearch::runFileStep()
{
    QFETCH(QList<int>, errors);
    QFETCH(QList<int>, codes);
    QFETCH(int, outcome);

    QList<int> asked;
    std::optional<FileStepOutcome> result;
    const std::optional<FileStepOutcome> atOnce = RunFileStep([&] { return errors.takeFirst(); },
                                                              [&](int error, const FileErrorHandler &answered) {
                                                                  asked.append(error);
                                                                  answered(FileErrorCode(codes.takeFirst()));
                                                              },
                                                              [&](FileStepOutcome decided) { result = decided; });
    QCOMPARE(atOnce.has_value(), !result.has_value()); // known at once, or handed over: never both
    QCOMPARE(int(atOnce ? *atOnce : *result), outcome);
    QVERIFY(errors.isEmpty()); // the step ran exactly as often as it was repeated
    QVERIFY(codes.isEmpty());
    QVERIFY(!asked.contains(0));
}

void TestDirectorySearch::fileErrors_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("error");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("enables");

    const QStringList all{u"A/X2.WAV"_s, u"A/x.wav"_s, u"A/B/y.wav"_s, u"A/C/z.wav"_s, u"A/C/D/w.wav"_s};
    const QStringList withoutB{u"A/X2.WAV"_s, u"A/x.wav"_s, u"A/C/z.wav"_s, u"A/C/D/w.wav"_s};
    const QStringList top = all.mid(0, 2);
    const int retry = 4, ignore = 5, abort = 3, cancel = 2;

    // The sub-folder listing of the chosen folder.
    QTest::newRow("sub-folders: Retry repeats") << int(Op::SubFolderListing) << "A/" << 76 << QList{retry} << all << 0;
    QTest::newRow("sub-folders: Retry twice")
        << int(Op::SubFolderListing) << "A/" << 57 << QList{retry, retry} << all << 0;
    QTest::newRow("sub-folders: Ignore skips them")
        << int(Op::SubFolderListing) << "A/" << 76 << QList{ignore} << top << 0;
    QTest::newRow("sub-folders: Abort gives up")
        << int(Op::SubFolderListing) << "A/" << 76 << QList{abort} << QStringList{} << 1;
    QTest::newRow("sub-folders: Cancel gives up")
        << int(Op::SubFolderListing) << "A/" << 71 << QList{cancel} << QStringList{} << 1;
    QTest::newRow("sub-folders: no message, gives up")
        << int(Op::SubFolderListing) << "A/" << 70 << QList<int>{} << QStringList{} << 1;
    // Deeper: the files found before the give-up stay.
    QTest::newRow("deeper sub-folders: Abort") << int(Op::SubFolderListing) << "A/C/" << 61 << QList{abort}
                                               << QStringList{u"A/X2.WAV"_s, u"A/x.wav"_s, u"A/B/y.wav"_s} << 1;
    // The file listing: giving up there gives up that folder only, and the search goes on.
    QTest::newRow("files: Retry repeats") << int(Op::FileListing) << "A/B/" << 57 << QList{retry} << all << 0;
    QTest::newRow("files: Ignore skips the folder")
        << int(Op::FileListing) << "A/B/" << 57 << QList{ignore} << withoutB << 0;
    QTest::newRow("files: Abort, the search goes on")
        << int(Op::FileListing) << "A/B/" << 57 << QList{abort} << withoutB << 1;
    QTest::newRow("files: Cancel, the search goes on")
        << int(Op::FileListing) << "A/B/" << 68 << QList{cancel} << withoutB << 1;
    QTest::newRow("files: no message, the search goes on")
        << int(Op::FileListing) << "A/B/" << 70 << QList<int>{} << withoutB << 1;
    // The folder test of a listed name: skipping it queues the name as a folder.
    QTest::newRow("folder test: Retry") << int(Op::Attributes) << "A/C" << 53 << QList{retry} << all << 0;
    QTest::newRow("folder test: Ignore queues it") << int(Op::Attributes) << "A/C" << 53 << QList{ignore} << all << 0;
    // Queued as a folder, "A/x.wav/" cannot be listed: two more boxes, both ignored.
    QTest::newRow("folder test: Ignore on a file queues it, it lists nothing")
        << int(Op::Attributes) << "A/x.wav" << 53 << QList{ignore, ignore, ignore} << all << 0;
    QTest::newRow("folder test: Abort gives up")
        << int(Op::Attributes) << "A/C" << 53 << QList{abort} << QStringList{} << 1;
}

void TestDirectorySearch::fileErrors()
{
    QFETCH(int, operation);
    QFETCH(QString, where);
    QFETCH(int, error);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, expected);
    QFETCH(int, enables);

    // Retry twice needs the failure twice; otherwise it happens once.
    const int times = answers.size() == 2 && answers[0] == answers[1] ? 2 : 1;
    m_lister.failures.append({Op(operation), m_tree.path(where), error, times});
    for (int answer : answers)
        m_dialogs.answers.enqueue(Platform::Answer(answer));
    m_page->setIncludeSubDir(1);
    addFolder(m_tree.path(u"A"_s));

    QCOMPARE(entries(), relative(expected));
    QCOMPARE(m_enables->count(), enables);
    QCOMPARE(m_dialogs.messages.size(), answers.size());
    for (const ScriptedDialogs::Message &m : std::as_const(m_dialogs.messages))
        QCOMPARE(m.title, u"File Error:"_s);
    // An abandoned search leaves nothing behind for the next one.
    QVERIFY(pendingFolders().isEmpty());
}

void TestDirectorySearch::vanishingFolder()
{
    FolderTree tree;
    for (const char *name : {"V/a.wav", "V/B/b.wav", "V/C/c.wav", "V/D/d.wav"})
        QVERIFY(tree.file(QString::fromLatin1(name)));
    m_lister.beforeListing = [&](Op op, const QString &dir) {
        if (op == Op::FileListing && dir == tree.path(u"V/B/"_s))
            QVERIFY(QDir(tree.path(u"V/C"_s)).removeRecursively());
    };
    // C is gone when its turn comes: its sub-folder listing and its file listing both fail; skip both.
    m_dialogs.answers.enqueue(Platform::Answer::Ignore);
    m_dialogs.answers.enqueue(Platform::Answer::Ignore);
    m_page->setIncludeSubDir(1);
    addFolder(tree.path(u"V"_s));

    QCOMPARE(entries(), (QStringList{tree.path(u"V/a.wav"_s), tree.path(u"V/B/b.wav"_s), tree.path(u"V/D/d.wav"_s)}));
    QCOMPARE(m_dialogs.messages.size(), 2);
    QCOMPARE(m_dialogs.messages[0].text, u"Path Does Not Exist\n"_s + tree.path(u"V/C/"_s));
    QCOMPARE(m_dialogs.messages[1].text, u"Path Does Not Exist\n"_s + tree.path(u"V/C/"_s));
}

void TestDirectorySearch::namesThatAreNoText()
{
    FolderTree tree;
    QVERIFY(tree.file(u"N/new\nline.wav"_s));
    QVERIFY(tree.file(u"N/sub/ok.wav"_s));
    for (const QByteArray &bad : {QByteArray("/N/bad\xff.wav"), QByteArray("/N/dir\xfe")}) {
        const QByteArray path = QFile::encodeName(tree.root()) + bad;
        if (bad.endsWith(".wav")) {
            QVERIFY(UniqueFd(::open(path.constData(), O_CREAT | O_WRONLY, 0644)).valid());
        } else {
            QVERIFY(::mkdir(path.constData(), 0755) == 0);
            const QByteArray inside = path + "/in.wav";
            QVERIFY(UniqueFd(::open(inside.constData(), O_CREAT | O_WRONLY, 0644)).close());
        }
    }
    m_page->setIncludeSubDir(1);
    m_dialogs.answers.enqueue(Platform::Answer::Ok);
    addFolder(tree.path(u"N"_s));
    QCOMPARE(entries(), (QStringList{tree.path(u"N/new\nline.wav"_s), tree.path(u"N/sub/ok.wav"_s)}));
    // What could not be added is named in one message at the end of the search.
    QCOMPARE(m_dialogs.messages.size(), 1);
    QCOMPARE(m_dialogs.messages[0].title, u"NOTE:"_s);
    QCOMPARE(m_dialogs.messages[0].style.code(), 48);
    QCOMPARE(m_dialogs.messages[0].text,
             UnlistedText + u"\n\n"_s + tree.path(u"N/dir\\xFE/"_s) + u'\n' + tree.path(u"N/bad\\xFF.wav"_s));

    // Qt cannot name them either: take them away by their bytes.
    const QByteArray n = QFile::encodeName(tree.path(u"N"_s));
    QCOMPARE(::unlink(QByteArray(n + "/bad\xff.wav").constData()), 0);
    QCOMPARE(::unlink(QByteArray(n + "/dir\xfe/in.wav").constData()), 0);
    QCOMPARE(::rmdir(QByteArray(n + "/dir\xfe").constData()), 0);
}

void TestDirectorySearch::folderBeyondThePathLimitIsNamed()
{
    // The folder cannot be listed by its path: its sub-folder listing and then its file listing say so,
    // each naming the folder under the text of the error.
    FolderTree tree;
    QVERIFY(tree.file(u"Deep/a.wav"_s));
    const DeepChain chain(tree.path(u"Deep"_s));
    QVERIFY(chain.made());
    m_dialogs.answers.enqueue(Platform::Answer::Ignore);
    m_dialogs.answers.enqueue(Platform::Answer::Ignore);
    m_page->setIncludeSubDir(1);
    addFolder(tree.path(u"Deep"_s));

    QCOMPARE(entries(), QStringList{tree.path(u"Deep/a.wav"_s)});
    QCOMPARE(m_dialogs.messages.size(), 2);
    for (const ScriptedDialogs::Message &m : std::as_const(m_dialogs.messages)) {
        QCOMPARE(m.title, u"File Error:"_s);
        QCOMPARE(m.text, u"Bad File Name\n"_s + chain.tooLong() + u'/');
    }
}

void TestDirectorySearch::linksToFoldersAreFollowedOnce()
{
    // Artists on another disk: each real folder is searched once, under the first link that leads to it,
    // and its files keep the path through the link and the folder chosen. A link to nowhere is skipped.
    FolderTree tree;
    for (const char *name : {"Music/m.wav", "Music/Local/x.wav", "disk2/Artist/t.wav", "disk2/Artist/Album/s.wav"})
        QVERIFY(tree.file(QString::fromLatin1(name)));
    QVERIFY(tree.link(u"Music/Artist"_s, tree.path(u"disk2/Artist"_s)));
    QVERIFY(tree.link(u"Music/Zeta"_s, u"../disk2/Artist"_s));
    QVERIFY(tree.link(u"disk2/Artist/Album/loop"_s, u".."_s));
    QVERIFY(tree.link(u"Music/Gone"_s, u"nowhere"_s));
    m_page->setIncludeSubDir(1);
    addFolder(tree.path(u"Music"_s));

    const QStringList found{u"Music/m.wav"_s, u"Music/Artist/t.wav"_s, u"Music/Local/x.wav"_s,
                            u"Music/Artist/Album/s.wav"_s};
    QStringList expected;
    for (const QString &name : found)
        expected.append(tree.path(name));
    QCOMPARE(entries(), expected);
    for (int i = 0; i < m_page->fileCount(); ++i)
        QCOMPARE(m_page->fileRootAt(i), tree.path(u"Music/"_s));
    QVERIFY(m_dialogs.messages.isEmpty());
}

void TestDirectorySearch::addDirectoryDuringASearchWaitsItsTurn()
{
    // The second click comes between two slices of the first search; its folder is searched after it, as
    // a search of its own, so the files of each chosen folder stay together.
    searcher().setSliceBudget(std::chrono::milliseconds(0));
    m_page->setIncludeSubDir(1);
    m_dialogs.folders.enqueue(m_tree.path(u"A"_s));
    m_dialogs.folders.enqueue(m_tree.path(u"L"_s));
    bool clicked = false;
    m_lister.beforeListing = [&](Op op, const QString &dir) {
        if (op != Op::FileListing || dir != m_tree.path(u"A/"_s))
            return;
        QTimer::singleShot(0, this, [&] {
            QVERIFY(searcher().isRunning());
            m_page->addFolderButton()->click();
            clicked = true;
        });
    };
    m_page->addFolderButton()->click();
    waitForSearch();
    QVERIFY(clicked);
    QCOMPARE(entries(), relative({u"A/X2.WAV"_s, u"A/x.wav"_s, u"A/B/y.wav"_s, u"A/C/z.wav"_s, u"A/C/D/w.wav"_s,
                                  u"L/a.wav"_s, u"L/b.wav"_s, u"L/M/c.wav"_s, u"L/N/d.wav"_s}));
}

void TestDirectorySearch::retryAnsweredLateWhileFilesArrive()
{
    // M's file listing fails and the question stays open while the picker adds a file; the search waits,
    // without a loop of its own. Retry, answered late, lists M again and the search goes on with N.
    m_page->setIncludeSubDir(1);
    m_lister.failures.append({Op::FileListing, m_tree.path(u"L/M/"_s), 57, 1});
    m_dialogs.answers.enqueue(Platform::Answer::Retry);
    m_dialogs.folders.enqueue(m_tree.path(u"L"_s));
    m_page->addFolderButton()->click();
    m_dialogs.holdAnswers = true; // the chooser has answered already; the question will wait
    QTRY_COMPARE(m_dialogs.heldAnswers(), 1);
    QCOMPARE(m_dialogs.messages.size(), 1);
    QCOMPARE(m_dialogs.messages[0].text, u"Device I/O Error\n"_s + m_tree.path(u"L/M/"_s));
    QVERIFY(searcher().isRunning());
    QCOMPARE(pendingFolders(), relative({u"L/M/"_s, u"L/N/"_s, u"L/O/"_s}));
    QCOMPARE(entries(), relative({u"L/a.wav"_s, u"L/b.wav"_s}));

    m_dialogs.holdAnswers = false;
    m_dialogs.fileLists.enqueue({m_tree.path(u"A/x.wav"_s)});
    m_page->CmdBrowse_Click();
    QTRY_COMPARE(m_page->fileCount(), 3);
    QCOMPARE(m_dialogs.heldAnswers(), 1);
    QCOMPARE(pendingFolders(), relative({u"L/M/"_s, u"L/N/"_s, u"L/O/"_s}));

    m_dialogs.releaseAnswers();
    waitForSearch();
    QCOMPARE(entries(), relative({u"L/a.wav"_s, u"L/b.wav"_s, u"A/x.wav"_s, u"L/M/c.wav"_s, u"L/N/d.wav"_s}));
    QCOMPARE(m_page->fileRootAt(2), QString());
    QCOMPARE(m_page->fileRootAt(3), m_tree.path(u"L/"_s));
    QCOMPARE(m_dialogs.messages.size(), 1);
    QCOMPARE(m_enables->count(), 0);
}

void TestDirectorySearch::queuedFolderOutlivesAGiveUp()
{
    // A is chosen while L is searched; L's search then gives up at M. A is still searched, and the run
    // buttons are freed once, when the last search has ended.
    searcher().setSliceBudget(std::chrono::milliseconds(0));
    m_page->setIncludeSubDir(1);
    m_lister.failures.append({Op::SubFolderListing, m_tree.path(u"L/M/"_s), 57, 1});
    m_dialogs.answers.enqueue(Platform::Answer::Abort);
    m_dialogs.folders.enqueue(m_tree.path(u"L"_s));
    m_dialogs.folders.enqueue(m_tree.path(u"A"_s));
    int enablesWhileRunning = -1;
    m_lister.beforeListing = [&](Op op, const QString &dir) {
        if (op == Op::FileListing && dir == m_tree.path(u"L/"_s))
            QTimer::singleShot(0, this, [&] { m_page->addFolderButton()->click(); });
        if (op == Op::FileListing && dir == m_tree.path(u"A/"_s))
            enablesWhileRunning = int(m_enables->count());
    };
    m_page->addFolderButton()->click();
    waitForSearch();
    QCOMPARE(entries(), relative({u"L/a.wav"_s, u"L/b.wav"_s, u"A/X2.WAV"_s, u"A/x.wav"_s, u"A/B/y.wav"_s,
                                  u"A/C/z.wav"_s, u"A/C/D/w.wav"_s}));
    QCOMPARE(m_dialogs.messages.size(), 1);
    QCOMPARE(enablesWhileRunning, 0);
    QCOMPARE(m_enables->count(), 1);
    QVERIFY(pendingFolders().isEmpty());
}

void TestDirectorySearch::entriesRememberTheSearchedFolder()
{
    // Each found file remembers the folder chosen, not the sub-folder it lies in; a picked file has none.
    // Remove and Clear take the remembered folders with their entries.
    m_page->setIncludeSubDir(1);
    addFolder(m_tree.path(u"L"_s));
    m_dialogs.fileLists.enqueue({m_tree.path(u"A/x.wav"_s)});
    m_page->CmdBrowse_Click();
    QTRY_COMPARE(m_page->fileCount(), 5);
    addFolder(m_tree.path(u"A/C/"_s));
    const QString l = m_tree.path(u"L/"_s), c = m_tree.path(u"A/C/"_s);
    const auto rows = [this] {
        QList<std::pair<QString, QString>> now;
        for (int i = 0; i < m_page->fileCount(); ++i)
            now.append({m_page->fileAt(i), m_page->fileRootAt(i)});
        return now;
    };
    using Rows = QList<std::pair<QString, QString>>;
    QCOMPARE(rows(), (Rows{{m_tree.path(u"L/a.wav"_s), l},
                           {m_tree.path(u"L/b.wav"_s), l},
                           {m_tree.path(u"L/M/c.wav"_s), l},
                           {m_tree.path(u"L/N/d.wav"_s), l},
                           {m_tree.path(u"A/x.wav"_s), QString()},
                           {m_tree.path(u"A/C/z.wav"_s), c},
                           {m_tree.path(u"A/C/D/w.wav"_s), c}}));

    QListView *list = m_page->fileList();
    list->setCurrentIndex(list->model()->index(0, 0));
    for (const int row : {0, 2, 4, 5})
        list->selectionModel()->select(list->model()->index(row, 0), QItemSelectionModel::Select);
    m_page->CmdRemove_Click();
    QCOMPARE(
        rows(),
        (Rows{{m_tree.path(u"L/b.wav"_s), l}, {m_tree.path(u"L/N/d.wav"_s), l}, {m_tree.path(u"A/C/D/w.wav"_s), c}}));

    m_page->CmdClear_Click();
    m_dialogs.fileLists.enqueue({m_tree.path(u"L/a.wav"_s)});
    m_page->CmdBrowse_Click();
    QTRY_COMPARE(rows(), (Rows{{m_tree.path(u"L/a.wav"_s), QString()}}));
    QCOMPARE(m_page->fileRootAt(1), QString());
}

void TestDirectorySearch::everyTurnSeesEveryFoundFile()
{
    // Whatever runs between two slices (Start, Remove, Clear, the picker, a drop, Convert) finds every file
    // the search has found so far in the list, not only after a press.
    FolderTree tree;
    for (int folder = 0; folder < 12; ++folder) {
        for (int file = 0; file < 20; ++file)
            QVERIFY(tree.file(u"T/%1/%2.wav"_s.arg(folder, 2, 10, QChar(u'0')).arg(file)));
    }
    searcher().setSliceBudget(std::chrono::milliseconds(0));
    m_page->setIncludeSubDir(1);
    int turns = 0;
    QList<std::pair<int, int>> behind; // list count, files found
    QTimer probe;
    connect(&probe, &QTimer::timeout, this, [&] {
        ++turns;
        if (m_page->fileCount() != m_lister.filesListed)
            behind.append({m_page->fileCount(), m_lister.filesListed});
    });
    probe.start(0);
    addFolder(tree.path(u"T"_s));
    probe.stop();
    QCOMPARE(m_page->fileCount(), 240);
    QVERIFY(turns > 12);
    QCOMPARE(behind, (QList<std::pair<int, int>>{}));
}

void TestDirectorySearch::clearActsOnReleaseOnEverythingFound()
{
    // A button acts on its release: Clear pressed while the search lists M and released while it lists
    // N takes everything found before the release, M's file included; only what comes after stays.
    searcher().setSliceBudget(std::chrono::milliseconds(0));
    m_page->setIncludeSubDir(1);
    auto *clear = m_page->findChild<QPushButton *>(u"CmdClear"_s);
    m_lister.beforeListing = [&](Op op, const QString &dir) {
        if (op != Op::FileListing)
            return;
        if (dir == m_tree.path(u"L/M/"_s))
            QTimer::singleShot(0, this, [&] { QTest::mousePress(clear, Qt::LeftButton); });
        if (dir == m_tree.path(u"L/N/"_s))
            QTimer::singleShot(0, this, [&] { QTest::mouseRelease(clear, Qt::LeftButton); });
    };
    QSignalSpy clicks(clear, &QPushButton::clicked);
    addFolder(m_tree.path(u"L"_s));
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(entries(), relative({u"L/N/d.wav"_s}));
}

void TestDirectorySearch::includeSubDirIsStored()
{
    QCheckBox *box = m_page->includeSubDirBox();
    QCOMPARE(stored(), u"<absent>"_s);
    m_page->setIncludeSubDir(0); // no change, nothing written
    QCOMPARE(stored(), u"<absent>"_s);
    m_page->setIncludeSubDir(1); // a change: written back as a click would
    QCOMPARE(stored(), u"1"_s);
    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(stored(), u"0"_s);
    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(stored(), u"1"_s);
    m_page->setIncludeSubDir(7); // a value the box cannot show counts as ticked
    QCOMPARE(box->checkState(), Qt::Checked);
}

void TestDirectorySearch::grayedIncludeSubDir()
{
    QCheckBox *box = m_page->includeSubDirBox();
    m_page->setIncludeSubDir(2);
    QCOMPARE(box->checkState(), Qt::PartiallyChecked);
    QCOMPARE(stored(), u"2"_s);
    // From grayed a click ticks the box; after that clicks go between clear and ticked only.
    const QList<std::pair<Qt::CheckState, const char *>> steps{
        {Qt::Checked, "1"}, {Qt::Unchecked, "0"}, {Qt::Checked, "1"}, {Qt::Unchecked, "0"}};
    for (const auto &[state, value] : steps) {
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(box->checkState(), state);
        QCOMPARE(stored(), QString::fromLatin1(value));
    }
}

QTEST_MAIN(TestDirectorySearch)
#include "tst_directorysearch.moc"
