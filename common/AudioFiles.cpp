#include "AudioFiles.h"

namespace AudioFiles {

bool IsMp3(const QString &path)
{
    return path.endsWith(QStringLiteral(".mp3"), Qt::CaseInsensitive);
}

bool IsWav(const QString &path)
{
    return path.endsWith(QStringLiteral(".wav"), Qt::CaseInsensitive);
}

} // namespace AudioFiles
