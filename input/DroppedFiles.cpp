/*
 * Turns dropped data into the local paths to add, and decides which dropped files count as sound
 * files, extra formats only when asked.
 */
#include "DroppedFiles.h"

#include "AudioFiles.h"

#include <QMimeData>
#include <QUrl>

std::optional<QStringList> DroppedFileList(const QMimeData &data)
{
    if (!data.hasUrls())
        return std::nullopt;
    QStringList paths;
    for (const QUrl &url : data.urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    // Data with URLs but none local, such as web links only, gives no list.
    if (paths.isEmpty())
        return std::nullopt;
    return paths;
}

bool IsDroppedSoundFile(const QString &path, bool allFormats)
{
    return AudioFiles::IsWav(path) || AudioFiles::IsMp3(path) || (allFormats && AudioFiles::IsEncodable(path));
}
