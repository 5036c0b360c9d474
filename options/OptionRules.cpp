/*
 * Applies the rules of the options to a copy of a state. RuleRun::set brings a requested number or
 * text into the form the option holds, stops when that equals the current value, and otherwise
 * stores it, records the option in the outcome and runs handle. handle may call set again, so a
 * change's consequences run depth-first before the outer change goes on. Equal values end each
 * chain, which keeps mirrored pairs such as the fixed and minimum bitrate from looping.
 * ApplyChange, ApplyChanges and the "&Defaults" list all go through one RuleRun; the OneLine
 * helpers flatten line breaks in texts.
 */
#include "OptionRules.h"

#include "Conversions.h"

#include <algorithm>

namespace {

// The fixed and the minimum bitrate share the bitrate list. A null result tells Holdable that the
// option is a check box, a switch or "Simultaneous conversions" rather than a list.
const QList<ListEntry> *ListOf(Option option)
{
    switch (option) {
    case Option::Bitrate:
    case Option::MinimumBitrate:
        return &BitrateList();
    case Option::VbrQuality:
        return &VbrQualityList();
    case Option::MaximumBitrate:
        return &MaximumBitrateList();
    case Option::Mode:
        return &ModeList();
    case Option::Genre:
        return &GenreList();
    default:
        return nullptr;
    }
}

// A number as the option can hold it: a list takes its own positions (anything else clears its selection), a
// check box its three values, a switch on or off, "Simultaneous conversions" one of its entries.
int Holdable(Option option, int number)
{
    // For example, genre position 200 becomes -1, which Store writes as a cleared selection.
    if (const QList<ListEntry> *list = ListOf(option))
        return number >= 0 && number < list->size() ? number : -1;
    switch (option) {
    case Option::HighQuality:
    case Option::LowQuality:
    case Option::VariableBitrate:
    case Option::EnforceMinimum:
    case Option::DisableFilters:
    case Option::Copyright:
    case Option::NotOriginal:
        return ToCheck(number);
    case Option::Jobs:
        // Here the number is a jobs value, not a list position: 0 and 1 to 16 stay, and anything
        // else, such as 17 or -1, becomes 1.
        return std::any_of(JobsList().cbegin(), JobsList().cend(),
                           [number](const ListEntry &e) { return e.value == number; })
                   ? number
                   : 1;
    default:
        // Switches: only a number equal to CheckValue::Ticked turns one on; any other number turns
        // it off.
        return number == CheckValue::Ticked ? 1 : 0;
    }
}

// The boxes of one line: every text but the output directory, which is a path as typed.
bool IsOneLineText(Option option)
{
    return option != Option::OutputDirectory;
}

void Store(OptionsState &state, Option option, int number)
{
    EncoderOptions &o = state.options;
    RunOptions &run = state.run;
    // Switch numbers reach this point already 0 or 1 from Holdable, so testing for 1 is enough.
    const bool on = number == 1;
    switch (option) {
    case Option::Bitrate:
        o.bitrate = number;
        break;
    case Option::VbrQuality:
        o.vbrQuality = number;
        break;
    case Option::MaximumBitrate:
        o.maximumBitrate = number;
        break;
    case Option::Mode:
        o.mode = number;
        break;
    case Option::Genre:
        o.genre = number;
        break;
    case Option::HighQuality:
        o.highQuality = ToCheck(number);
        break;
    case Option::LowQuality:
        o.lowQuality = ToCheck(number);
        break;
    case Option::VariableBitrate:
        o.variableBitrate = ToCheck(number);
        break;
    case Option::EnforceMinimum:
        o.enforceMinimum = ToCheck(number);
        break;
    case Option::DisableFilters:
        o.disableFilters = ToCheck(number);
        break;
    case Option::Copyright:
        o.copyright = ToCheck(number);
        break;
    case Option::NotOriginal:
        o.notOriginal = ToCheck(number);
        break;
    case Option::MinimumBitrate:
        o.minimumBitrate = number;
        break;
    case Option::Overwrite:
        o.overwrite = on;
        break;
    case Option::AddToWavContext:
        o.addToWavContext = on;
        break;
    case Option::Jobs:
        run.jobs = number;
        break;
    case Option::KeepFolders:
        run.keepFolders = on;
        break;
    case Option::AllFormats:
        run.allFormats = on;
        break;
    case Option::SkipDone:
        run.skipDone = on;
        break;
    case Option::FolderCover:
        run.folderCover = on;
        break;
    case Option::PortableNames:
        run.portableNames = on;
        break;
    case Option::ExtractTags:
        state.extraction.enabled = on;
        break;
    default:
        break;
    }
}

void Store(OptionsState &state, Option option, const QString &text)
{
    EncoderOptions &o = state.options;
    TagTexts &cut = state.extraction.results;
    // An option with no text field, such as a list or a switch, returns before anything is
    // written.
    QString *field = nullptr;
    switch (option) {
    case Option::Album:
        field = &o.album;
        break;
    case Option::Artist:
        field = &o.artist;
        break;
    case Option::Comment:
        field = &o.comment;
        break;
    case Option::Title:
        field = &o.title;
        break;
    case Option::Track:
        field = &o.track;
        break;
    case Option::Year:
        field = &o.year;
        break;
    case Option::OutputDirectory:
        field = &o.outputDirectory;
        break;
    case Option::NamePattern:
        field = &state.run.namePattern;
        break;
    case Option::TagBlock:
        field = &state.extraction.block;
        break;
    case Option::TagSample:
        field = &state.extraction.sample;
        break;
    case Option::ExtractedTitle:
        field = &cut.title;
        break;
    case Option::ExtractedArtist:
        field = &cut.artist;
        break;
    case Option::ExtractedAlbum:
        field = &cut.album;
        break;
    case Option::ExtractedYear:
        field = &cut.year;
        break;
    case Option::ExtractedComment:
        field = &cut.comment;
        break;
    default:
        return;
    }
    *field = text;
}

// One change with everything it sets off, as the controls' change events would run it.
class RuleRun
{
public:
    // The outcome starts as a copy of the given state with an empty ran list; the caller's state
    // is never touched.
    explicit RuleRun(const OptionsState &state) : m_outcome{state, {}} {}

