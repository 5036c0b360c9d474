/*
 * Qt Test cases for SettingsStore, an INI-style key store kept in one file per application name
 * inside a config folder. Most checks write through one store and read back through a fresh one,
 * so what is compared is what reached the disk. The Identity helper turns mode, size, inode and
 * modification time into a string. Comparing it before and after an action shows whether the file
 * was rewritten or replaced. init points XDG_CONFIG_HOME at a new temporary folder, so stores
 * built without a folder use it too.
 */
#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

class TestSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void valuesComeBackExactly_data();
    void valuesComeBackExactly();
    void keysAndSectionsThatLookLikeSyntax();
    void absentKeyGivesTheFallback();
    void otherApplicationsAndSectionsStayApart();
    void secondWriterIsSeen();
    void brokenFiles_data();
    void brokenFiles();
    void failedWriteKeepsTheFile();
    void deleteSection();
    void defaultFolderFollowsXdg();
    void unreadableFilesAreNeitherReadNorReplaced_data();
    void unreadableFilesAreNeitherReadNorReplaced();
    void otherBytesOfTheFileStay();
    void unchangedValueWritesNothing();
    void valueAlreadyOnDiskLeavesTheFile_data();
    void valueAlreadyOnDiskLeavesTheFile();
    void writesThroughSymbolicLinks_data();
    void writesThroughSymbolicLinks();
    void keepsTheModeAndOwner();
    void newFileFollowsTheUmask();
    void readOnlyFileIsLeftAlone();

private:
    // Writes the settings file directly, bypassing the store, and returns its path; a failure to
    // write aborts the run.
    QString writeRaw(const QByteArray &content);
    // A new temporary folder for each test, removed along with the unique_ptr.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    // The marker cannot come from any file the tests write, so an unreadable file makes the
    // comparison fail visibly.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

struct stat StatOf(const QString &path)
{
    struct stat st
    {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

// The file as a person would look at it: its kind, size, identity and time.
QString Identity(const QString &path)
{
    const struct stat st = StatOf(path);
    // The mode is printed in octal. The inode changes when the file is replaced, and the time
    // changes when it is rewritten in place.
    return QStringLiteral("%1 %2 %3 %4.%5")
        .arg(st.st_mode, 0, 8)
        .arg(st.st_size)
        .arg(st.st_ino)
        .arg(st.st_mtim.tv_sec)
        .arg(st.st_mtim.tv_nsec);
}

} // namespace

void TestSettingsStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // A real settings folder, found the way the program finds it.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->path()));
}

QString TestSettingsStore::writeRaw(const QByteArray &content)
{
    QFile file(m_dir->filePath(u"QUENTARIS.ini"_s));
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the test file");
    file.write(content);
    return file.fileName();
}

void TestSettingsStore::valuesComeBackExactly_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("empty") << QString();
    QTest::newRow("six tabs") << u"\t\t\t\t\t\t"_s;
    QTest::newRow("list with final tab") << u"3\t5\t18\t2\t0\t"_s;
    QTest::newRow("blanks at both ends") << u"  x  "_s;
    QTest::newRow("backslashes") << u"C:\\music\\\\n\\x41\\"_s;
    // The header inside the value must not start a section: OutDir is checked as absent below.
    QTest::newRow("line breaks cannot add a key") << u"a\n[Setting]\nOutDir=/evil\r\nb"_s;
    // Includes a NUL character, so the stored form must not end at the first zero.
    QTest::newRow("control characters") << u"\u0001\u001f\u007f\u0000end"_s;
    QTest::newRow("equals and brackets") << u"=a=[b]"_s;
    QTest::newRow("non-ASCII") << u"Ærø – 日本語 🎵"_s;
    QTest::newRow("long") << QString(100000, u'y');
}

