/*
 * Reads and names the values of an OptionsState one Option at a time, so that loading, the rules
 * and the controls can treat all options alike. NothingLoaded gives the encoder options as they
 * stand before the settings arrive. IsTextOption splits the options into texts and numbers, and a
 * caller uses it to choose between NumberOf and TextOf. Each reader answers only its own kind:
 * asked for the other kind, NumberOf gives 0 and TextOf an empty text.
 */
#include "EncoderOptions.h"

EncoderOptions EncoderOptions::NothingLoaded()
{
    EncoderOptions o;
    // The chained assignment gives all six list positions -1, meaning no selection. The check
    // boxes keep their Clear initial values, and the texts stay empty.
    o.bitrate = o.minimumBitrate = o.vbrQuality = o.maximumBitrate = o.mode = o.genre = -1;
    // Needed because High quality is the one check box whose default is Ticked.
    o.highQuality = CheckValue::Clear;
    return o;
}

// The options accepted here are exactly those that TextOf answers with a field. All the others go
// through NumberOf.
bool IsTextOption(Option option)
{
    switch (option) {
    case Option::Album:
    case Option::Artist:
    case Option::Comment:
    case Option::Title:
    case Option::Track:
    case Option::Year:
    case Option::OutputDirectory:
    case Option::NamePattern:
    case Option::TagBlock:
    case Option::TagSample:
    case Option::ExtractedTitle:
    case Option::ExtractedArtist:
    case Option::ExtractedAlbum:
    case Option::ExtractedYear:
    case Option::ExtractedComment:
        return true;
    default:
        return false;
    }
}

int NumberOf(const OptionsState &state, Option option)
{
    const EncoderOptions &o = state.options;
    const RunOptions &run = state.run;
    switch (option) {
    case Option::Bitrate:
        return o.bitrate;
    case Option::VbrQuality:
        return o.vbrQuality;
    case Option::MaximumBitrate:
        return o.maximumBitrate;
    case Option::Mode:
        return o.mode;
    case Option::Genre:
        return o.genre;
    // Check values come back as their stored numbers. A grayed box therefore reads as 2, while the
    // bool switches below read only as 0 or 1.
    case Option::HighQuality:
        return o.highQuality;
    case Option::LowQuality:
        return o.lowQuality;
    case Option::VariableBitrate:
        return o.variableBitrate;
    case Option::EnforceMinimum:
        return o.enforceMinimum;
    case Option::DisableFilters:
        return o.disableFilters;
    case Option::Copyright:
        return o.copyright;
    case Option::NotOriginal:
        return o.notOriginal;
    case Option::MinimumBitrate:
        return o.minimumBitrate;
    case Option::Overwrite:
        // A bool becomes 1 or 0, so a switch looks like a ticked or clear check box to its caller.
        return o.overwrite ? 1 : 0;
    case Option::AddToWavContext:
        return o.addToWavContext ? 1 : 0;
    case Option::Jobs:
        // Returned as stored, so 0 here is the "every core" value, not a missing one.
        return run.jobs;
    case Option::KeepFolders:
        return run.keepFolders ? 1 : 0;
    case Option::AllFormats:
        return run.allFormats ? 1 : 0;
    case Option::SkipDone:
        return run.skipDone ? 1 : 0;
    case Option::FolderCover:
        return run.folderCover ? 1 : 0;
    case Option::PortableNames:
        return run.portableNames ? 1 : 0;
    case Option::ExtractTags:
        return state.extraction.enabled ? 1 : 0;
    default:
        // Text options and any unlisted option land here. A 0 therefore cannot tell a clear box
        // from a wrong question.
        return 0;
    }
}

QString TextOf(const OptionsState &state, Option option)
{
    const EncoderOptions &o = state.options;
    // The texts cut out by the last extraction, kept in the unsaved extraction state.
    const TagTexts &cut = state.extraction.results;
    switch (option) {
    case Option::Album:
        return o.album;
    case Option::Artist:
        return o.artist;
    case Option::Comment:
        return o.comment;
    case Option::Title:
        return o.title;
    case Option::Track:
        return o.track;
    case Option::Year:
        return o.year;
    case Option::OutputDirectory:
        return o.outputDirectory;
    case Option::NamePattern:
        return state.run.namePattern;
    case Option::TagBlock:
        return state.extraction.block;
    case Option::TagSample:
        return state.extraction.sample;
    case Option::ExtractedTitle:
        return cut.title;
    case Option::ExtractedArtist:
        return cut.artist;
    case Option::ExtractedAlbum:
        return cut.album;
    case Option::ExtractedYear:
        return cut.year;
    case Option::ExtractedComment:
        return cut.comment;
    default:
        // A number option asked for as text gives an empty string.
        return {};
    }
}