    void set(const OptionChange &change)
    {
        OptionsState &s = m_outcome.state;
        if (IsTextOption(change.option)) {
            const QString text = IsOneLineText(change.option) ? OneLine(change.text) : change.text;
            // The comparison comes after flattening, so replacing "a b" with "a\nb" runs nothing.
            if (text == TextOf(s, change.option))
                return;
            Store(s, change.option, text);
        } else {
            // Compared after Holdable: setting a list to 99 when it holds -1 is no change, because
            // 99 also becomes -1.
            const int number = Holdable(change.option, change.number);
            if (number == NumberOf(s, change.option))
                return;
            Store(s, change.option, number);
        }
        // The option is recorded before its handling runs, so ran lists it ahead of the values its
        // rules change.
        m_outcome.ran.append(change.option);
        handle(change.option);
    }

    RuleOutcome outcome() const { return m_outcome; }

private:
    void set(Option option, int number) { set(NumberChange(option, number)); }

    void handle(Option option)
    {
        OptionsState &s = m_outcome.state;
        const EncoderOptions &o = s.options;
        switch (option) {
        case Option::Bitrate: {
            // The index the rule started with: the nested maximum rule may put the fixed bitrate back to 32 kbs,
            // and the minimum then brings it back to f, so a chosen or saved 320 kbs stays 320 kbs.
            const int f = o.bitrate;
            // For example, fixed 18 (320 kbs) with maximum 10 (96 kbs): 11 < 18 moves the maximum
            // to 18. Its rule then sees 18 >= 17 and drops the fixed bitrate to 3, and setting the
            // minimum to 18 below raises the fixed bitrate back to 18, so all three end at 18.
            if (MaximumBelowFixed(f, o.maximumBitrate))
                set(Option::MaximumBitrate, ListIndex::Maximum320);
            set(Option::MinimumBitrate, f);
            break;
        }
        case Option::MinimumBitrate:
            set(Option::Bitrate, o.minimumBitrate);
            break;
        case Option::MaximumBitrate:
            // With fixed 3 (32 kbs), a maximum of 5 (40 kbs) gives 3 >= 4, which is false, and
            // nothing happens. A maximum of 4 (32 kbs) passes and then goes to 320 kbs. "none" (0)
            // always passes, since f >= -1.
            if (!FixedNotBelowMaximum(o.bitrate, o.maximumBitrate))
                break;
            set(Option::Bitrate, ListIndex::Bitrate32);
            // The maximum is read again because the nested bitrate rule may already have raised
            // it. From "none" with fixed 10, that rule sees 0 + 1 < 3 and sets 18 itself, so this
            // test finds 18 and does nothing.
            if (MaximumTooLow(o.maximumBitrate))
                set(Option::MaximumBitrate, ListIndex::Maximum320);
            break;
        case Option::VariableBitrate:
            // Only Ticked turns these on; a clear or grayed box disables the VBR controls and the
            // maximum together.
            s.enabling.variableControls = s.enabling.maximumBitrate = o.variableBitrate == CheckValue::Ticked;
            break;
        case Option::EnforceMinimum:
            // This handler and the variable-bitrate one both write the maximum's enabling, so
            // whichever of them ran last decides it.
            s.enabling.maximumBitrate = o.enforceMinimum != CheckValue::Ticked;
            break;
        case Option::HighQuality:
            set(Option::LowQuality, o.highQuality == CheckValue::Ticked ? CheckValue::Clear : CheckValue::Ticked);
            break;
        case Option::LowQuality:
            set(Option::HighQuality, o.lowQuality == CheckValue::Ticked ? CheckValue::Clear : CheckValue::Ticked);
            break;
        default:
            break;
        }
    }