void TestSettingsStore::valuesComeBackExactly()
{
    QFETCH(QString, value);
    {
        SettingsStore store(u"QUENTARIS"_s, m_dir->path());
        QVERIFY(store.write(u"Setting"_s, u"Key"_s, value));
        // A second key after the value shows the value's encoding ends where it should.
        QVERIFY(store.write(u"Setting"_s, u"Other"_s, u"after"_s));
        QCOMPARE(store.read(u"Setting"_s, u"Key"_s), value);
    }
    // A fresh store reads the file itself.
    const SettingsStore again(u"QUENTARIS"_s, m_dir->path());
    QCOMPARE(again.read(u"Setting"_s, u"Key"_s, u"absent"_s), value);
    QCOMPARE(again.read(u"Setting"_s, u"Other"_s), u"after"_s);
    QCOMPARE(again.read(u"Setting"_s, u"OutDir"_s, u"absent"_s), u"absent"_s);
}

void TestSettingsStore::keysAndSectionsThatLookLikeSyntax()
{
    {
        SettingsStore store(u"QUENTARIS"_s, m_dir->path());
        // A key starting with "[", a key holding "=" and a section name holding a line break must
        // all stay as written.
        QVERIFY(store.write(u"Setting"_s, u"[Evil"_s, u"]"_s));
        QVERIFY(store.write(u"Setting"_s, u"a=b"_s, u"c"_s));
        QVERIFY(store.write(u"Odd]\n[Section"_s, u"k"_s, u"v"_s));
        QVERIFY(store.write(u"Setting"_s, u"Last"_s, u"kept"_s));
    }
    const SettingsStore again(u"QUENTARIS"_s, m_dir->path());
    QCOMPARE(again.read(u"Setting"_s, u"[Evil"_s), u"]"_s);
    QCOMPARE(again.read(u"Setting"_s, u"a=b"_s), u"c"_s);
    QCOMPARE(again.read(u"Odd]\n[Section"_s, u"k"_s), u"v"_s);
    QCOMPARE(again.read(u"Setting"_s, u"Last"_s), u"kept"_s);
    // The "[Evil" key must not have opened a section of its own.
    QVERIFY(!again.contains(u"Evil"_s, u"k"_s));
}

void TestSettingsStore::absentKeyGivesTheFallback()
{
    const SettingsStore store(u"QUENTARIS"_s, m_dir->path());
    QCOMPARE(store.read(u"Setting"_s, u"NormalCboCfg"_s), QString());
    QCOMPARE(store.read(u"Setting"_s, u"includeSubDir"_s, u"1"_s), u"1"_s);
    QVERIFY(!store.contains(u"Setting"_s, u"includeSubDir"_s));
    QVERIFY(!QFile::exists(store.filePath())); // reading creates nothing
}

void TestSettingsStore::otherApplicationsAndSectionsStayApart()
{
    SettingsStore options(u"QUENTARIS"_s, m_dir->path());
    SettingsStore trace(u"Corvalen"_s, m_dir->path());
    QVERIFY(options.write(u"Setting"_s, u"OutDir"_s, u"/a"_s));
    QVERIFY(trace.write(u"DEBUG"_s, u"OutDir"_s, u"/b"_s));
    QVERIFY(options.write(u"Other"_s, u"OutDir"_s, u"/c"_s));
    QCOMPARE(options.read(u"Setting"_s, u"OutDir"_s), u"/a"_s);
    QCOMPARE(options.read(u"Other"_s, u"OutDir"_s), u"/c"_s);
    QCOMPARE(trace.read(u"DEBUG"_s, u"OutDir"_s), u"/b"_s);
    // One file per application name, named after it with ".ini".
    QCOMPARE(QFileInfo(options.filePath()).fileName(), u"QUENTARIS.ini"_s);
    QCOMPARE(QFileInfo(trace.filePath()).fileName(), u"Corvalen.ini"_s);
}

