/*
 * Checks the INI file in which RunTrace keeps its checkpoints, under the group DEBUG of
 * Corvalen.ini in a fresh temporary folder. Each test runs checkpoints through a RunTrace, then
 * reads the file back with SettingsStore, QSettings or as raw bytes. Both readers must see the
 * last text of each key, and the bytes outside DEBUG must stay as they were. Once the lines have
 * had room, the file must keep its inode. Keys that another writer changed meanwhile must survive
 * later checkpoints.
 */
#include "RunTrace.h"
#include "SettingsStore.h"

#include <QFile>
#include <QHash>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

// The run trace's file as every reader sees it after long series of checkpoints: our own store, QSettings.
class TestRunTraceFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void everyReaderSeesTheLastCheckpoints_data();
    void everyReaderSeesTheLastCheckpoints();
    void checkpointsWriteInPlace();
    void anotherWritersChangeStays();

private:
    QString path() const { return m_dir->filePath(u"Corvalen.ini"_s); }
    void writeRaw(const QByteArray &bytes) const;
    QByteArray readRaw() const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// Texts of the lengths a run writes, some far longer than the rest, none with a character QSettings reads
// as syntax (a comma makes a list there).
QString TextOf(int i)
{
    // Five kinds of text in turn, by i % 5. Only case 3 grows with i, up to 698 letters, so
    // lengths vary widely.
    switch (i % 5) {
    case 0:
        return Checkpoint::WaitComing();
    case 1:
        return Checkpoint::CurrentFile(u"/home/someone/Music/Artist %1/Track.wav"_s.arg(i));
    case 2:
        return Checkpoint::LaunchResult(i);
    case 3:
        return Checkpoint::OutputDirectoryPath(u"/x/"_s + QString(i % 700, u'a'));
    default:
        return Checkpoint::WaitOver(i % 2, false, true);
    }
}

// The bytes outside the section [DEBUG]: what stands before its line and from the next section line on.
QByteArray OutsideTrace(const QByteArray &file)
{
    // For example, "[A]\nx=1\n[DEBUG]\nI=1\n[B]\n" gives "[A]\nx=1\n[B]\n". With no DEBUG line the
    // whole file comes back; with DEBUG last, only what stands before it.
    const qsizetype start = file.indexOf("[DEBUG]\n");
    if (start < 0)
        return file;
    const qsizetype next = file.indexOf("\n[", start + 1);
    return file.first(start) + (next < 0 ? QByteArray() : file.sliced(next + 1));
}

quint64 InodeOf(const QString &path)
{
    // Zero-initialised, so a path that stat cannot read gives inode 0.
    struct stat st
    {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_ino;
}

} // namespace