    RuleOutcome m_outcome;
};

} // namespace

RuleOutcome ApplyChange(const OptionsState &state, const OptionChange &change)
{
    RuleRun run(state);
    // The outcome holds the new state; the caller decides whether to adopt it.
    run.set(change);
    return run.outcome();
}

RuleOutcome ApplyChanges(const OptionsState &state, const QList<OptionChange> &changes)
{
    RuleRun run(state);
    // Each change sees the state that the earlier changes and their rules left, and ran collects
    // every one of them in order.
    for (const OptionChange &change : changes)
        run.set(change);
    return run.outcome();
}

const QList<OptionChange> &ResetChanges()
{
    static const QList<OptionChange> changes{
        NumberChange(Option::Bitrate, ListIndex::Bitrate32),
        NumberChange(Option::HighQuality, CheckValue::Ticked),
        NumberChange(Option::LowQuality, CheckValue::Clear),
        NumberChange(Option::VariableBitrate, CheckValue::Clear),
        NumberChange(Option::VbrQuality, ListIndex::VbrMedium),
        NumberChange(Option::MaximumBitrate, ListIndex::MaximumNone),
        NumberChange(Option::EnforceMinimum, CheckValue::Clear),
        NumberChange(Option::Mode, ListIndex::JointStereo),
        NumberChange(Option::DisableFilters, CheckValue::Clear),
        NumberChange(Option::Copyright, CheckValue::Clear),
        NumberChange(Option::NotOriginal, CheckValue::Clear),
        NumberChange(Option::Genre, ListIndex::GenreNone),
        TextChange(Option::Album, {}),
        TextChange(Option::Artist, {}),
        TextChange(Option::Comment, {}),
        TextChange(Option::Title, {}),
        TextChange(Option::Track, {}),
        TextChange(Option::Year, {}),
        TextChange(Option::OutputDirectory, {}),
    };
    return changes;
}

bool AcceptsTypedCharacter(Id3Box box, QChar c)
{
    if (box == Id3Box::Digits)
        return c >= u'0' && c <= u'9';
    return c != u'"';
}

QString LimitTrack(const QString &text)
{
    // The value is the leading number of the text, 0 for an empty one.
    return LeadingNumber(text) > HighestTrack ? QString::number(HighestTrack) : text;
}

namespace {

bool BreaksTheLine(QChar c)
{
    switch (c.unicode()) {
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x85:   // next line
    case 0x2028: // line separator
    case 0x2029: // paragraph separator
        return true;
    default:
        return false;
    }
}

} // namespace

QString OneLine(const QString &text, int &position)
{
    // With no break to replace, the text and position come back unchanged.
    if (std::none_of(text.cbegin(), text.cend(), BreaksTheLine))
        return text;
    QString out;
    out.reserve(text.size());
    // The test uses the original position, because position itself shrinks while the loop runs.
    // For "a\r\nb" with position 4, the pair at index 1 gives 3, which is the end of "a b". A
    // position of 2, between CR and LF, also drops to 1.
    const qsizetype oldPosition = position;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Only a CR directly followed by LF merges; "\n\r" gives two blanks.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            if (i < oldPosition)
                --position; // the pair becomes one blank
            continue;       // the line feed that follows gives the blank
        }
        out += BreaksTheLine(text[i]) ? QChar(u' ') : text[i];
    }
    return out;
}

QString OneLine(const QString &text)
{
    // For callers with no caret to follow, such as RuleRun.
    int position = 0;
    return OneLine(text, position);
}
