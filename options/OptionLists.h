#pragma once

#include <QList>
#include <QString>

// The fixed lists of the Setting page: entries in display order, each with the item value that the
// option string uses. The settings keep list positions, so the order is part of the stored format.
struct ListEntry
{
    QString text;
    qint32 value = 0;
};

// The entry's text as the list shows it: in the user's language where it has words ("joint stereo", "All cores").
QString ListEntryText(const ListEntry &entry);

const QList<ListEntry> &BitrateList();        // CboOptFixBit, Combo1: "8 kbs" 8 .. "320 kbs" 320
const QList<ListEntry> &MaximumBitrateList(); // CboOptMaxBit: "none" 0, then the bitrate list
const QList<ListEntry> &VbrQualityList();     // CboOptVBRq: "0 (highest)" 0 .. "9 (lowest)" 9
const QList<ListEntry> &ModeList();           // CboOptMode: the item value is the mode letter's code
const QList<ListEntry> &GenreList();          // CboOptGenre: "none" -1, then 148 genres by name
// "Simultaneous conversions": "1" 1 .. "16" 16, then "All cores" 0; the item value is what the key "Jobs" holds.
const QList<ListEntry> &JobsList();

// Item value at a list position; the fallback position stands in for one outside the list.
qint32 ItemValue(const QList<ListEntry> &list, int index, int fallbackIndex);

// Positions used by the rules and the defaults.
namespace ListIndex {
inline constexpr int Bitrate32 = 3;   // "32 kbs" in the bitrate list
inline constexpr int MaximumNone = 0; // "none" in the maximum-bitrate list
inline constexpr int Maximum32 = 4;   // "32 kbs" in the maximum-bitrate list
inline constexpr int Maximum320 = 18; // "320 kbs", the last entry of the maximum-bitrate list
inline constexpr int VbrMedium = 5;   // "5 (medium)"
inline constexpr int JointStereo = 2; // "joint stereo"
inline constexpr int GenreNone = 0;   // "none"
inline constexpr int OneJob = 0;      // "1", one conversion at a time
inline constexpr int AllCores = 16;   // "All cores"
} // namespace ListIndex
