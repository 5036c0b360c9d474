#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QMimeData;

// The dropped file list: the local files and folders among the dropped URLs, in their order. None when
// the data holds no local file (text, web links).
std::optional<QStringList> DroppedFileList(const QMimeData &data);
// A dropped file is taken when its name ends in ".wav" or ".mp3", in any letter case; with every format,
// also when it is one of the others the encoder reads.
bool IsDroppedSoundFile(const QString &path, bool allFormats = false);