void TestSettingsStore::secondWriterIsSeen()
{
    // Two stores on one file, as two running programs: neither loses the other's key.
    SettingsStore first(u"QUENTARIS"_s, m_dir->path());
    SettingsStore second(u"QUENTARIS"_s, m_dir->path());
    QVERIFY(first.write(u"Setting"_s, u"includeSubDir"_s, u"1"_s));
    QCOMPARE(second.read(u"Setting"_s, u"includeSubDir"_s), u"1"_s);
    QVERIFY(second.write(u"Setting"_s, u"OutDir"_s, u"/x"_s));
    // first writes again after second's write. OutDir survives, so a write starts from the file on
    // disk and not from the writer's older copy.
    QVERIFY(first.write(u"Setting"_s, u"includeSubDir"_s, u"0"_s));
    const SettingsStore third(u"QUENTARIS"_s, m_dir->path());
    QCOMPARE(third.read(u"Setting"_s, u"OutDir"_s), u"/x"_s);
    QCOMPARE(third.read(u"Setting"_s, u"includeSubDir"_s), u"0"_s);
}

void TestSettingsStore::brokenFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("outDir"); // what reading "OutDir" gives
    QTest::newRow("empty file") << QByteArray() << u"none"_s;
    QTest::newRow("truncated in the header") << QByteArray("[Sett") << u"none"_s;
    QTest::newRow("truncated in a value") << QByteArray("[Setting]\nOutDir=/mus") << u"/mus"_s;
    // A key before any section belongs to no section, so reading it from Setting gives the
    // fallback.
    QTest::newRow("key before any section") << QByteArray("OutDir=/x\n[Setting]\n") << u"none"_s;
    QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe[\n=\x01\n]]\n", 11) << u"none"_s;
    // Each invalid byte is read as one U+FFFD replacement character.
    QTest::newRow("invalid UTF-8 value") << QByteArray("[Setting]\nOutDir=\xff\xfe\n") << u"\uFFFD\uFFFD"_s;
    QTest::newRow("CRLF lines") << QByteArray("[Setting]\r\nOutDir=/x\r\n") << u"/x"_s;
    // An escape with too few hex digits loses its backslash and keeps "x4" as plain text.
    QTest::newRow("dangling escape") << QByteArray("[Setting]\nOutDir=a\\x4\n") << u"ax4"_s;
}

void TestSettingsStore::brokenFiles()
{
    QFETCH(QByteArray, content);
    writeRaw(content);
    SettingsStore store(u"QUENTARIS"_s, m_dir->path());
    QTEST(store.read(u"Setting"_s, u"OutDir"_s, u"none"_s), "outDir");
    // And a broken file can always be written over.
    QVERIFY(store.write(u"Setting"_s, u"NormalCboCfg"_s, u"3\t"_s));
    const SettingsStore again(u"QUENTARIS"_s, m_dir->path());
    QCOMPARE(again.read(u"Setting"_s, u"NormalCboCfg"_s), u"3\t"_s);
}

void TestSettingsStore::failedWriteKeepsTheFile()
{
    // The folder of the file is a plain file: nothing can be created there.
    const QString blocker = m_dir->filePath(u"blocked"_s);
    {
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    SettingsStore store(u"QUENTARIS"_s, blocker);
    QVERIFY(!store.write(u"Setting"_s, u"OutDir"_s, u"/x"_s));
    // The error names the path that could not be used.
    QVERIFY(store.lastError().contains(blocker));
    // Nothing is pending, and flush still reports the failure.
    QVERIFY(!store.flush());
    // The change that failed is not pretended to be there.
    QCOMPARE(store.read(u"Setting"_s, u"OutDir"_s, u"none"_s), u"none"_s);

    // The settings file is a folder: it cannot be replaced, and the folder stays.
    QVERIFY(QDir(m_dir->path()).mkdir(u"QUENTARIS.ini"_s));
    SettingsStore onFolder(u"QUENTARIS"_s, m_dir->path());
    QCOMPARE(onFolder.read(u"Setting"_s, u"OutDir"_s, u"none"_s), u"none"_s);
    QVERIFY(!onFolder.write(u"Setting"_s, u"OutDir"_s, u"/x"_s));
    QVERIFY(!onFolder.lastError().isEmpty());
    QVERIFY(QFileInfo(onFolder.filePath()).isDir());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{u"blocked"_s}); // no temporary file left
}

