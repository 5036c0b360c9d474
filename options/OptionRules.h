#pragma once

#include <QChar>
#include <QString>

// The decisions of the Setting page's rules, on plain values. The page runs them as its controls change.
// Bitrate positions: f in the bitrate list, m in the maximum-bitrate list, whose entry m stands for the
// same rate as the bitrate list's entry m - 1 (m = 0 is "none").

// Bitrate rule, step 1: the fixed bitrate went above the maximum, so the maximum goes to "320 kbs".
inline bool MaximumBelowFixed(int f, int m)
{
    return m + 1 < f;
}

// Maximum-bitrate rule: a maximum that is not above the fixed bitrate (or "none") puts the fixed bitrate
// back to "32 kbs".
inline bool FixedNotBelowMaximum(int f, int m)
{
    return f >= m - 1;
}

// ...and after that a maximum of "32 kbs" or less (or "none") goes to "320 kbs".
inline bool MaximumTooLow(int m)
{
    return m <= 4;
}

// The ID3 boxes: what a person may type into them.
enum class Id3Box { Text, Digits };

inline constexpr int TitleLimit = 30;   // TxtOptID3Title, TxtOptID3artist, TxtOptID3album
inline constexpr int CommentLimit = 28; // TxtOptID3comment
inline constexpr int YearLimit = 4;     // TxtOptID3year
inline constexpr int TrackLimit = 3;    // TxtOptID3track
inline constexpr int HighestTrack = 255;

// A typed printable character: text boxes refuse the double quote, the year and track boxes take digits only.
bool AcceptsTypedCharacter(Id3Box box, QChar c);

// The track box's text when it loses the focus: a value above 255 becomes "255"; anything else stays.
QString LimitTrack(const QString &text);

// The ID3 and extraction boxes hold one line: the saved block separates its texts with tabs, and a tag is a
// line. Every tab, line break (CR LF counting as one), vertical tab, form feed and Unicode line or paragraph
// separator becomes one blank; everything else stays as it is.
QString OneLine(const QString &text);
// The same, and moves position (a place in text) to the same place in the result.
QString OneLine(const QString &text, int &position);
