#pragma once

#include "FileSystem.h"

#include <QString>
#include <QStringList>

// What the file picker hands over: one folder (always ending in a separator) and the bare names picked
// there, in the picker's order. Count 0 when nothing could be taken.
struct FileSelection
{
    QString directory;
    QStringList names;

    qsizetype count() const { return names.size(); }
    bool operator==(const FileSelection &) const = default;
};

// The result text of the one-string multi-select dialog: either one full path, or the folder, a NUL and
// each name followed by a NUL; then two NULs and whatever the buffer held before. The folder is not read
// from the text but from currentDirectory (which that dialog has just moved to the picked folder): the
// first len(currentDirectory) characters are skipped. A text that cannot be split gives the empty selection.
FileSelection ParseMultiSelect(const QString &result, const QString &currentDirectory,
                               QChar separator = FileSystem::NativeSeparator);
