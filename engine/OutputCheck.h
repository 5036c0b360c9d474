#pragma once

#include <QHashFunctions>
#include <QString>

#include <ctime>
#include <optional>
#include <string_view>
#include <sys/stat.h>

// What an output of a run says about itself, and whether it is a finished conversion of its source as the
// source is now ("Skip files already converted"). mp3enc records in each output the size and modification
// time of the source it read, as the first frame of an ID3v2 tag (a TXXX frame "Corvalen source"; in a WAV,
// the tag of its "id3 " chunk). Files are looked at with stat, and only regular files are opened, without
// blocking, for a few small reads: a FIFO, a device or a file on a stalled disk never holds the window.
namespace OutputCheck {

// A file on the disk, whatever path or link leads to it.
struct FileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity &) const = default;
};

inline size_t qHash(const FileIdentity &identity, size_t seed = 0)
{
    return qHashMulti(seed, identity.device, identity.inode);
}

// A source as stat gives it, and as the record of an output holds it.
struct SourceStamp
{
    qint64 size = 0;
    qint64 seconds = 0;
    qint64 nanoseconds = 0;
    bool operator==(const SourceStamp &) const = default;
};

// The record's text, "<size> <seconds>.<nine digits of nanoseconds>"; nothing for any other text.
std::optional<SourceStamp> ParseRecord(std::string_view text);

// A source file as it is now: a regular file (links followed) with its identity and stamp.
struct SourceFacts
{
    FileIdentity identity;
    SourceStamp stamp;
};
// Nothing when path names no regular file. stat only: the source is never opened.
std::optional<SourceFacts> LookAtSource(const QString &path);
// The identity of whatever path names, links followed; nothing when it names nothing.
std::optional<FileIdentity> IdentityOf(const QString &path);

enum class Kind { Mp3, Wav };

// An output as it is now.
struct OutputFacts
{
    bool found = false; // something is there, links followed: identity tells which file
    FileIdentity identity;
    bool regular = false; // a regular file; nothing below is read otherwise
    qint64 size = 0;
    timespec modified{};
    std::optional<SourceStamp> record; // the source it was made from, as mp3enc recorded it
    bool whole = false;                // its size is what its own headers promise: it was not cut short
};
// Reads the few bytes that tell the record and the wholeness of an MP3 or WAV output; without readContent,
// only what stat tells.
OutputFacts LookAtOutput(const QString &path, Kind kind, bool readContent = true);
// The source of a stat of it: nothing unless it is a regular file.
std::optional<SourceFacts> SourceOf(const struct stat &st);

// Up to date: a whole output whose record equals the source now; an output without a record counts when it
// is whole and newer than its source (what older versions and other programs left). An empty or cut output
// never counts.
bool IsUpToDate(const OutputFacts &output, const SourceFacts &source);

} // namespace OutputCheck
