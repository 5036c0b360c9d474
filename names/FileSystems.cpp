#include "FileSystems.h"

#include "UniqueFd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

#ifndef FS_CASEFOLD_FL
#define FS_CASEFOLD_FL 0x40000000
#endif

using namespace Qt::StringLiterals;

namespace {

constexpr quint64 FuseMagic = 0x65735546;

struct KnownType
{
    quint64 magic;
    QLatin1StringView type;
    bool caseInsensitive;
};

// The drives people carry (FAT on sticks and cards, exFAT on large ones and phones, NTFS on disks from
// Windows), Windows shares, and Apple's HFS (case-insensitive unless made otherwise); the rest are the common
// Linux file systems, named for messages.
constexpr KnownType KnownTypes[] = {
    {0x4d44, "vfat"_L1, true},       {0x2011BAB0, "exfat"_L1, true},    {0x5346544e, "ntfs"_L1, true},
    {0x7366746e, "ntfs3"_L1, true},  {0xFF534D42, "cifs"_L1, true},     {0xFE534D42, "smb3"_L1, true},
    {0x517B, "smb"_L1, true},        {0x482b, "hfsplus"_L1, true},      {0x4244, "hfs"_L1, true},
    {0xEF53, "ext4"_L1, false},      {0x9123683E, "btrfs"_L1, false},   {0x58465342, "xfs"_L1, false},
    {0x01021994, "tmpfs"_L1, false}, {0x794c7630, "overlay"_L1, false}, {0x6969, "nfs"_L1, false},
    {0xF2F52010, "f2fs"_L1, false},
};

// The drive types a FUSE mount may name as its subtype ("fuseblk.exfat", "fuse.ntfs-3g").
bool isDriveSubtype(QStringView subtype)
{
    static const QLatin1StringView drives[] = {"ntfs"_L1,       "ntfs-3g"_L1, "lowntfs-3g"_L1, "ntfs3"_L1, "exfat"_L1,
                                               "exfat-fuse"_L1, "vfat"_L1,    "msdos"_L1,      "fat"_L1,   "fat32"_L1};
    for (const QLatin1StringView drive : drives) {
        if (subtype == drive)
            return true;
    }
    return false;
}

bool foldsCase(const QByteArray &path)
{
    const UniqueFd folder(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK));
    int flags = 0;
    return folder && ::ioctl(folder.get(), FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_CASEFOLD_FL) != 0;
}

} // namespace

namespace FileSystemFacts {

FolderFileSystem OfType(quint64 magic, const QString &mountType)
{
    if (magic == FuseMagic) {
        FolderFileSystem fuse{mountType.isEmpty() ? u"fuse"_s : mountType, false};
        const qsizetype dot = mountType.indexOf(u'.');
        const QStringView kind = dot < 0 ? QStringView(mountType) : QStringView(mountType).first(dot);
        const QStringView subtype = dot < 0 ? QStringView() : QStringView(mountType).sliced(dot + 1);
        fuse.caseInsensitive = kind == "fuseblk"_L1 || isDriveSubtype(subtype);
        return fuse;
    }
    for (const KnownType &known : KnownTypes) {
        if (known.magic == magic)
            return {known.type, known.caseInsensitive};
    }
    return {mountType, false};
}

QString MountType(QByteArrayView mountinfo, unsigned major, unsigned minor)
{
    const QByteArray device = QByteArray::number(major) + ':' + QByteArray::number(minor);
    QString type;
    // "36 35 98:0 /root /mount/point options [optional fields] - type source super-options"; blanks inside
    // names are written as \040, so fields are separated by blanks alone
    for (const QByteArrayView line : QByteArrayView(mountinfo).toByteArray().split('\n')) {
        const QList<QByteArray> fields = line.toByteArray().split(' ');
        if (fields.size() < 3 || fields.at(2) != device)
            continue;
        const qsizetype separator = fields.indexOf("-", 6);
        if (separator > 0 && separator + 1 < fields.size())
            type = QString::fromUtf8(fields.at(separator + 1));
    }
    return type;
}

} // namespace FileSystemFacts

bool PortableNamesIn(const QString &folder, bool portableSetting, const FileSystems &fileSystems)
{
    return portableSetting || fileSystems.of(folder).caseInsensitive;
}

FolderFileSystem SystemFileSystems::of(const QString &folder) const
{
    // The folder may still be to be made: its nearest existing parent tells where it will be.
    QString path = QDir::cleanPath(QFileInfo(folder.isEmpty() ? u"."_s : folder).absoluteFilePath());
    struct statfs info
    {};
    while (::statfs(QFile::encodeName(path).constData(), &info) != 0) {
        if ((errno != ENOENT && errno != ENOTDIR) || path == "/"_L1)
            return {};
        path = QFileInfo(path).path();
    }
    const QByteArray name = QFile::encodeName(path);
    QString mountType;
    if (quint64(info.f_type) == FuseMagic) {
        struct stat st
        {};
        QFile mounts(u"/proc/self/mountinfo"_s);
        if (::stat(name.constData(), &st) == 0 && mounts.open(QIODevice::ReadOnly))
            mountType = FileSystemFacts::MountType(mounts.readAll(), ::major(st.st_dev), ::minor(st.st_dev));
    }
    FolderFileSystem found = FileSystemFacts::OfType(quint64(info.f_type), mountType);
    if (!found.caseInsensitive && foldsCase(name))
        found.caseInsensitive = true;
    return found;
}
