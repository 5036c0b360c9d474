#pragma once

#include <QElapsedTimer>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>

namespace Platform {

// Attribute bits of a path, as the folder search tests them.
enum FileAttribute : int {
    AttributeHidden = 2,     // the name starts with "."
    AttributeSystem = 4,     // never set here; kept so masks read as they are written
    AttributeDirectory = 16, // a folder, or a link to one
    AttributeArchive = 32,
    AttributeLink = 1024, // a symbolic link; the other bits describe what it points to
};

// File-error numbers of the listing; ShowFileError knows them all.
enum FileError : int {
    FileNotFound = 53,
    DeviceIOError = 57,
    DiskFull = 61,
    BadFileName = 64,
    DeviceUnavailable = 68,
    DiskNotReady = 71,
    PathNotFound = 76,
};

// What a folder is on the disk, whatever path or link leads to it.
struct FolderIdentity
{
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FolderIdentity &) const = default;
};

inline size_t qHash(const FolderIdentity &identity, size_t seed = 0)
{
    return qHashMulti(seed, identity.device, identity.inode);
}

// A name the listing took but cannot hand out: its bytes are no UTF-8, so no text names the file (Qt
// turns such bytes into U+FFFD, which names another file or none).
struct UnlistedName
{
    QString shown; // the name with each byte that is no UTF-8 written as \xNN, for a message
    int attributes = 0;
};

// Lists one folder at a time: a new listing ends the previous one, as the search expects.
class DirectoryLister
{
public:
    virtual ~DirectoryLister() = default;

    // Starts a listing of the names in directory (a trailing "/" is optional) that match pattern and whose
    // kind the mask admits: plain files always, hidden names (starting with ".") with AttributeHidden,
    // folders with AttributeDirectory. "." and ".." are never listed. The pattern knows "*" and "?" and
    // ignores letter case; "*.*" takes every name. Returns 0, or a file-error number when the folder cannot
    // be listed; a folder that may not be read lists nothing and returns 0.
    virtual int startListing(const QString &directory, const QString &pattern, int attributeMask) = 0;
    // The next name of the current listing; false at its end or when no listing was started.
    virtual bool nextName(QString &name) = 0;
    // The names of the current listing that pattern and mask took but nextName leaves out, since they are
    // no text; in the listing's order.
    virtual QList<UnlistedName> unlistedNames() const { return {}; }
    // The attribute bits of a path (0 for a plain file). Returns 0, or a file-error number.
    virtual int attributes(const QString &path, int &attributes) = 0;
    // The folder that path names, links followed; false when that cannot be told (then the search does not
    // follow a link there, since it could not tell a loop).
    virtual bool folderIdentity(const QString &path, FolderIdentity &identity)
    {
        Q_UNUSED(path);
        Q_UNUSED(identity);
        return false;
    }
};

// The real listing. Names come in byte order (the same order on every disk); a name that cannot be
// written as text (not valid UTF-8) cannot be named in the file list and goes to unlistedNames instead.
// The attributes of the name listed last come from the listing itself.
class PosixDirectoryLister final : public DirectoryLister
{
public:
    int startListing(const QString &directory, const QString &pattern, int attributeMask) override;
    bool nextName(QString &name) override;
    QList<UnlistedName> unlistedNames() const override { return m_unlisted; }
    int attributes(const QString &path, int &attributes) override;
    bool folderIdentity(const QString &path, FolderIdentity &identity) override;

private:
    struct Listed
    {
        QString name; // for a name that is no text, what Qt makes of it: enough to match a pattern
        int attributes = 0;
        QString unlisted; // for a name that is no text, its shown form; empty otherwise
    };

    // The listing already knows what each name is; asked right after a name, it answers without a second
    // look at the disk, which a folder of many files would otherwise pay for every name.
    bool attributesOfLastName(const QString &path, int &attributes) const;

    // Reads every entry of a folder but "." and "..", in byte order, into m_read.
    int readFolder(const QString &directory);

    QString m_directory; // of the current listing, with a trailing "/"
    QList<Listed> m_listed;
    QList<UnlistedName> m_unlisted;
    qsizetype m_next = 0;
    // One reading of a folder also serves a listing of the same folder that starts right after it (the
    // search lists a folder's sub-folders and then its files): each folder is read from the disk once.
    QString m_readDirectory;
    QElapsedTimer m_readAge;
    QList<Listed> m_read;
};

// The file-error number of an operating-system error; folderExpected when the path named a folder.
int FileErrorOfErrno(int error, bool folderExpected);
// Wildcard match with "*" and "?", letter case ignored; "*.*" takes every name.
bool MatchesPattern(const QString &name, const QString &pattern);

} // namespace Platform
