/*
 * Classifies paths by their extension alone, in any letter case; IsEncodable and EncodablePatterns
 * read one shared extension table, so the chooser's filter and the test always agree.
 */
#include "AudioFiles.h"

#include <QStringList>

namespace AudioFiles {

bool IsMp3(const QString &path)
{
    return path.endsWith(QStringLiteral(".mp3"), Qt::CaseInsensitive);
}

bool IsWav(const QString &path)
{
    return path.endsWith(QStringLiteral(".wav"), Qt::CaseInsensitive);
}

namespace {

// Each entry keeps its dot, so a name ending in "xwav" does not match, and the patterns come out
// as "*.wav".
const char *const EncodableExtensions[] = {".wav", ".flac", ".aif", ".aiff", ".aifc", ".ogg", ".oga", ".opus"};

} // namespace

bool IsEncodable(const QString &path)
{
    for (const char *extension : EncodableExtensions) {
        if (path.endsWith(QLatin1StringView(extension), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString EncodablePatterns()
{
    QStringList patterns;
    for (const char *extension : EncodableExtensions)
        patterns.append(u'*' + QLatin1StringView(extension));
    return patterns.join(u' ');
}

} // namespace AudioFiles
