#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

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

private:
    QString writeRaw(const QByteArray &content);
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSettingsStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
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
    QTest::newRow("line breaks cannot add a key") << u"a\n[Setting]\nOutDir=/evil\r\nb"_s;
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
    QTest::newRow("key before any section") << QByteArray("OutDir=/x\n[Setting]\n") << u"none"_s;
    QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe[\n=\x01\n]]\n", 11) << u"none"_s;
    QTest::newRow("invalid UTF-8 value") << QByteArray("[Setting]\nOutDir=\xff\xfe\n") << u"\uFFFD\uFFFD"_s;
    QTest::newRow("CRLF lines") << QByteArray("[Setting]\r\nOutDir=/x\r\n") << u"/x"_s;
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
    QVERIFY(store.lastError().contains(blocker));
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
    qputenv("XDG_CONFIG_HOME", "relative/ignored");
    QCOMPARE(SettingsStore::defaultConfigDirectory(), QDir::homePath() + u"/.config"_s);
    qputenv("XDG_CONFIG_HOME", saved);
}

QTEST_APPLESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
