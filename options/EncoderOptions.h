#pragma once

#include "OptionLists.h"
#include "SettingsTable.h"
#include "TagExtraction.h"

#include <QString>

// Check-box values as the options keep them: 0 clear, 1 ticked, 2 grayed. Only 1 counts as ticked; grayed
// comes only from a settings file.
namespace CheckValue {
enum Value : quint8 { Clear = 0, Ticked = 1, Grayed = 2 };
} // namespace CheckValue
using Check = CheckValue::Value;

// A number as a check value: anything but 1 and 2 is clear, as a check box shows it.
constexpr Check ToCheck(int value)
{
    return value == CheckValue::Ticked ? CheckValue::Ticked
                                       : (value == CheckValue::Grayed ? CheckValue::Grayed : CheckValue::Clear);
}

// The encoder options. Lists are kept as positions in their lists (the saved format stores positions, and the
// rules compare them), -1 for a list without a selection, which only the state before loading has. The initial
// values are the defaults, the state after "&Defaults".
struct EncoderOptions
{
    int bitrate = ListIndex::Bitrate32;         // in BitrateList(), " -b "
    int minimumBitrate = ListIndex::Bitrate32;  // in BitrateList(); always equal to bitrate
    Check variableBitrate = CheckValue::Clear;  // " -v -V "
    int vbrQuality = ListIndex::VbrMedium;      // in VbrQualityList()
    int maximumBitrate = ListIndex::Maximum320; // in MaximumBitrateList(), " -B "
    Check enforceMinimum = CheckValue::Clear;   // " -F "
    int mode = ListIndex::JointStereo;          // in ModeList(), " -m "
    Check disableFilters = CheckValue::Clear;   // " -k"
    Check copyright = CheckValue::Clear;        // " -c "
    Check notOriginal = CheckValue::Clear;      // " -o "
    Check highQuality = CheckValue::Ticked;     // " -h "
    Check lowQuality = CheckValue::Clear;       // " -f "
    QString title;                              // " --tt "
    QString artist;                             // " --ta "
    QString album;                              // " --tl "
    QString year;                               // " --ty "
    QString comment;                            // " --tc "
    QString track;                              // " --tn "
    int genre = ListIndex::GenreNone;           // in GenreList(), " --tg "
    bool overwrite = false;                     // "Overwrite files.": existing outputs are replaced unasked
    bool addToWavContext = false;               // "Add to *.wav context": saved and loaded, never shown
    QString outputDirectory;                    // empty: each output beside its input

    // Before the settings are loaded: no list has a selection, no box is ticked, every text is empty.
    static EncoderOptions NothingLoaded();

    bool operator==(const EncoderOptions &) const = default;
};

// What a run does besides encoding: saved by "&Save" with the options, left alone by "&Defaults". Before
// loading, each holds what its absent key reads as.
struct RunOptions
{
    int jobs = SettingKeys::Jobs.fallback;                // "Simultaneous conversions": 1 to 16, 0 for every core
    bool keepFolders = SettingKeys::KeepFolders.fallback; // "Keep sub-folders"
    bool allFormats = SettingKeys::AllFormats.fallback;   // "Also convert FLAC, AIFF, Ogg and Opus"
    bool skipDone = SettingKeys::SkipDone.fallback;       // "Skip files already converted"
    bool folderCover = SettingKeys::FolderCover.fallback; // "Use the folder's cover picture"
    QString namePattern;                                  // "Output names"; empty: each output named after its input
    bool portableNames = SettingKeys::PortableNames.fallback; // "Names that work on every drive"

    bool operator==(const RunOptions &) const = default;
};

// Cutting tag texts out of file names: never saved, every start begins with these values.
struct TagExtraction
{
    bool enabled = false; // "Extract parts of the file name and place in ID tags"
    QString block = QStringLiteral("YAT");
    QString sample = QStringLiteral("01-18-2004-10am--Halbren--Stay Connected To God");
    TagTexts results; // what the last extraction cut out; the fall-backs of the ID3 texts

    bool operator==(const TagExtraction &) const = default;
};

// Which option controls take input. The rules set it as they run, so it follows their history, not only the
// values: ticking "Variable bitrate (-v)" enables the maximum even while "Enforce min. bitrate" is ticked.
struct Enabling
{
    bool variableControls = false; // "Enforce min. bitrate", "VBR quality", "Minimum bitrate"
    bool maximumBitrate = false;

    bool operator==(const Enabling &) const = default;
};

// Everything the Setting page shows.
struct OptionsState
{
    EncoderOptions options = EncoderOptions::NothingLoaded();
    RunOptions run;
    TagExtraction extraction;
    Enabling enabling;

    bool operator==(const OptionsState &) const = default;
};

// One value of the state, named for what it means; the rules, loading and the controls address values by it.
// The first eighteen are in the order loading fills them from the three option blocks.
enum class Option {
    Bitrate,
    VbrQuality,
    MaximumBitrate,
    Mode,
    Genre,
    HighQuality,
    LowQuality,
    VariableBitrate,
    EnforceMinimum,
    DisableFilters,
    Copyright,
    NotOriginal,
    Album,
    Artist,
    Comment,
    Title,
    Track,
    Year,
    MinimumBitrate,
    Overwrite,
    AddToWavContext,
    OutputDirectory,
    Jobs,
    KeepFolders,
    AllFormats,
    SkipDone,
    FolderCover,
    NamePattern,
    PortableNames,
    ExtractTags,
    TagBlock,
    TagSample,
    ExtractedTitle,
    ExtractedArtist,
    ExtractedAlbum,
    ExtractedYear,
    ExtractedComment,
};

// Whether an option holds a text; the others hold a number (list position, check value, switch, jobs).
bool IsTextOption(Option option);
// The value of an option in a state: a number (a switch as 0 or 1), or a text.
int NumberOf(const OptionsState &state, Option option);
QString TextOf(const OptionsState &state, Option option);
