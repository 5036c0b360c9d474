// The real directory listing: byte order, hidden names, letter case, links, odd names and error numbers.
#include "DirectoryLister.h"
#include "FolderFixture.h"
#include "UniqueFd.h"

#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

using namespace Platform;
using namespace Qt::StringLiterals;

// Each slot runs against one PosixDirectoryLister and one FolderTree built once in initTestCase,
// so the rows share the same files, and a listing left open by one slot is still held by the
// lister when the next slot starts.
class TestDirectoryLister : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listing_data();
    void listing();
    void attributes_data();
    void attributes();
    void startErrors_data();
    void startErrors();
    void unreadableFolderListsNothing();
    void newListingEndsThePreviousOne();
    void attributesOfTheListedNameAgreeWithTheDisk();
    void laterListingSeesNewFiles();
    void oddNames();
    void pattern_data();
    void pattern();

private:
    // Turns a failed start into the single entry "<error>" so rows can compare whole lists; the
    // error number itself is checked in startErrors. It reads with nextName until false, which
    // leaves the lister at the end of that listing.
    QStringList list(const QString &directory, const QString &pattern, int mask);

    // Built once for the whole class, so slots that need a changed tree make their own FolderTree
    // and leave this one alone.
    FolderTree m_tree;
    // Shared by every slot, so unlistedNames read in oddNames answers for the listing that its
    // list call has just run.
    PosixDirectoryLister m_lister;
};

void TestDirectoryLister::initTestCase()
{
    // The names cover case pairs that differ only by letter case, a hidden file, a file that is
    // not a wav, a folder whose name ends in .wav and a hidden folder; files under sub-folders
    // make those folders exist.
    for (const char *name :
         {"b.wav", "A.WAV", "a.wav", ".h.wav", "c.mp3", "Zdir/x.wav", "zdir.wav/y.wav", ".hid/z.wav"})
        QVERIFY(m_tree.file(QString::fromLatin1(name)));
    // link.wav points at a real file, broken.wav at nothing and dirlink at a folder; the targets
    // are relative, so they resolve against the tree root.
    QVERIFY(m_tree.link(QStringLiteral("link.wav"), QStringLiteral("a.wav")));
    QVERIFY(m_tree.link(QStringLiteral("broken.wav"), QStringLiteral("nowhere.wav")));
    QVERIFY(m_tree.link(QStringLiteral("dirlink"), QStringLiteral("Zdir")));
    // A named pipe with a .wav name, which no row expects to see listed.
    QVERIFY(::mkfifo(QFile::encodeName(m_tree.path(QStringLiteral("p.wav"))).constData(), 0600) == 0);
}

QStringList TestDirectoryLister::list(const QString &directory, const QString &pattern, int mask)
{
    QStringList names;
    if (m_lister.startListing(directory, pattern, mask) != 0)
        return {QStringLiteral("<error>")};
    QString name;
    while (m_lister.nextName(name))
        names.append(name);
    return names;
}

