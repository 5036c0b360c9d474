#pragma once

#include <QHash>
#include <QString>

// The folder's cover picture, for the encoder to use when a source carries no picture of its own (it decides:
// the window never opens a source). Looked up once per folder of a run.
class FolderCovers
{
public:
    // The picture to pass with --cover-fallback for this input, or empty: an MP3 and a folder without a
    // usable picture get none.
    QString coverFor(const QString &input);

private:
    QHash<QString, QString> m_byFolder;
};

namespace FolderCover {

// Pictures larger than this are no cover.
inline constexpr qint64 MaxSize = 16 * 1024 * 1024;

// The first of cover, folder and front with .jpg or .png (letter case ignored, in that order) that is a
// regular file (links followed) of at most 16 MB whose first bytes are those of a JPEG or PNG picture; empty
// when there is none. A FIFO, a device or a link to one is never opened.
QString PictureOf(const QString &folder);

} // namespace FolderCover
