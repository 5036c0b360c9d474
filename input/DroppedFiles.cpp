#include "DroppedFiles.h"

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
    if (paths.isEmpty())
        return std::nullopt;
    return paths;
}

bool IsDroppedSoundFile(const QString &path)
{
    const QString ending = path.right(4).toLower();
    return ending == u".wav" || ending == u".mp3";
}
