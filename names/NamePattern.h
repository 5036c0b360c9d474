#pragma once

#include "FileTags.h"

#include <QList>
#include <QString>
#include <QStringView>

// What an output name is made of: the tags a conversion of the input writes, and the input's own name.
struct NameSource
{
    FileTags tags;    // all empty when the input's tags are not known
    QString baseName; // the input's file name without its extension
    QString folder;   // the input's folder below the folder it was found in, "/" between folders; empty when none

    bool operator==(const NameSource &) const = default;
};

// Why a pattern is refused, for the tool tip of the field it is typed in: what is wrong and where (position
// and length in UTF-16 units of the pattern, for selecting it).
struct PatternError
{
    QString reason;
    qsizetype position = 0;
    qsizetype length = 0;

    bool operator==(const PatternError &) const = default;
};

// An "Output names" pattern such as {albumartist}/{year} - {album}/{track:02} - {title}: placeholders in
// braces, other text as it stands, "/" between folders below the output folder. Placeholders: {artist},
// {albumartist} (else the artist), {album}, {title} (else the input's base name), {track}, {disc}, {year},
// {genre}, {basename} (the input's file name without extension), {folder} (its folder below the searched one,
// as "Keep sub-folders" keeps it). Numbers take a width: {track:02}.
class NamePattern
{
public:
    enum class Field {
        Artist,
        AlbumArtist,
        Album,
        Title,
        Track,
        Disc,
        Year,
        Genre,
        BaseName,
        Folder,
    };

    // The empty pattern: outputs are named after their inputs, as always.
    NamePattern() = default;

    // Reads a pattern. A placeholder that is not known, a brace without its partner, a width on a text or one
    // that is no number from 1 to 9, a "." or ".." folder and an empty folder name (a "/" at either end, or two
    // in a row) are refused with the reason.
    static NamePattern parse(const QString &text);

    QString text() const { return m_text; }
    bool isValid() const { return m_error.reason.isEmpty(); }
    // No pattern: the caller names outputs after their inputs, as without this setting.
    bool isEmpty() const { return isValid() && m_components.isEmpty(); }
    const PatternError &error() const { return m_error; }
    // True when a name needs the input's tags, which mp3enc has to read first.
    bool usesTags() const;

    // The output's path below the output folder (or beside its input), "/" between its components, the last one
    // ending in extension (".mp3"). A missing artist or album gives "Unknown Artist", "Unknown Album" (and a
    // missing genre "Unknown Genre"), a missing number nothing. A "/" in a tag makes no folder: it becomes "_".
    // A component that comes out empty (or "." or "..") is the base name instead. So the path is never absolute,
    // never leads out of the output folder, and no component is longer than 255 bytes. With portable, each
    // component follows the portable rule (PortableNames.h). An empty or refused pattern gives the input's
    // base name and extension.
    QString expand(const NameSource &source, QStringView extension, bool portable) const;

private:
    struct Piece
    {
        QString literal; // when it is no placeholder
        bool isField = false;
        Field field = Field::Artist;
        int width = 0; // numbers: at least this many digits, zeros in front
    };
    using Component = QList<Piece>;

    QString m_text;
    QList<Component> m_components;
    PatternError m_error;
};
