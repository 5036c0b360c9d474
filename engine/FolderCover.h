#pragma once

#include <QHash>
#include <QString>

// The folder's cover picture for a source that carries none: "cover", "folder" or "front" with ".jpg" or
// ".png", letter case ignored, looked up once per folder of a run.
class FolderCovers
{
public:
    // The picture to pass with --cover for this input, or empty: an MP3, a source with its own picture and a
    // folder without such a file get none.
    QString coverFor(const QString &input);

private:
    QString lookUp(const QString &folder) const;

    QHash<QString, QString> m_byFolder;
};

namespace FolderCover {
// Whether the source holds a picture that the encoder carries over: FLAC picture blocks, Ogg Vorbis and Opus
// METADATA_BLOCK_PICTURE, an APIC frame in the ID3v2 tag of a WAV or AIFF file.
bool SourceHasPicture(const QString &input);
} // namespace FolderCover
