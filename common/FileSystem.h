#pragma once

#include <QChar>
#include <QString>

// Path operations that work on the characters of a path text. They look only for the separator and ".";
// the separator is a parameter so that the same rules serve "/" here and "\" in paths from elsewhere.
namespace FileSystem {

inline constexpr QChar NativeSeparator = u'/';

// Text strictly between the last separator and the last "." (from the start when there is no separator);
// empty when the path is empty, holds no ".", or its last "." lies in a directory name.
QString BaseNameOf(const QString &path, QChar separator = NativeSeparator);
// Text after the last "."; empty when there is none. The dot may lie in a directory name.
QString ExtensionOf(const QString &path);
// The path without its last "." and what follows it; unchanged when ExtensionOf is empty.
QString StripExtension(const QString &path);
// StripExtension(path) without the base name, so a trailing separator stays.
QString DirectoryOf(const QString &path, QChar separator = NativeSeparator);
// The text with a separator appended unless it already ends in one.
QString WithTrailingSeparator(const QString &path, QChar separator = NativeSeparator);

} // namespace FileSystem
