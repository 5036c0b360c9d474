#include "FolderCover.h"

#include "AudioFiles.h"
#include "UniqueFd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether path is a picture a cover can be made of: looked at with stat first, opened only when that says it
// is a regular file, and then without blocking.
bool isUsablePicture(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat looked
    {};
    if (::stat(name.constData(), &looked) != 0 || !S_ISREG(looked.st_mode) || looked.st_size > FolderCover::MaxSize)
        return false;
    const UniqueFd fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened
    {};
    if (!fd || ::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_ino != looked.st_ino ||
        opened.st_dev != looked.st_dev || opened.st_size > FolderCover::MaxSize)
        return false;
    unsigned char head[8] = {};
    ssize_t got;
    while ((got = ::read(fd.get(), head, sizeof head)) < 0 && errno == EINTR) {
    }
    static constexpr unsigned char Jpeg[] = {0xFF, 0xD8, 0xFF};
    static constexpr unsigned char Png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return (got >= 3 && std::equal(std::begin(Jpeg), std::end(Jpeg), head)) ||
           (got >= 8 && std::equal(std::begin(Png), std::end(Png), head));
}

} // namespace

namespace FolderCover {

QString PictureOf(const QString &folder)
{
    static const QStringList Names{QStringLiteral("cover.jpg"),  QStringLiteral("cover.png"),
                                   QStringLiteral("folder.jpg"), QStringLiteral("folder.png"),
                                   QStringLiteral("front.jpg"),  QStringLiteral("front.png")};
    // One listing of the folder, however many files it holds; every kind of entry, so that each candidate is
    // judged here and not passed over unseen.
    const QDir directory(folder);
    const QStringList present =
        directory.entryList(Names, QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : Names) {
        for (const QString &entry : present) {
            if (entry.compare(name, Qt::CaseInsensitive) == 0 && isUsablePicture(directory.filePath(entry)))
                return directory.filePath(entry);
        }
    }
    return {};
}

} // namespace FolderCover

QString FolderCovers::coverFor(const QString &input)
{
    if (AudioFiles::IsMp3(input))
        return {};
    const QString folder = QFileInfo(input).absolutePath();
    auto found = m_byFolder.constFind(folder);
    if (found == m_byFolder.cend())
        found = m_byFolder.insert(folder, FolderCover::PictureOf(folder));
    return *found;
}