void TestRunTraceFile::init()
{
    // init runs before each test and before each data row, so every one starts without
    // Corvalen.ini.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestRunTraceFile::writeRaw(const QByteArray &bytes) const
{
    QFile file(path());
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray TestRunTraceFile::readRaw() const
{
    QFile file(path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestRunTraceFile::everyReaderSeesTheLastCheckpoints_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("checkpoints");
    QTest::newRow("no file, part of the ring") << QByteArray() << 700;
    QTest::newRow("no file, the ring three times") << QByteArray() << 3100;
    QTest::newRow("sections around the trace") << QByteArray("[A]\r\nx=1\r\n; a person's note\n\n[DEBUG]\nInfo005=old\n"
                                                             "; kept\n[B]\ny=\\\\2\n")
                                               << 2500;
    QTest::newRow("an old trail of the last crash")
        << QByteArray("[Setting]\nOutDir=/o\n[DEBUG]\nInfo001=CS_C:pfn$/a\nInfo002=CS_C:fpod$\n") << 1500;
}

void TestRunTraceFile::everyReaderSeesTheLastCheckpoints()
{
    QFETCH(QByteArray, before);
    QFETCH(int, checkpoints);
    // An empty row writes nothing, so the trace itself creates the file.
    if (!before.isEmpty())
        writeRaw(before);

    RunTrace trace(m_dir->path());
    QHash<QString, QString> expected;
    // Inserted before the checkpoints, so a checkpoint that reaches Info005 replaces it in
    // expected, as it must in the file.
    if (before.contains("Info005=old"))
        expected.insert(u"Info005"_s, u"old"_s);
    for (int i = 0; i < checkpoints; ++i) {
        trace.checkpoint(TextOf(i));
        // Keys repeat once the counter goes round the ring. The hash keeps the last text per key,
        // which is the one a reader must see.
        expected.insert(RunTrace::KeyOf(trace.counter()), TextOf(i));
    }

    const SettingsStore store(u"Corvalen"_s, m_dir->path());
    QSettings ini(path(), QSettings::IniFormat);
    ini.beginGroup(u"DEBUG"_s);
    // The added one applies only to a file holding Info002 with fewer than two checkpoints; every
    // row here runs 700 or more.
    QCOMPARE(ini.childKeys().size(), expected.size() + (before.contains("Info002") && checkpoints < 2 ? 1 : 0));
    for (auto entry = expected.cbegin(); entry != expected.cend(); ++entry) {
        QCOMPARE(store.read(u"DEBUG"_s, entry.key()), entry.value());
        QCOMPARE(ini.value(entry.key()).toString(), entry.value());
    }
    // Compared byte for byte: the CR LF line ends, the comments and the doubled backslash outside
    // DEBUG must come through all checkpoints unchanged.
    QCOMPARE(OutsideTrace(readRaw()), OutsideTrace(before));
}

void TestRunTraceFile::checkpointsWriteInPlace()
{
    // Twice round the ring: every line has had the longest text in its place, and the room it needs.
    RunTrace trace(m_dir->path());
    for (int i = 0; i < 2002; ++i)
        trace.checkpoint(TextOf(i % 300));
    // Taken after two rounds, when every line has had the longest text its slot gets. A write that
    // replaced the file, such as a copy renamed over it, would give a new inode.
    const quint64 inode = InodeOf(path());
    for (int i = 0; i < 3000; ++i)
        trace.checkpoint(TextOf(i % 300)); // no text longer than one written before
    QCOMPARE(InodeOf(path()), inode);
    // The last checkpoint, i = 2999, wrote TextOf(299) under the current counter's key.
    QCOMPARE(SettingsStore(u"Corvalen"_s, m_dir->path()).read(u"DEBUG"_s, RunTrace::KeyOf(trace.counter())),
             TextOf(2999 % 300));
}

void TestRunTraceFile::anotherWritersChangeStays()
{
    RunTrace trace(m_dir->path());
    for (int i = 0; i < 50; ++i)
        trace.checkpoint(TextOf(i));
    SettingsStore other(u"Corvalen"_s, m_dir->path());
    // Info003 was written by the trace among the first fifty checkpoints. The trace must not
    // restore its own older text there, nor drop the new group Other.
    QVERIFY(other.write(u"DEBUG"_s, u"Info003"_s, u"theirs"_s));
    QVERIFY(other.write(u"Other"_s, u"key"_s, u"value"_s));
    for (int i = 0; i < 50; ++i)
        trace.checkpoint(TextOf(i));
    const SettingsStore reader(u"Corvalen"_s, m_dir->path());
    QCOMPARE(reader.read(u"Other"_s, u"key"_s), u"value"_s);
    QCOMPARE(reader.read(u"DEBUG"_s, u"Info003"_s), u"theirs"_s);
    // Info100 holds the hundredth checkpoint, the second pass's TextOf(49).
    QCOMPARE(reader.read(u"DEBUG"_s, u"Info100"_s), TextOf(49));
}

QTEST_APPLESS_MAIN(TestRunTraceFile)
#include "tst_runtracefile.moc"
