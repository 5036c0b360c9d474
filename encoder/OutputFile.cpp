#include "OutputFile.h"

#include "Failure.h"
#include "Interruption.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <sys/random.h>
#include <unistd.h>

namespace {

std::string folderOf(const std::string &path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string &path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t creationMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

constexpr int kAttempts = 100;
constexpr std::string_view kTemporaryPrefix = ".mp3enc-";
constexpr std::string_view kTemporarySuffix = ".part";
constexpr std::size_t kRandomLetters = 4;

// Names this machine and its process-id space in eight hex digits: a folder on a network share or mounted
// into a container is also written by encoders whose process ids mean nothing here.
const std::string &processSpace()
{
    static const std::string space = [] {
        std::string identity;
        std::ifstream machine("/etc/machine-id");
        std::getline(machine, identity);
        char host[256] = {};
        if (::gethostname(host, sizeof host - 1) == 0)
            identity += host;
        char pids[64] = {};
        if (::readlink("/proc/self/ns/pid", pids, sizeof pids - 1) > 0)
            identity += pids;
        std::uint32_t hash = 2166136261u; // FNV-1a
        for (unsigned char c : identity)
            hash = (hash ^ c) * 16777619u;
        char text[9];
        std::snprintf(text, sizeof text, "%08x", unsigned(hash));
        return std::string(text);
    }();
    return space;
}

bool nameEndsWith(const std::string &path, std::string_view extension)
{
    const std::string name = nameOf(path);
    return name.size() >= extension.size() &&
           std::equal(extension.begin(), extension.end(), name.end() - std::ptrdiff_t(extension.size()),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// The sources that mp3enc reads, or the MP3 that --decode reads: an existing file of that name is no older
// result, and MP3 data over a WAV recording (or WAV data over an MP3) would destroy it.
const char *foreignKind(const std::string &path, OutputFile::Content content)
{
    static constexpr std::array kSources{".wav", ".flac", ".aif", ".aiff", ".aifc", ".ogg", ".oga", ".opus"};
    if (content == OutputFile::Content::Mp3 &&
        std::any_of(kSources.begin(), kSources.end(), [&](const char *e) { return nameEndsWith(path, e); }))
        return "an MP3";
    if (content == OutputFile::Content::Wav && nameEndsWith(path, ".mp3"))
        return "a WAV";
    return nullptr;
}

const char *notAFile(mode_t mode)
{
    if (S_ISFIFO(mode))
        return "is a pipe (FIFO), not a file; give another output name";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "is a device, not a file; give another output name";
    if (S_ISSOCK(mode))
        return "is a socket, not a file; give another output name";
    return "is not a regular file; give another output name";
}

bool isNullDevice(const struct stat &info)
{
    struct stat null = {};
    return S_ISCHR(info.st_mode) && ::stat("/dev/null", &null) == 0 && S_ISCHR(null.st_mode) &&
           info.st_rdev == null.st_rdev;
}

// Only to test the path of file systems without unnamed files (FAT, exFAT, many network shares) here.
bool unnamedFilesRefused()
{
    const char *value = std::getenv("MP3ENC_NAMED_TEMPORARY");
    return value != nullptr && *value != '\0';
}

} // namespace

OutputFile::OutputFile(const std::string &path, const struct stat &input, Content content) : m_path(path)
{
    std::string target = path;
    struct stat existing = {};
    struct stat link = {};
    m_existed = ::lstat(path.c_str(), &link) == 0;
    if (::stat(path.c_str(), &existing) == 0) {
        if (existing.st_dev == input.st_dev && existing.st_ino == input.st_ino)
            throw Failure(Status::OutputIsInput, aboutFile(path, "is the input file itself; choose another output"));
        if (S_ISDIR(existing.st_mode))
            throw Failure(Status::OutputUnwritable, aboutFile(path, "is a folder; give a file name as output"));
        if (isNullDevice(existing)) {
            m_direct = true;
            m_file.reset(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
            if (!m_file)
                fail(errno);
            return;
        }
        if (!S_ISREG(existing.st_mode))
            throw Failure(Status::OutputUnwritable, aboutFile(path, notAFile(existing.st_mode)));
        if (const char *kind = foreignKind(path, content))
            throw Failure(Status::OutputUnwritable,
                          path + " exists and is not " + kind + " file: give another output name");
        if (m_existed && S_ISLNK(link.st_mode)) {
            // replace the file the link points to, and keep the link
            char resolved[PATH_MAX];
            if (::realpath(path.c_str(), resolved) != nullptr)
                target = resolved;
        }
        m_replacing = true;
    }
    openFolder(folderOf(target));
    m_name = nameOf(target);
    if (!m_replacing)
        checkCreatable();
    createTemporary(m_replacing ? &existing : nullptr);
}

OutputFile::~OutputFile()
{
    m_file.reset();
    if (!m_temporary.empty())
        ::unlinkat(m_folder.get(), m_temporary.c_str(), 0);
}

std::string OutputFile::temporaryName()
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char random[kRandomLetters];
    if (::getrandom(random, sizeof random, GRND_NONBLOCK) != ssize_t(sizeof random)) {
        // no entropy yet (early boot): the clock differs enough between two attempts
        auto mix = std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
        for (unsigned char &r : random) {
            mix = mix * 6364136223846793005ULL + 1442695040888963407ULL;
            r = static_cast<unsigned char>(mix >> 56);
        }
    }
    // Hidden, so that a folder listing in the window never offers it as an input. At most 37 bytes.
    std::string name = std::string(kTemporaryPrefix) + processSpace() + "-" + std::to_string(::getpid()) + "-";
    for (unsigned char r : random)
        name += kLetters[r % (sizeof kLetters - 1)];
    return name + std::string(kTemporarySuffix);
}

bool OutputFile::isStaleTemporary(std::string_view name)
{
    // .mp3enc-<space>-<pid>-<letters>.part, and nothing else
    const std::string prefix = std::string(kTemporaryPrefix) + processSpace() + "-";
    if (!name.starts_with(prefix) || !name.ends_with(kTemporarySuffix))
        return false;
    name = name.substr(prefix.size(), name.size() - prefix.size() - kTemporarySuffix.size());
    const auto dash = name.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash > 10 || name[0] == '0')
        return false;
    const std::string_view letters = name.substr(dash + 1);
    if (letters.size() != kRandomLetters || !std::all_of(letters.begin(), letters.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c));
        }))
        return false;
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + dash, pid);
    if (error != std::errc() || end != name.data() + dash || pid <= 0 || pid == ::getpid())
        return false;
    // EPERM: alive, only not ours to signal
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