void TestSettingsStore::deleteSection()
{
    SettingsStore store(u"Corvalen"_s, m_dir->path());
    QVERIFY(store.write(u"DEBUG"_s, u"1"_s, u"a"_s));
    QVERIFY(store.write(u"Keep"_s, u"k"_s, u"v"_s));
    QVERIFY(store.deleteSection(u"DEBUG"_s));
    // Deleting a section that is no longer there returns false.
    QVERIFY(!store.deleteSection(u"DEBUG"_s));
    const SettingsStore again(u"Corvalen"_s, m_dir->path());
    QVERIFY(!again.contains(u"DEBUG"_s, u"1"_s));
    QCOMPARE(again.read(u"Keep"_s, u"k"_s), u"v"_s);
}

void TestSettingsStore::defaultFolderFollowsXdg()
{
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", m_dir->path().toUtf8());
    const SettingsStore store(u"QUENTARIS"_s);
    QCOMPARE(store.filePath(), m_dir->filePath(u"QUENTARIS.ini"_s));
    // A relative XDG_CONFIG_HOME is ignored and the folder falls back to .config under the home
    // folder.
    qputenv("XDG_CONFIG_HOME", "relative/ignored");
    QCOMPARE(SettingsStore::defaultConfigDirectory(), QDir::homePath() + u"/.config"_s);
    qputenv("XDG_CONFIG_HOME", saved);
}

