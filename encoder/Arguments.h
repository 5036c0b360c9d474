#pragma once

#include <optional>
#include <string>
#include <vector>

// Tag texts (UTF-8), from the command line or copied from the input; empty means "not given".
struct TagTexts
{
    std::string title;
    std::string artist;
    std::string albumArtist;
    std::string album;
    std::string year; // a year, or a date that begins with one
    std::string comment;
    std::string track;     // "7" or "7/12"
    std::string disc;      // "1" or "1/2"
    int genre = -1;        // ID3v1 genre number, -1 for none
    std::string genreName; // a genre outside the ID3v1 list, used when genre is -1

    bool any() const;
    // Each field given here, else the one of `copied`: the command line wins field by field.
    TagTexts over(const TagTexts &copied) const;
};

// The libmp3lame settings of one encoding; unset values keep the library's defaults.
struct EncoderSettings
{
    int bitrate = 0;    // -b: constant bitrate, or the minimum with -v; 0 = default
    int maxBitrate = 0; // -B, with -v
    bool vbr = false;   // -v (also implied by -V)
    float vbrQuality = -1.0f;
    bool enforceMinimum = false;     // -F
    char mode = 0;                   // -m m/s/j/f; 0 = the library's choice
    int quality = -1;                // -h 2, -f 7
    bool copyright = false;          // -c
    bool notOriginal = false;        // -o
    bool keepAllFrequencies = false; // -k
};

struct Arguments
{
    bool help = false;
    bool version = false;
    bool genreList = false;
    bool decode = false;
    bool printTags = false;    // --print-tags: tell the tags of each input instead of converting
    bool copyTags = true;      // --no-tag-copy turns it off
    std::string cover;         // --cover: a JPEG or PNG file for the front cover
    std::string coverFallback; // --cover-fallback: the front cover when the input has no picture to write
    int reportDescriptor = -1;
    EncoderSettings encoder;
    TagTexts tags;
    std::string input;
    std::string output;              // derived from the input when not given
    std::vector<std::string> inputs; // with --print-tags: every file named
};

// Finds "--nwh FD" (the last one) before anything else, so that even a bad switch can be reported; -1 when
// absent or invalid.
int findReportDescriptor(const std::vector<std::string> &args);

// Throws Failure(BadSwitch) with a clear text for an unknown switch, a missing or bad value or a missing input.
Arguments parseArguments(const std::vector<std::string> &args);

// "7" or "7/12", as ID3 writes a track number.
bool isTrackNumber(const std::string &text);

// The track number of --tn without leading zeros ("0000000001" is "1", "03/012" is "3/12"); nothing when the
// text is not one.
std::optional<std::string> trackNumber(const std::string &text);

// a.wav -> a.mp3, and a.mp3 -> a.wav when decoding; a name without extension gets one appended.
std::string derivedOutputPath(const std::string &input, bool decode);