void TestDirectoryLister::listing_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("mask");
    QTest::addColumn<QStringList>("names");

    // Byte order: "." < upper case < lower case. Files only: no folders, no broken link, no pipe.
    QTest::newRow("wav files with hidden ones")
        << "*.wav" << 38 << QStringList{u".h.wav"_s, u"A.WAV"_s, u"a.wav"_s, u"b.wav"_s, u"link.wav"_s};
    // Same pattern as the row above but with mask 0: only .h.wav drops out, so the mask alone
    // decides whether hidden names come back.
    QTest::newRow("wav files without hidden ones")
        << "*.wav" << 0 << QStringList{u"A.WAV"_s, u"a.wav"_s, u"b.wav"_s, u"link.wav"_s};
    // Mask 16 adds folders, among them zdir.wav and the link dirlink, while hidden names stay out;
    // the pipe and broken.wav still never appear.
    QTest::newRow("folders and files, nothing hidden")
        << "*.*" << 16 << QStringList{u"A.WAV"_s, u"Zdir"_s,    u"a.wav"_s,    u"b.wav"_s,
                                      u"c.mp3"_s, u"dirlink"_s, u"link.wav"_s, u"zdir.wav"_s};
    // Adding 2 to 16 brings back both the hidden file and the hidden folder .hid.
    QTest::newRow("hidden folders with the hidden bit")
        << "*.*" << 18 << QStringList{u".h.wav"_s, u".hid"_s,  u"A.WAV"_s,   u"Zdir"_s,     u"a.wav"_s,
                                      u"b.wav"_s,  u"c.mp3"_s, u"dirlink"_s, u"link.wav"_s, u"zdir.wav"_s};
    // "?" takes exactly one character, so link.wav and .h.wav drop out, and A.WAV still matches
    // the lower-case pattern.
    QTest::newRow("question mark") << "?.wav" << 38 << QStringList{u"A.WAV"_s, u"a.wav"_s, u"b.wav"_s};
    QTest::newRow("mp3") << "*.MP3" << 38 << QStringList{u"c.mp3"_s};
}

void TestDirectoryLister::listing()
{
    QFETCH(QString, pattern);
    QFETCH(int, mask);
    QFETCH(QStringList, names);
    QCOMPARE(list(m_tree.root(), pattern, mask), names);
    // The same rows with a trailing separator: the result must not depend on whether the folder
    // path ends in one.
    QCOMPARE(list(m_tree.root() + u'/', pattern, mask), names);
}

void TestDirectoryLister::attributes_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("attributes");

    QTest::newRow("plain file") << "a.wav" << 0 << 0;
    QTest::newRow("folder") << "Zdir" << 0 << 16;
    QTest::newRow("folder with separator") << "Zdir/" << 0 << 16;
    QTest::newRow("hidden file") << ".h.wav" << 0 << 2;
    QTest::newRow("hidden folder") << ".hid" << 0 << 18;
    // A link to a folder carries 16 together with 1024, while a link to a file or to nothing
    // carries 1024 alone, so the folder value follows the target and the link value belongs to the
    // name itself.
    QTest::newRow("link to a folder") << "dirlink" << 0 << (16 | 1024);
    QTest::newRow("link to a file") << "link.wav" << 0 << 1024;
    QTest::newRow("broken link") << "broken.wav" << 0 << 1024;
    // A missing name and a missing folder on the way give the same number, while a file used as a
    // folder gives a different one.
    QTest::newRow("missing file") << "gone.wav" << 53 << 0;
    QTest::newRow("missing folder on the way") << "gone/x.wav" << 53 << 0;
    QTest::newRow("a file as a folder") << "a.wav/x.wav" << 76 << 0;
    // 300 characters is longer than one path component may be.
    QTest::newRow("name too long") << QString(300, u'n') << 64 << 0;
}

void TestDirectoryLister::attributes()
{
    QFETCH(QString, relative);
    QFETCH(int, error);
    QFETCH(int, attributes);
    // Starts at -1, so a call that returns 0 without setting the value fails the compare.
    int found = -1;
    QCOMPARE(m_lister.attributes(m_tree.path(relative), found), error);
    // On an error the output value is not checked, which is why those rows carry 0.
    if (error == 0)
        QCOMPARE(found, attributes);
}

void TestDirectoryLister::startErrors_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<int>("error");

    // Starting a listing of a missing folder gives 76, the same as listing a file, whereas
    // attributes gave 53 for a missing name.
    QTest::newRow("missing folder") << "gone" << 76;
    QTest::newRow("a file") << "a.wav" << 76;
    QTest::newRow("name too long") << QString(300, u'n') << 64;
}

void TestDirectoryLister::startErrors()
{
    QFETCH(QString, relative);
    QFETCH(int, error);
    QCOMPARE(m_lister.startListing(m_tree.path(relative), QStringLiteral("*.wav"), 38), error);
    QString name;
    // After a failed start nextName must report nothing, not names of an earlier listing.
    QVERIFY(!m_lister.nextName(name));
}