void TestSettingsStore::unreadableFilesAreNeitherReadNorReplaced_data()
{
    QTest::addColumn<QString>("kind");
    // Each kind is a path that exists but cannot be read as a settings file.
    for (const char *kind : {"folder", "FIFO", "link to /dev/zero", "too large", "no permission", "link loop"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void TestSettingsStore::unreadableFilesAreNeitherReadNorReplaced()
{
    QFETCH(QString, kind);
    const QString path = m_dir->filePath(u"QUENTARIS.ini"_s);
    const QByteArray encoded = QFile::encodeName(path);
    if (kind == u"folder"_s) {
        QVERIFY(QDir(m_dir->path()).mkdir(u"QUENTARIS.ini"_s));
    } else if (kind == u"FIFO"_s) {
        QCOMPARE(::mkfifo(encoded.constData(), 0644), 0);
    } else if (kind == u"link to /dev/zero"_s) {
        QVERIFY(QFile::link(u"/dev/zero"_s, path));
    } else if (kind == u"too large"_s) {
        QFile big(path);
        QVERIFY(big.open(QIODevice::WriteOnly));
        big.write("[Setting]\nOutDir=/x\n");
        QVERIFY(big.resize(5 * 1024 * 1024)); // sparse: cheap, and far past any settings file
    } else if (kind == u"no permission"_s) {
        // Removing permissions does not stop root, so this row cannot be tested under it.
        if (::geteuid() == 0)
            QSKIP("root reads every file");
        writeRaw("[Setting]\nOutDir=/x\n");
        QVERIFY(QFile::setPermissions(path, {}));
    } else {
        // A link pointing to itself, so resolving it loops.
        QVERIFY(QFile::link(u"QUENTARIS.ini"_s, path));
    }
    const QString before = Identity(path);

    // The stores of one owner (the program's settings object) share what they know of unreadable files.
    const auto unreadable = std::make_shared<UnreadableFiles>();
    const QString folder = SettingsStore::defaultConfigDirectory();
    // Every store given the same UnreadableFiles object shares what it has learned about
    // unreadable paths.
    SettingsStore store(u"QUENTARIS"_s, folder, SettingsFile::Durability::Durable, unreadable);
    QCOMPARE(store.read(u"Setting"_s, u"OutDir"_s, u"none"_s), u"none"_s);
    // The read error begins with the path and a space.
    QVERIFY2(store.readError().startsWith(path + u' '), qPrintable(store.readError()));
    QVERIFY(!store.write(u"Setting"_s, u"includeSubDir"_s, u"1"_s));
    // The write refusal repeats the read error, so the message says why the file was left alone.
    QVERIFY(store.lastError().startsWith(store.readError()));
    QVERIFY(!store.deleteSection(u"Setting"_s));
    QVERIFY(!store.flush());
    // Neither the write, the delete nor the flush touched the path.
    QCOMPARE(Identity(path), before);

    // Until the owner goes, no store of it writes there: not even after the file became a good one again.
    if (QFileInfo(path).isDir())
        QVERIFY(QDir(path).removeRecursively());
    else
        QVERIFY(QFile::remove(path));
    writeRaw("[Setting]\nOutDir=/kept\n");
    SettingsStore later(u"QUENTARIS"_s, folder, SettingsFile::Durability::Durable, unreadable);
    QVERIFY(!later.write(u"Setting"_s, u"OutDir"_s, u"/new"_s));
    QCOMPARE(ReadBytes(path), QByteArray("[Setting]\nOutDir=/kept\n"));
    // Hidden and system entries are listed too, so a leftover temporary file would show.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{u"QUENTARIS.ini"_s});
    // The memory is the owner's, not the process's: a new owner (the next start) reads the good file.
    QCOMPARE(SettingsStore(u"QUENTARIS"_s).read(u"Setting"_s, u"OutDir"_s), u"/kept"_s);
}

void TestSettingsStore::otherBytesOfTheFileStay()
{
    // Lines of another program or of a person, invalid UTF-8, CR LF ends, a key twice, a section twice, no
    // line end at the end: a write changes its own line and adds nothing else.
    const QByteArray before = "; written by hand\n"
                              "stray=before any section\n"
                              "[Setting]\r\n"
                              "OutDir=/m\xfcsic/\xff\n"
                              "NormalCboCfg=1\t\n"
                              "NormalCboCfg=2\t\n"
                              "not a key line\n"
                              "\n"
                              "[Other]\n"
                              "x=y\n"
                              "[Setting]\n"
                              "Tail=\xc3\x28";
    writeRaw(before);
    SettingsStore store(u"QUENTARIS"_s);
    // A key written twice reads as its last value, and the write below replaces that last line.
    QCOMPARE(store.read(u"Setting"_s, u"NormalCboCfg"_s), u"2\t"_s);
    QVERIFY(store.write(u"Setting"_s, u"NormalCboCfg"_s, u"3\t"_s));
    QVERIFY(store.write(u"Setting"_s, u"Jobs"_s, u"4"_s));
    QVERIFY(store.write(u"New"_s, u"k"_s, u"v"_s));
    QVERIFY(store.write(u"Setting"_s, u"OutDir"_s, store.read(u"Setting"_s, u"OutDir"_s))); // as loaded: unchanged
    QByteArray expected = before;
    expected.replace("NormalCboCfg=2\t\n", "NormalCboCfg=3\t\n");
    // The file ends without a line end, so one is added first. The new key goes into the last
    // Setting section and the new section follows it.
    expected += "\nJobs=4\n[New]\nk=v\n";
    QCOMPARE(ReadBytes(store.filePath()), expected);
    QVERIFY(store.deleteSection(u"Other"_s));
    // Deleting a section removes its header and lines, and nothing else in the file.
    expected.replace("[Other]\nx=y\n", "");
    QCOMPARE(ReadBytes(store.filePath()), expected);
}

void TestSettingsStore::unchangedValueWritesNothing()
{
    SettingsStore store(u"QUENTARIS"_s);
    QVERIFY(store.write(u"Setting"_s, u"includeSubDir"_s, u"1"_s));
    // Taken after the first write, so any later rewrite changes the time or the inode.
    const QString before = Identity(store.filePath());
    SettingsStore again(u"QUENTARIS"_s);
    // A fresh store writing the value already on disk must not touch the file.
    QVERIFY(again.write(u"Setting"_s, u"includeSubDir"_s, u"1"_s));
    QCOMPARE(Identity(store.filePath()), before);
    QVERIFY(again.write(u"Setting"_s, u"includeSubDir"_s, u"0"_s));
    QVERIFY(Identity(store.filePath()) != before);

    // Several keys at once: nothing written when none changes; else all in one new file, in their order.
    const QString unchanged = Identity(store.filePath());
    QVERIFY(again.write(u"Setting"_s, {{u"includeSubDir"_s, u"0"_s}}));
    QCOMPARE(Identity(store.filePath()), unchanged);
    // One key is unchanged and two are new; they are written in the given order, B before A.
    QVERIFY(again.write(u"Setting"_s, {{u"includeSubDir"_s, u"0"_s}, {u"B"_s, u"2"_s}, {u"A"_s, u"1"_s}}));
    QCOMPARE(ReadBytes(store.filePath()), QByteArray("[Setting]\nincludeSubDir=0\nB=2\nA=1\n"));
}

void TestSettingsStore::valueAlreadyOnDiskLeavesTheFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("value");

    // The value as the file would hold it is already there: its line keeps its CR and its escaping. A lone
    // surrogate has no UTF-8 and is written as "?".
    const QString lone = u"a"_s + QChar(0xD800) + u"b"_s;
    QTest::newRow("lone surrogate, CRLF line") << QByteArray("[Setting]\r\nOutDir=a?b\r\n") << lone;
    QTest::newRow("lone surrogate, escaped") << QByteArray("[Setting]\nOutDir=\\x61?b\n") << lone;
    QTest::newRow("plain text, escaped") << QByteArray("[Setting]\nOutDir=\\x2Fm\\u\n") << u"/mu"_s;
    QTest::newRow("plain text, CRLF line") << QByteArray("[Setting]\r\nOutDir=/m\r\n") << u"/m"_s;
}

void TestSettingsStore::valueAlreadyOnDiskLeavesTheFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, value);
    const QString path = writeRaw(content);
    const QString before = Identity(path);
    SettingsStore store(u"QUENTARIS"_s);
    QVERIFY(store.write(u"Setting"_s, u"OutDir"_s, value));
    QCOMPARE(ReadBytes(path), content);
    QCOMPARE(Identity(path), before);
    // After the skipped write, the store's own view agrees with a fresh read of the file.
    QCOMPARE(store.read(u"Setting"_s, u"OutDir"_s), SettingsStore(u"QUENTARIS"_s).read(u"Setting"_s, u"OutDir"_s));
}

