// Which file system an output folder is on: the type numbers and mount lines that tell it, the answer of the
// system here, and the seam that lets a test say a folder is on a FAT drive.
#include "FileSystems.h"
#include "ScriptedFileSystems.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace Qt::StringLiterals;

namespace {

// Lines of /proc/self/mountinfo, with optional fields, a blank in a mount point and a device mounted twice.
const QByteArray MountInfo = "22 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw\n"
                             "40 22 8:17 / /media/USB\\040STICK rw,nosuid shared:20 master:3 - vfat /dev/sdb1 rw\n"
                             "41 22 8:33 / /media/win rw - fuseblk /dev/sdc1 rw,user_id=0\n"
                             "42 22 0:51 / /home/me/remote rw - fuse.sshfs me@host:/ rw\n"
                             "43 22 8:49 / /mnt/a rw - ext4 /dev/sdd1 rw\n"
                             "44 22 8:49 / /mnt/b rw - xfs /dev/sdd1 rw\n"
                             "45 22 0:60 / /mnt/odd rw - - weird rw\n";

} // namespace

// Checks the pure lookups of FileSystemFacts on fixed input, SystemFileSystems on whatever machine
// runs the tests, and PortableNamesIn against scripted mounts.
class TestFileSystems : public QObject
{
    Q_OBJECT

private slots:
    void types_data();
    void types();
    void mountLines_data();
    void mountLines();
    void theSystemHere();
    void portableNamesIn_data();
    void portableNamesIn();
};

// The number alone decides the type, except for the number the FUSE rows share, where the mount
// type gives both the name and the case rule.
void TestFileSystems::types_data()
{
    QTest::addColumn<quint64>("magic");
    QTest::addColumn<QString>("mountType");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("caseInsensitive");

    QTest::newRow("FAT") << quint64(0x4d44) << u""_s << u"vfat"_s << true;
    QTest::newRow("exFAT") << quint64(0x2011BAB0) << u""_s << u"exfat"_s << true;
    QTest::newRow("NTFS") << quint64(0x5346544e) << u""_s << u"ntfs"_s << true;
    QTest::newRow("ntfs3") << quint64(0x7366746e) << u""_s << u"ntfs3"_s << true;
    QTest::newRow("a Windows share") << quint64(0xFE534D42) << u""_s << u"smb3"_s << true;
    QTest::newRow("FUSE on a drive (ntfs-3g, exfat-fuse)")
        << quint64(0x65735546) << u"fuseblk"_s << u"fuseblk"_s << true;
    // fuseblk and fuse.exfat count as case-insensitive, fuse.sshfs does not, and with no mount
    // type the answer is plain "fuse", case-sensitive.
    QTest::newRow("FUSE with a drive's subtype") << quint64(0x65735546) << u"fuse.exfat"_s << u"fuse.exfat"_s << true;
    QTest::newRow("FUSE over ssh") << quint64(0x65735546) << u"fuse.sshfs"_s << u"fuse.sshfs"_s << false;
    QTest::newRow("FUSE, type unknown") << quint64(0x65735546) << u""_s << u"fuse"_s << false;
    QTest::newRow("ext4") << quint64(0xEF53) << u""_s << u"ext4"_s << false;
    QTest::newRow("tmpfs") << quint64(0x01021994) << u""_s << u"tmpfs"_s << false;
    // An unknown number gives an empty type and is treated as case-sensitive.
    QTest::newRow("unknown") << quint64(0x12345678) << u""_s << u""_s << false;
}

void TestFileSystems::types()
{
    QFETCH(quint64, magic);
    QFETCH(QString, mountType);
    const FolderFileSystem found = FileSystemFacts::OfType(magic, mountType);
    QTEST(found.type, "type");
    QTEST(found.caseInsensitive, "caseInsensitive");
}