void TestDirectoryLister::unreadableFolderListsNothing()
{
    if (::geteuid() == 0)
        QSKIP("permissions do not bind the superuser");
    FolderTree tree;
    QVERIFY(tree.file(QStringLiteral("locked/a.wav")));
    // Only write permission is left, so the folder cannot be read; startListing still returns 0
    // and the listing comes back empty rather than as an error.
    QVERIFY(QFile::setPermissions(tree.path(QStringLiteral("locked")), QFile::WriteOwner));
    QCOMPARE(m_lister.startListing(tree.path(QStringLiteral("locked")), QStringLiteral("*.wav"), 38), 0);
    QString name;
    QVERIFY(!m_lister.nextName(name));
    // Gives back read and search rights so the temporary folder can be removed when tree goes out
    // of scope.
    QFile::setPermissions(tree.path(QStringLiteral("locked")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestDirectoryLister::newListingEndsThePreviousOne()
{
    QString name;
    // A fresh lister with no listing started answers false rather than failing.
    QVERIFY(!PosixDirectoryLister().nextName(name));
    QCOMPARE(m_lister.startListing(m_tree.root(), QStringLiteral("*.wav"), 38), 0);
    QVERIFY(m_lister.nextName(name));
    QCOMPARE(name, QStringLiteral(".h.wav"));
    // The root listing still has names left here; the next name comes from Zdir and the listing
    // ends after x.wav, so nothing of the root listing leaks into it.
    QCOMPARE(m_lister.startListing(m_tree.path(QStringLiteral("Zdir")), QStringLiteral("*.wav"), 38), 0);
    QVERIFY(m_lister.nextName(name));
    QCOMPARE(name, QStringLiteral("x.wav"));
    QVERIFY(!m_lister.nextName(name));
}

void TestDirectoryLister::attributesOfTheListedNameAgreeWithTheDisk()
{
    // Right after a name, its attributes come from the listing: they must be what the disk says.
    for (const QString &directory : QStringList{m_tree.root(), m_tree.root() + u'/'}) {
        // Mask 18 with "*.*" lists all ten root names, hidden ones included, as in the row "hidden
        // folders with the hidden bit".
        QCOMPARE(m_lister.startListing(directory, u"*.*"_s, 18), 0);
        QString name;
        int listed = 0;
        while (m_lister.nextName(name)) {
            const QString path = m_tree.path(name);
            int fromListing = -1, fromDisk = -2;
            QCOMPARE(m_lister.attributes(path, fromListing), 0);
            // A fresh lister has no listing to draw on, so it gives the value read straight from
            // the disk.
            QCOMPARE(PosixDirectoryLister().attributes(path, fromDisk), 0);
            QCOMPARE(fromListing, fromDisk);
            ++listed;
        }
        QCOMPARE(listed, 10);
    }
}

void TestDirectoryLister::laterListingSeesNewFiles()
{
    // A listing right after another of the same folder may share its reading; a later one reads afresh.
    FolderTree tree;
    QVERIFY(tree.file(u"a.wav"_s));
    QCOMPARE(list(tree.root(), u"*.*"_s, 16), QStringList{u"a.wav"_s});
    QVERIFY(tree.file(u"b.wav"_s));
    // Retried on the event loop until b.wav appears: an out-of-date answer just after the file is
    // made is allowed, but it must not last.
    QTRY_COMPARE(list(tree.root(), u"*.wav"_s, 38), (QStringList{u"a.wav"_s, u"b.wav"_s}));
}

void TestDirectoryLister::oddNames()
{
    // A newline is part of a name; bytes that are no text cannot stand in the list (Qt turns them into
    // U+FFFD, which names another file): they are left out, and named with their bytes shown as \xNN.
    FolderTree tree;
    QVERIFY(tree.file(QStringLiteral("new\nline.wav")));
    QVERIFY(tree.file(QStringLiteral("z.wav")));
    // The odd names are made with open on raw bytes, since a QString path cannot carry those bytes
    // unchanged.
    const QByteArray root = QFile::encodeName(tree.root());
    for (const char *odd : {"/bad\xff\xfe.wav", "/caf\xe9.wav", "/caf\xe9.txt", "/\xc3\xa9t\xe9.WAV"})
        QVERIFY(UniqueFd(::open(QByteArray(root + odd).constData(), O_CREAT | O_WRONLY, 0644)).valid());
    // Only the two text names are listed, and the newline inside a name stays part of it.
    QCOMPARE(list(tree.root(), QStringLiteral("*.wav"), 38), (QStringList{u"new\nline.wav"_s, u"z.wav"_s}));
    // Read after list has drained the listing, so it reports the names held back by that same
    // listing.
    const QList<UnlistedName> unlisted = m_lister.unlistedNames();
    QStringList shown;
    for (const UnlistedName &name : unlisted)
        shown.append(name.shown);
    // The .txt name is absent, so held-back names are filtered by the pattern too; the bytes are
    // shown as upper-case hex digits.
    QCOMPARE(shown, (QStringList{u"bad\\xFF\\xFE.wav"_s, u"caf\\xE9.wav"_s, u"ét\\xE9.WAV"_s}));
    // The round trip through QString changes the bytes, so a decoded name would lead to a
    // different path than the one on disk.
    QCOMPARE(QFile::encodeName(QFile::decodeName(QByteArray(root + "/caf\xe9.wav"))),
             QByteArray(root + "/caf\xef\xbf\xbd.wav"));
    for (const char *odd : {"/bad\xff\xfe.wav", "/caf\xe9.wav", "/caf\xe9.txt", "/\xc3\xa9t\xe9.WAV"})
        QCOMPARE(::unlink(QByteArray(root + odd).constData()), 0); // Qt cannot name them to clean up
}

void TestDirectoryLister::pattern_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("matches");

    QTest::newRow("lower") << "a.wav"
                           << "*.wav" << true;
    QTest::newRow("upper") << "A.WAV"
                           << "*.wav" << true;
    QTest::newRow("mixed") << "Song.WaV"
                           << "*.wav" << true;
    // "*.wav" has to match up to the end of the name, so letters after wav make it fail.
    QTest::newRow("longer extension") << "a.wave"
                                      << "*.wav" << false;
    QTest::newRow("wav inside") << "a.wav.mp3"
                                << "*.wav" << false;
    // The star may match nothing at all.
    QTest::newRow("only the extension") << ".wav"
                                        << "*.wav" << true;
    QTest::newRow("no dot") << "wav"
                            << "*.wav" << false;
    // "*.*" matches even a name without a dot, so the dot in the pattern is not required.
    QTest::newRow("every name, also without a dot") << "Music"
                                                    << "*.*" << true;
    QTest::newRow("two stars") << "a.b.wav"
                               << "*.*.wav" << true;
    QTest::newRow("question mark") << "ab.wav"
                                   << "a?.wav" << true;
    QTest::newRow("question mark needs a character") << "a.wav"
                                                     << "a?.wav" << false;
    // Ignoring letter case reaches beyond ASCII.
    QTest::newRow("non-ASCII case") << "ÄRGER.WAV"
                                    << "ärger.wav" << true;
}

void TestDirectoryLister::pattern()
{
    QFETCH(QString, name);
    QFETCH(QString, pattern);
    QFETCH(bool, matches);
    // MatchesPattern is tested on its own, without touching the disk.
    QCOMPARE(MatchesPattern(name, pattern), matches);
}

// Only a QCoreApplication is made, since nothing here needs widgets.
QTEST_GUILESS_MAIN(TestDirectoryLister)
#include "tst_directorylister.moc"
