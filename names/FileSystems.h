#pragma once

#include <QByteArrayView>
#include <QString>

#include <sys/types.h>

// The file system an output folder lies on, as far as names are concerned.
struct FolderFileSystem
{
    QString type;                 // "vfat", "exfat", "ntfs3", "fuseblk", "ext4", ...; empty when unknown
    bool caseInsensitive = false; // FAT, exFAT, NTFS and their kin: names there must be portable, and two
                                  // names that differ only in letter case are one file

    bool operator==(const FolderFileSystem &) const = default;
};

// Where the program learns which file system a folder is on. The program asks the system (SystemFileSystems);
// a test sets its own answers, since no FAT drive can be mounted where the tests run.
class FileSystems
{
public:
    virtual ~FileSystems() = default;
    // The file system of folder, or of its nearest existing parent when it is still to be made.
    virtual FolderFileSystem of(const QString &folder) const = 0;
};

// The answer of the system: statfs, and for a FUSE mount its type in /proc/self/mountinfo; a folder whose
// names fold case (ext4 and f2fs "casefold") counts as case-insensitive too.
class SystemFileSystems final : public FileSystems
{
public:
    FolderFileSystem of(const QString &folder) const override;
};

// Whether names below folder follow the portable rule, where outputs that differ only in letter case are also one
// output: with "Names that work on every drive" on, and on a case-insensitive file system whatever the setting.
bool PortableNamesIn(const QString &folder, bool portableSetting, const FileSystems &fileSystems);

namespace FileSystemFacts {

// The file system of a statfs type number; for FUSE (whose number says nothing about the drive) the type that
// mountinfo gives the mount: "fuseblk" is a drive's own file system (ntfs-3g, exfat-fuse).
FolderFileSystem OfType(quint64 magic, const QString &mountType = {});

// The type of the mount whose device is major:minor in a /proc/self/mountinfo text; the last such line counts
// (a later mount hides an earlier one). Empty when there is none.
QString MountType(QByteArrayView mountinfo, unsigned major, unsigned minor);

} // namespace FileSystemFacts