bool OutputFile::renameWithoutReplacing(int folder, const char *from, const char *to)
{
    if (::renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // The file system cannot refuse in one step (NFS, some FUSE file systems). A new hard link can: it fails
    // where the name exists.
    if (::linkat(folder, from, folder, to, 0) == 0) {
        ::unlinkat(folder, from, 0);
        return true;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK)
        return false;
    // No hard links either: look, then move. Only a file made in the instant between the two is replaced.
    struct stat existing = {};
    if (::fstatat(folder, to, &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::renameat(folder, from, folder, to) == 0;
}

void OutputFile::openFolder(const std::string &folder)
{
    m_folder.reset(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (m_folder)
        return;
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR)
        throw Failure(Status::OutputUnwritable, aboutFile(m_path, "the output folder does not exist"));
    throw Failure(Status::OutputUnwritable,
                  aboutFile(m_path, std::string("cannot reach the output folder: ") + std::strerror(error)));
}

void OutputFile::checkCreatable()
{
    // A name the folder cannot hold (too long, or characters its file system refuses) must fail now, not
    // after the whole file was converted. The name exists only for the moment of the test.
    UniqueFd probe(::openat(m_folder.get(), m_name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600));
    if (probe) {
        probe.reset();
        ::unlinkat(m_folder.get(), m_name.c_str(), 0);
        return;
    }
    const int error = errno;
    if (error == EEXIST && m_existed)
        return; // a dangling link: the rename replaces it
    if (error == EEXIST)
        failAppeared();
    if (error == EACCES || error == EPERM || error == EROFS)
        throw Failure(Status::OutputUnwritable,
                      aboutFile(m_path, std::string("cannot write in the output folder: ") + std::strerror(error)));
    throw Failure(Status::OutputUnwritable,
                  aboutFile(m_path, std::string("cannot create the output: ") + std::strerror(error)));
}

void OutputFile::createTemporary(const struct stat *existing)
{
    // the replaced file's permissions, without set-id bits that the new owner would take over
    const mode_t mode = existing != nullptr ? (existing->st_mode & 0777) : creationMode();
    // An unnamed file first: even a process killed outright leaves nothing behind. It gets a name only when
    // it is complete. Where the file system cannot do that, a hidden named file serves.
    if (!unnamedFilesRefused() && ::access("/proc/self/fd", X_OK) == 0) {
        m_file.reset(::openat(m_folder.get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
        if (m_file) {
            ::fchmod(m_file.get(), mode);
            return;
        }
    }
    sweepStaleTemporaries();
    int error = EEXIST;
    for (int attempt = 0; attempt < kAttempts && error == EEXIST; ++attempt) {
        std::string name = temporaryName();
        m_file.reset(::openat(m_folder.get(), name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600));
        if (m_file) {
            m_temporary = std::move(name);
            ::fchmod(m_file.get(), mode);
            return;
        }
        error = errno;
    }
    throw Failure(Status::OutputUnwritable,
                  aboutFile(m_path, std::string("cannot write in the output folder: ") + std::strerror(error)));
}

void OutputFile::sweepStaleTemporaries() const
{
    // A killed encoder could not remove its named temporary file: the next conversion into the folder does.
    UniqueFd listing(::openat(m_folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listing)
        return;
    const std::unique_ptr<DIR, int (*)(DIR *)> folder(::fdopendir(listing.get()), ::closedir);
    if (!folder)
        return;
    listing.release();
    while (const dirent *entry = ::readdir(folder.get())) {
        struct stat info = {};
        if (isStaleTemporary(entry->d_name) &&
            ::fstatat(::dirfd(folder.get()), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            ::unlinkat(::dirfd(folder.get()), entry->d_name, 0);
    }
}

void OutputFile::nameUnnamedFile()
{
    const std::string source = "/proc/self/fd/" + std::to_string(m_file.get());
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string name = temporaryName();
        if (::linkat(AT_FDCWD, source.c_str(), m_folder.get(), name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            m_temporary = std::move(name);
            return;
        }
        if (errno != EEXIST)
            fail(errno);
    }
    fail(EEXIST);
}

void OutputFile::failAppeared() const
{
    throw Failure(Status::OutputUnwritable,
                  aboutFile(m_path, "another program created this file during the conversion; it is kept and this "
                                    "result is dropped"));
}

void OutputFile::fail(int error) const
{
    if (error == EINTR && Interruption::requested())
        Interruption::throwIfRequested();
    const char *cause = (error == ENOSPC || error == EDQUOT) ? "the disk is full"
                        : error == EFBIG                     ? "the file would grow beyond the size allowed here"
                                                             : nullptr;
    std::string text = std::string("cannot write: ") + (cause != nullptr ? cause : std::strerror(error));
    if (m_replacing)
        text += "; the existing file is kept";
    throw Failure(Status::OutputUnwritable, aboutFile(m_path, text));
}

void OutputFile::write(const unsigned char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(m_file.get(), data, size);
        if (n < 0) {
            if (errno == EINTR && !Interruption::requested())
                continue;
            fail(errno);
        }
        data += n;
        size -= std::size_t(n);
    }
}

void OutputFile::writeAt(off_t offset, const unsigned char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(m_file.get(), data, size, offset);
        if (n < 0) {
            if (errno == EINTR && !Interruption::requested())
                continue;
            fail(errno);
        }
        data += n;
        size -= std::size_t(n);
        offset += n;
    }
}

void OutputFile::commit()
{
    Interruption::throwIfRequested();
    // Replacing a file: the new data must be on disk before the name moves, or a crash could lose both.
    if (m_replacing && ::fdatasync(m_file.get()) != 0)
        fail(errno);
    if (!m_direct && m_temporary.empty())
        nameUnnamedFile();
    if (!m_file.close())
        fail(errno);
    if (m_direct)
        return;
    // What was not there at the start is never replaced: a second encoder of the same output may have made it.
    if (m_existed) {
        if (::renameat(m_folder.get(), m_temporary.c_str(), m_folder.get(), m_name.c_str()) != 0)
            fail(errno);
    } else if (!renameWithoutReplacing(m_folder.get(), m_temporary.c_str(), m_name.c_str())) {
        if (errno == EEXIST)
            failAppeared();
        fail(errno);
    }
    m_temporary.clear();
}