void TestSettingsStore::writesThroughSymbolicLinks_data()
{
    QTest::addColumn<QString>("link");   // what QUENTARIS.ini points to, as the link holds it
    QTest::addColumn<QString>("target"); // the file that is written, below the temporary folder
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("relative link") << u"../dotfiles/quentaris.ini"_s << u"dotfiles/quentaris.ini"_s << true;
    QTest::newRow("chain of two links") << u"../dotfiles/second-link"_s << u"dotfiles/quentaris.ini"_s << true;
    QTest::newRow("link to a file not made yet")
        << u"../dotfiles/quentaris.ini"_s << u"dotfiles/quentaris.ini"_s << false;
}

void TestSettingsStore::writesThroughSymbolicLinks()
{
    QFETCH(QString, link);
    QFETCH(QString, target);
    QFETCH(bool, targetExists);
    QDir root(m_dir->path());
    QVERIFY(root.mkpath(u"config"_s));
    QVERIFY(root.mkpath(u"dotfiles"_s));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.filePath(u"config"_s)));
    const QString targetPath = root.filePath(target);
    if (targetExists) {
        QFile file(targetPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Setting]\nOutDir=/before\n");
        file.close();
        // Mode 0640 is set so the check below can see it kept through the write.
        QVERIFY(QFile::setPermissions(targetPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    }
    // A relative link beside its target, used by the chain row.
    QVERIFY(QFile::link(u"quentaris.ini"_s, root.filePath(u"dotfiles/second-link"_s)));
    const QString linkPath = root.filePath(u"config/QUENTARIS.ini"_s);
    // The link holds the text exactly as given, relative and possibly dangling.
    QCOMPARE(::symlink(QFile::encodeName(link).constData(), QFile::encodeName(linkPath).constData()), 0);

    SettingsStore store(u"QUENTARIS"_s);
    QCOMPARE(store.read(u"Setting"_s, u"OutDir"_s), targetExists ? u"/before"_s : QString());
    QVERIFY2(store.write(u"Setting"_s, u"OutDir"_s, u"/after"_s), qPrintable(store.lastError()));
    QVERIFY(store.flush());
    QByteArray held(4096, '\0');
    // readlink returns the length it wrote, so the buffer is cut to the link's text.
    held.truncate(::readlink(QFile::encodeName(linkPath).constData(), held.data(), size_t(held.size())));
    QCOMPARE(held, QFile::encodeName(link)); // still the link the person made
    QCOMPARE(QFileInfo(linkPath).canonicalFilePath(), targetPath);
    QVERIFY(ReadBytes(targetPath).contains("OutDir=/after\n"));
    if (targetExists)
        QCOMPARE(StatOf(targetPath).st_mode & 07777, mode_t(0640));
    // Written in the target's own folder, and nothing left behind anywhere.
    QCOMPARE(QDir(root.filePath(u"config"_s))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{u"QUENTARIS.ini"_s});
    QCOMPARE(QDir(root.filePath(u"dotfiles"_s))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             (QStringList{u"quentaris.ini"_s, u"second-link"_s}));
}

void TestSettingsStore::keepsTheModeAndOwner()
{
    const QString path = writeRaw("[Setting]\nOutDir=/x\n");
    // An unusual mode, so keeping it cannot be a coincidence with the umask default.
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0604), 0);
    SettingsStore store(u"QUENTARIS"_s);
    QVERIFY(store.write(u"Setting"_s, u"OutDir"_s, u"/y"_s));
    const struct stat st = StatOf(path);
    QCOMPARE(st.st_mode & 07777, mode_t(0604));
    QCOMPARE(st.st_uid, ::geteuid());
    // The run trace's quick way keeps them as well.
    SettingsStore trace(u"Corvalen"_s, {}, SettingsFile::Durability::Fast);
    QVERIFY(trace.write(u"DEBUG"_s, u"Info001"_s, u"a"_s));
    QCOMPARE(::chmod(QFile::encodeName(trace.filePath()).constData(), 0640), 0);
    QVERIFY(trace.write(u"DEBUG"_s, u"Info002"_s, u"b"_s));
    QCOMPARE(StatOf(trace.filePath()).st_mode & 07777, mode_t(0640));
}

