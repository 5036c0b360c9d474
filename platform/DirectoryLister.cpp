/*
 * Lists a folder's entries on a POSIX system for a name search with wildcards and attribute
 * filters. startListing reads the folder, or reuses a reading of the same folder under
 * ReuseReadingMs old, sorts entries by raw bytes, and filters them by the hidden and folder mask
 * and the pattern into names that survive the file-name encoding, handed out by nextName, and
 * names that do not, kept readable in m_unlisted. attributes answers the name nextName gave last
 * without a system call, otherwise through lstat and stat. System errors become the program's file
 * error numbers through FileErrorOfErrno.
 */
#include "DirectoryLister.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace Platform {

namespace {

enum class Kind { Other, File, Directory };

// Sockets, devices and pipes become Other and are left out of listings.
Kind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return Kind::File;
    if (S_ISDIR(mode))
        return Kind::Directory;
    return Kind::Other;
}

struct EntryKind
{
    Kind kind = Kind::Other;
    bool link = false;
};

// What an entry is, links followed; a broken link, a device or a pipe counts as neither file nor folder.
EntryKind kindOfEntry(int directoryFd, const dirent &entry)
{
    // d_type spares a stat call for plain files and folders; links are followed with fstatat
    // relative to the open folder, so the name is never joined to a path.
    struct stat st;
    switch (entry.d_type) {
    case DT_REG:
        return {Kind::File, false};
    case DT_DIR:
        return {Kind::Directory, false};
    case DT_LNK:
        if (::fstatat(directoryFd, entry.d_name, &st, 0) != 0)
            return {Kind::Other, true};
        return {kindOf(st.st_mode), true};
    // File systems that report no type are examined first without following, so a link is still
    // marked as one before it is followed.
    case DT_UNKNOWN: {
        if (::fstatat(directoryFd, entry.d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return {};
        if (!S_ISLNK(st.st_mode))
            return {kindOf(st.st_mode), false};
        if (::fstatat(directoryFd, entry.d_name, &st, 0) != 0)
            return {Kind::Other, true};
        return {kindOf(st.st_mode), true};
    }
    // Any other type yields the default, Other, and is not listed.
    default:
        return {};
    }
}

struct Found
{
    std::string name;
    int attributes;
    // std::string compares bytes as unsigned values, so "B" sorts before "a" and non-ASCII names
    // after ASCII ones.
    bool operator<(const Found &other) const { return name < other.name; }
};

bool isDotOrDotDot(const char *name)
{
    // name[2] is read only when name[1] is '.', so the terminating NUL guarantees it exists.
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// A name the file list can hold: it comes back to the same bytes when written out again.
bool decodeName(const std::string &bytes, QString &name)
{
    const QByteArrayView raw(bytes.data(), qsizetype(bytes.size()));
    // Pure ASCII names skip the round-trip check.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        name = QString::fromLatin1(raw);
        return true;
    }
    name = QFile::decodeName(raw.toByteArray());
    // With UTF-8 file names, a lone byte 0xFF decodes to a replacement character that encodes as
    // three other bytes, so the name fails.
    return QFile::encodeName(name) == raw;
}

// The length of the UTF-8 sequence at the start of bytes, or 0 when none starts there.
qsizetype utf8Length(QByteArrayView bytes)
{
    const auto at = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = at(0);
    qsizetype length = 0;
    // C0 and C1 could only start overlong two-byte forms; F5 and above would pass U+10FFFF.
    // Example: "é" is C3 A9, length 2.
    if (lead < 0x80)
        length = 1;
    else if (lead >= 0xC2 && lead < 0xE0)
        length = 2;
    else if (lead >= 0xE0 && lead < 0xF0)
        length = 3;
    else if (lead >= 0xF0 && lead < 0xF5)
        length = 4;
    // A sequence cut short by the end of the bytes counts as none.
    if (length == 0 || length > bytes.size())
        return 0;
    for (qsizetype i = 1; i < length; ++i) {
        if ((at(i) & 0xC0) != 0x80)
            return 0;
    }
    // No overlong forms, no surrogates, nothing past U+10FFFF.
    if ((lead == 0xE0 && at(1) < 0xA0) || (lead == 0xED && at(1) >= 0xA0) || (lead == 0xF0 && at(1) < 0x90) ||
        (lead == 0xF4 && at(1) >= 0x90))
        return 0;
    return length;
}

// A name that is no text, for a person to read: UTF-8 where it is, each other byte as \xNN.
QString shownName(QByteArrayView bytes)
{
    QString shown;
    for (qsizetype i = 0; i < bytes.size();) {
        // Example: bytes 61 FF 62 show as "a\xFFb".
        if (const qsizetype length = utf8Length(bytes.sliced(i))) {
            shown += QString::fromUtf8(bytes.sliced(i, length));
            i += length;
        } else {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            // Two uppercase hex digits, zero-padded: byte 0x0A shows as \x0A.
            shown += QStringLiteral("\\x%1").arg(QString::number(byte, 16).toUpper(), 2, QChar(u'0'));
            ++i;
        }
    }
    return shown;
}

bool sameLetter(QChar a, QChar b)
{
    if (a == b)
        return true;
    // OR with 0x20 folds A to Z onto a to z; the range check keeps pairs such as '@' and '`',
    // which also differ only in that bit, apart.
    if (a.unicode() < 0x80 && b.unicode() < 0x80)
        return (a.unicode() | 0x20) == (b.unicode() | 0x20) && (a.unicode() | 0x20) >= u'a' &&
               (a.unicode() | 0x20) <= u'z';
    // Beyond ASCII, simple case folding makes "Ä" match "ä".
    return a.toCaseFolded() == b.toCaseFolded();
}

class DirHandle
{
public:
    // Closes the stream on every return path of readFolder, errors included.
    explicit DirHandle(DIR *dir) : m_dir(dir) {}
    ~DirHandle()
    {
        if (m_dir)
            ::closedir(m_dir);
    }
    DirHandle(const DirHandle &) = delete;
    DirHandle &operator=(const DirHandle &) = delete;
    DIR *get() const { return m_dir; }

private:
    DIR *m_dir;
};

// A second listing of a folder this soon after the first is the same moment for every purpose.
constexpr qint64 ReuseReadingMs = 10;

} // namespace

int FileErrorOfErrno(int error, bool folderExpected)
{
    switch (error) {
    case ENOENT:
        // Only ENOENT depends on what was sought: a missing folder is a path error, a missing file
        // a file error.
        return folderExpected ? PathNotFound : FileNotFound;
    case ENOTDIR:
    case ELOOP:
        return PathNotFound;
    case ENAMETOOLONG:
        return BadFileName;
    case ENOSPC:
    case EDQUOT:
        return DiskFull;
    case ENODEV:
    case ENXIO:
        return DeviceUnavailable;
    case ENOMEDIUM:
    case ESTALE:
    case ETIMEDOUT:
        return DiskNotReady;
    default:
        // Every other errno is reported as a device I/O error.
        return DeviceIOError;
    }
}

bool MatchesPattern(const QString &name, const QString &pattern)
{
    // Both match every name, including names without a dot, so "*.*" is never read literally.
    if (pattern == u"*.*" || pattern == u"*")
        return true;
    // Greedy match with one backtracking point: the last "*" seen.
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    // Example: "a*c" on "abbc": 'a' matches, '*' is remembered, 'c' fails on both 'b's with the
    // star taking each, then 'c' matches the last character.
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == u'?' || sameLetter(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "abc*" matches "abc".
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

int PosixDirectoryLister::startListing(const QString &directory, const QString &pattern, int attributeMask)
{
    // Each listing discards the previous one and restarts nextName.
    m_listed.clear();
    m_unlisted.clear();
    m_next = 0;
    // The trailing slash is the prefix attributesOfLastName compares paths against.
    m_directory = directory.endsWith(u'/') ? directory : directory + u'/';

    // Example: two calls on the same folder within 10 ms, with other masks or patterns, read it
    // only once.
    const bool fresh = m_readDirectory == m_directory && m_readAge.isValid() && m_readAge.elapsed() < ReuseReadingMs;
    if (!fresh) {
        // Cleared before reading, so a failed read is never taken as fresh.
        m_readDirectory.clear();
        if (const int error = readFolder(directory))
            return error;
        m_readDirectory = m_directory;
        m_readAge.start();
    }
    const bool wantHidden = attributeMask & AttributeHidden;
    const bool wantDirectories = attributeMask & AttributeDirectory;
    // The reading holds every file and folder; mask and pattern are applied anew on each call.
    for (const Listed &entry : std::as_const(m_read)) {
        if ((entry.attributes & AttributeHidden) && !wantHidden)
            continue;
        if ((entry.attributes & AttributeDirectory) && !wantDirectories)
            continue;
        if (!MatchesPattern(entry.name, pattern))
            continue;
        if (entry.unlisted.isEmpty())
            m_listed.append(entry);
        else
            m_unlisted.append({entry.unlisted, entry.attributes});
    }
    return 0;
}

int PosixDirectoryLister::readFolder(const QString &directory)
{
    m_read.clear();
    DirHandle dir(::opendir(QFile::encodeName(directory).constData()));
    if (!dir.get()) {
        // A folder without permission lists as empty, with success.
        if (errno == EACCES || errno == EPERM)
            return 0; // a folder that may not be read contributes nothing
        return FileErrorOfErrno(errno, true);
    }
    const int fd = ::dirfd(dir.get());
    std::vector<Found> found;
    for (;;) {
        // readdir returns null both at the end and on error; resetting errno before each call
        // tells the two apart.
        errno = 0;
        const dirent *entry = ::readdir(dir.get());
        if (!entry)
            break;
        const char *raw = entry->d_name;
        if (isDotOrDotDot(raw))
            continue;
        const EntryKind what = kindOfEntry(fd, *entry);
        if (what.kind == Kind::Other)
            continue;
        const int attributes = (what.kind == Kind::Directory ? AttributeDirectory : 0) |
                               (what.link ? AttributeLink : 0) | (raw[0] == '.' ? AttributeHidden : 0);
        found.push_back({raw, attributes});
    }
    // EACCES while reading counts as the end, keeping what was read.
    if (errno != 0 && errno != EACCES)
        return FileErrorOfErrno(errno, true);

    // Sorted by raw bytes before decoding, so the order never depends on the encoding.
    std::sort(found.begin(), found.end());
    m_read.reserve(qsizetype(found.size()));
    QString name;
    for (const Found &entry : found) {
        // On failure the lossy decoded text is still kept as the name, with the readable form
        // beside it.
        if (decodeName(entry.name, name))
            m_read.append({name, entry.attributes, {}});
        else
            m_read.append({name, entry.attributes, shownName(QByteArrayView(entry.name.data(), entry.name.size()))});
    }
    return 0;
}

bool PosixDirectoryLister::nextName(QString &name)
{
    // m_next stays past the end once exhausted, so attributesOfLastName still finds the last name.
    if (m_next >= m_listed.size())
        return false;
    name = m_listed.at(m_next++).name;
    return true;
}

bool PosixDirectoryLister::attributesOfLastName(const QString &path, int &attributes) const
{
    // Before the first nextName there is no last name.
    if (m_next == 0)
        return false;
    const Listed &last = m_listed.at(m_next - 1);
    // Exact, case-sensitive match: folder "/music/" with last name "a.mp3" answers only
    // "/music/a.mp3".
    if (path.size() != m_directory.size() + last.name.size() || !path.startsWith(m_directory) ||
        QStringView(path).sliced(m_directory.size()) != last.name) {
        return false;
    }
    attributes = last.attributes;
    return true;
}

int PosixDirectoryLister::attributes(const QString &path, int &attributes)
{
    attributes = 0;
    // A path just handed out is answered from the listing, with no system call.
    if (attributesOfLastName(path, attributes))
        return 0;
    const QByteArray encoded = QFile::encodeName(path);
    struct stat st;
    if (::lstat(encoded.constData(), &st) != 0) {
        // Attributes stay 0.
        if (errno == EACCES || errno == EPERM)
            return 0; // what may not be examined is taken as a plain file
        return FileErrorOfErrno(errno, false);
    }
    // lstat saw the link itself; stat looks through it to see whether the target is a folder.
    if (S_ISLNK(st.st_mode)) {
        attributes |= AttributeLink;
        if (::stat(encoded.constData(), &st) != 0)
            return 0; // a broken link: nothing behind it
    }
    if (S_ISDIR(st.st_mode))
        attributes |= AttributeDirectory;
    // A trailing slash is passed over: "/a/.b/" yields ".b/", which counts as hidden.
    const qsizetype slash = path.lastIndexOf(u'/', path.endsWith(u'/') ? -2 : -1);
    const QStringView last = QStringView(path).mid(slash + 1);
    // "." and ".." with or without a slash name folders by position, not hidden entries.
    if (last.startsWith(u'.') && last != u"." && last != u".." && last != u"./" && last != u"../")
        attributes |= AttributeHidden;
    return 0;
}

bool PosixDirectoryLister::folderIdentity(const QString &path, FolderIdentity &identity)
{
    struct stat st;
    // stat follows links, so a link to a folder counts as that folder.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    // Device and inode identify the folder itself, so a path through a link gives the same
    // identity as the direct one.
    identity = {quint64(st.st_dev), quint64(st.st_ino)};
    return true;
}

} // namespace Platform
