#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// The tags a conversion of one input would write, as mp3enc --print-tags tells them; a text is empty when the
// input has no such tag.
struct FileTags
{
    QString title = {};
    QString artist = {};
    QString albumArtist = {};
    QString album = {};
    QString track = {}; // "3" or "3/12"
    QString disc = {};  // "1" or "1/2"
    QString year = {};  // a year, or a date that begins with one
    QString genre = {};
    QString comment = {};

    bool operator==(const FileTags &) const = default;
};

// What became of reading one input's tags.
struct InputTags
{
    enum class Outcome {
        Read,       // tags holds what a conversion would write (maybe nothing)
        Unreadable, // mp3enc could not read the input; reason says why
        NotRead,    // mp3enc gave no answer for it (it died, hung, was not started, or said something else)
    };

    Outcome outcome = Outcome::NotRead;
    FileTags tags;
    QString reason;

    bool operator==(const InputTags &) const = default;
};

// One line of mp3enc --print-tags: a JSON object with the input's name as "file", its tags by their keys, or
// "error" for an input it could not read.
struct TagLine
{
    QString file;
    InputTags tags; // Read or Unreadable
};

// The line without its line feed; nothing when it is no such object (no JSON object, or no text "file").
// Keys that are not known are passed over, and so is a known one whose value is no text.
std::optional<TagLine> ParseTagLine(QByteArrayView line);