void TestSettingsStore::newFileFollowsTheUmask()
{
    // A new file is created as 0666 with the umask removed: 022 gives 0644, and 027 below gives
    // 0640.
    const mode_t saved = ::umask(022);
    SettingsStore store(u"QUENTARIS"_s);
    QVERIFY(store.write(u"Setting"_s, u"includeSubDir"_s, u"1"_s));
    ::umask(027);
    SettingsStore trace(u"Corvalen"_s, {}, SettingsFile::Durability::Fast);
    QVERIFY(trace.write(u"DEBUG"_s, u"Info001"_s, u"a"_s));
    ::umask(saved);
    QCOMPARE(StatOf(store.filePath()).st_mode & 07777, mode_t(0644));
    QCOMPARE(StatOf(trace.filePath()).st_mode & 07777, mode_t(0640));
}

void TestSettingsStore::readOnlyFileIsLeftAlone()
{
    const QString path = writeRaw("[Setting]\nOutDir=/x\n");
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QString before = Identity(path);
    SettingsStore store(u"QUENTARIS"_s);
    QCOMPARE(store.read(u"Setting"_s, u"OutDir"_s), u"/x"_s);
    QVERIFY(store.readError().isEmpty()); // it can be read, and is
    QVERIFY(!store.write(u"Setting"_s, u"OutDir"_s, u"/y"_s));
    // The whole refusal message is fixed text after the path.
    QCOMPARE(store.lastError(), path + u" is read-only; it was left as it is"_s);
    QCOMPARE(store.read(u"Setting"_s, u"OutDir"_s), u"/x"_s); // the refused change is not pretended
    QCOMPARE(Identity(path), before);
    // No temporary file is made when the write is refused.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"QUENTARIS.ini"_s});
}

// No QApplication: the store needs no GUI.
QTEST_APPLESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
