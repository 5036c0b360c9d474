#pragma once

#include "EncoderOptions.h"

#include <QChar>
#include <QList>
#include <QString>

// The rules of the options, on plain values: a state and a change give the new state. A value that really
// changes runs its own change handling at once, which may change other values, nested, before it goes on; a
// value set to what it holds already runs nothing. The controls show the state; the person's edits are changes.

// A change of one option: its new number (list position, check value, switch 0 or 1, jobs) or its new text.
struct OptionChange
{
    Option option;
    int number = 0;
    QString text;

    bool operator==(const OptionChange &) const = default;
};

inline OptionChange NumberChange(Option option, int number)
{
    return {option, number, {}};
}
inline OptionChange TextChange(Option option, const QString &text)
{
    return {option, 0, text};
}

struct RuleOutcome
{
    OptionsState state;
    // Every value that changed, in the order its change handling ran (a value may change more than once).
    QList<Option> ran;
};

RuleOutcome ApplyChange(const OptionsState &state, const OptionChange &change);
// The changes one after the other, each running its rules.
RuleOutcome ApplyChanges(const OptionsState &state, const QList<OptionChange> &changes);
// "&Defaults": the changes it makes, in its order; the rules turn the maximum "none" into "320 kbs". The run
// options, the tag extraction, "Overwrite files." and "Add to *.wav context" are left alone.
const QList<OptionChange> &ResetChanges();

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
