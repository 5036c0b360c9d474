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

Kind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return Kind::File;
    if (S_ISDIR(mode))
        return Kind::Directory;
    return Kind::Other;
}

// What an entry is, links followed; a broken link, a device or a pipe counts as neither file nor folder.
Kind kindOfEntry(int directoryFd, const dirent &entry)
{
    switch (entry.d_type) {
    case DT_REG:
        return Kind::File;
    case DT_DIR:
        return Kind::Directory;
    case DT_LNK:
    case DT_UNKNOWN: {
        struct stat st;
        if (::fstatat(directoryFd, entry.d_name, &st, 0) != 0)
            return Kind::Other;
        return kindOf(st.st_mode);
    }
    default:
        return Kind::Other;
    }
}

bool isDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// A name the file list can hold: it comes back to the same bytes when written out again.
bool decodeName(const std::string &bytes, QString &name)
{
    name = QFile::decodeName(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())));
    return QFile::encodeName(name) == QByteArrayView(bytes.data(), qsizetype(bytes.size()));
}

class DirHandle
{
public:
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

} // namespace

int FileErrorOfErrno(int error, bool folderExpected)
{
    switch (error) {
    case ENOENT:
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
        return DeviceIOError;
    }
}

bool MatchesPattern(const QString &name, const QString &pattern)
{
    if (pattern == u"*.*" || pattern == u"*")
        return true;
    // Greedy match with one backtracking point: the last "*" seen.
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == u'?' || pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

int PosixDirectoryLister::startListing(const QString &directory, const QString &pattern, int attributeMask)
{
    m_names.clear();
    m_next = 0;

    DirHandle dir(::opendir(QFile::encodeName(directory).constData()));
    if (!dir.get()) {
        if (errno == EACCES || errno == EPERM)
            return 0; // a folder that may not be read contributes nothing
        return FileErrorOfErrno(errno, true);
    }
    const bool wantHidden = attributeMask & AttributeHidden;
    const bool wantDirectories = attributeMask & AttributeDirectory;
    const int fd = ::dirfd(dir.get());

    std::vector<std::string> found;
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(dir.get());
        if (!entry)
            break;
        const char *raw = entry->d_name;
        if (isDotOrDotDot(raw) || (raw[0] == '.' && !wantHidden))
            continue;
        const Kind kind = kindOfEntry(fd, *entry);
        if (kind == Kind::File || (kind == Kind::Directory && wantDirectories))
            found.emplace_back(raw);
    }
    if (errno != 0 && errno != EACCES)
        return FileErrorOfErrno(errno, true);

    std::sort(found.begin(), found.end());
    m_names.reserve(qsizetype(found.size()));
    QString name;
    for (const std::string &bytes : found) {
        if (decodeName(bytes, name) && MatchesPattern(name, pattern))
            m_names.append(name);
    }
    return 0;
}

bool PosixDirectoryLister::nextName(QString &name)
{
    if (m_next >= m_names.size())
        return false;
    name = m_names.at(m_next++);
    return true;
}

int PosixDirectoryLister::attributes(const QString &path, int &attributes)
{
    attributes = 0;
    const QByteArray encoded = QFile::encodeName(path);
    struct stat st;
    if (::lstat(encoded.constData(), &st) != 0) {
        if (errno == EACCES || errno == EPERM)
            return 0; // what may not be examined is taken as a plain file
        return FileErrorOfErrno(errno, false);
    }
    if (S_ISLNK(st.st_mode)) {
        attributes |= AttributeLink;
        if (::stat(encoded.constData(), &st) != 0)
            return 0; // a broken link: nothing behind it
    }
    if (S_ISDIR(st.st_mode))
        attributes |= AttributeDirectory;
    const qsizetype slash = path.lastIndexOf(u'/', path.endsWith(u'/') ? -2 : -1);
    const QStringView last = QStringView(path).mid(slash + 1);
    if (last.startsWith(u'.') && last != u"." && last != u".." && last != u"./" && last != u"../")
        attributes |= AttributeHidden;
    return 0;
}

} // namespace Platform
