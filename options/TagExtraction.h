#pragma once

#include <QString>

#include <optional>

// The five tag texts that the extraction cuts out of a file name (the result boxes TxtTagTitle,
// TxtTagArtist, TxtTagAlbum, TxtTagYear, TxtTagComment).
struct TagTexts
{
    QString title;
    QString artist;
    QString album;
    QString year;
    QString comment;

    bool operator==(const TagTexts &) const = default;
};

// Cuts the sample into fields at "--" and places them by the letters of the param block (its first five
// characters, any case): T title, A artist, L album, Y year (through GetYear), C comment; any other
// character consumes its field. Nothing when the block or the sample is empty: the extraction refuses.
std::optional<TagTexts> ExtractTags(const QString &block, const QString &sample);

// The year of the longest leading part of the text that reads as a date, as digits; empty when no part does.
QString GetYear(QString strDate);
