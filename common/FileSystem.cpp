/*
 * Takes paths apart at the last separator and the last dot, working on the text without touching
 * the disk; DirectoryOf is built from StripExtension and BaseNameOf.
 */
#include "FileSystem.h"

namespace FileSystem {

QString BaseNameOf(const QString &path, QChar separator)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0)
        return {};
    const qsizetype sep = path.lastIndexOf(separator);
    // A dot before the last separator belongs to a directory, so "a.b/c" has no base name.
    if (sep > dot)
        return {};
    return path.mid(sep + 1, dot - sep - 1);
}

QString ExtensionOf(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0)
        return {};
    return path.mid(dot + 1);
}

QString StripExtension(const QString &path)
{
    const QString extension = ExtensionOf(path);
    if (extension.isEmpty())
        return path;
    return path.left(path.size() - extension.size() - 1);
}

QString DirectoryOf(const QString &path, QChar separator)
{
    const QString stripped = StripExtension(path);
    // Trace: "/m/song.mp3" strips to "/m/song", its base name is "song", and "/m/" remains.
    return stripped.left(stripped.size() - BaseNameOf(path, separator).size());
}

QString WithTrailingSeparator(const QString &path, QChar separator)
{
    return path.endsWith(separator) ? path : path + separator;
}

} // namespace FileSystem