// Each row looks a major:minor device up in MountInfo and expects the field after the " - "
// separator of its line.
void TestFileSystems::mountLines_data()
{
    QTest::addColumn<unsigned>("major");
    QTest::addColumn<unsigned>("minor");
    QTest::addColumn<QString>("type");

    QTest::newRow("root") << 259u << 2u << u"ext4"_s;
    // Two optional fields and an escaped blank mean the type cannot be found at a fixed field
    // index.
    QTest::newRow("optional fields and a blank in the mount point") << 8u << 17u << u"vfat"_s;
    QTest::newRow("fuseblk") << 8u << 33u << u"fuseblk"_s;
    QTest::newRow("fuse with subtype") << 0u << 51u << u"fuse.sshfs"_s;
    // 8:49 is mounted twice, as ext4 and then as xfs; the later line wins.
    QTest::newRow("the later mount counts") << 8u << 49u << u"xfs"_s;
    // Here the type itself is "-", so only the first lone "-" may be taken as the separator.
    QTest::newRow("a type named -") << 0u << 60u << u"-"_s;
    // 8:1 and 8:3 are prefixes of 8:17 and 8:33, so the device field must match whole, and a
    // device with no line gives an empty type.
    QTest::newRow("no such device") << 8u << 1u << u""_s;
    QTest::newRow("a minor that only begins one") << 8u << 3u << u""_s;
}

void TestFileSystems::mountLines()
{
    QFETCH(unsigned, major);
    QFETCH(unsigned, minor);
    QTEST(FileSystemFacts::MountType(MountInfo, major, minor), "type");
}

void TestFileSystems::theSystemHere()
{
    // Whatever drive the tests run on: a folder still to be made is on the file system of its nearest parent,
    // a relative one is taken from the current directory, and this system's mount lines read as they should.
    QTemporaryDir dir;
    const SystemFileSystems system;
    const FolderFileSystem here = system.of(dir.path());
    QCOMPARE(system.of(dir.filePath(u"not/made/yet"_s)), here);
    QVERIFY(QDir::setCurrent(dir.path()));
    QCOMPARE(system.of(u"relative/folder"_s), here);
    // The empty path counts like the current folder, which setCurrent has just made the temporary
    // one.
    QCOMPARE(system.of(QString()), here);

    struct stat st
    {};
    // The root's device numbers from stat must match a line in this process's own mountinfo and
    // yield a non-empty type.
    QCOMPARE(::stat("/", &st), 0);
    QFile mounts(u"/proc/self/mountinfo"_s);
    QVERIFY(mounts.open(QIODevice::ReadOnly));
    QVERIFY(!FileSystemFacts::MountType(mounts.readAll(), ::major(st.st_dev), ::minor(st.st_dev)).isEmpty());
}

// The result is true when the setting is on or the folder lies on the scripted vfat stick, whose
// path holds a nested ext4 mount.
void TestFileSystems::portableNamesIn_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("setting");
    QTest::addColumn<bool>("portable");

    QTest::newRow("ext4, setting off") << u"/home/me/mp3"_s << false << false;
    QTest::newRow("ext4, setting on") << u"/home/me/mp3"_s << true << true;
    QTest::newRow("a FAT stick") << u"/media/me/STICK/music"_s << false << true;
    // The mount point itself counts as on the stick.
    QTest::newRow("its mount point") << u"/media/me/STICK"_s << false << true;
    // STICK2 shares the text prefix but no path component, so it is not on the stick.
    QTest::newRow("a name that only begins like it") << u"/media/me/STICK2"_s << false << false;
    // The innermost mount decides: this folder is on the nested ext4 mount although it lies below
    // the stick.
    QTest::newRow("an ext4 folder on the stick's path") << u"/media/me/STICK/linux"_s << false << false;
}

void TestFileSystems::portableNamesIn()
{
    ScriptedFileSystems fileSystems;
    fileSystems.mount(u"/media/me/STICK"_s, u"vfat"_s, true);
    fileSystems.mount(u"/media/me/STICK/linux"_s, u"ext4"_s, false);
    QFETCH(QString, folder);
    QFETCH(bool, setting);
    QTEST(PortableNamesIn(folder, setting, fileSystems), "portable");
}

QTEST_GUILESS_MAIN(TestFileSystems)
#include "tst_filesystems.moc"
