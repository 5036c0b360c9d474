/*
 * Turns the encoder and run options into the values kept in Settings and back again. Saving writes
 * list positions, check states and texts as tab-terminated fields under fixed keys, then adds the
 * run options. The two name keys are written only when they differ from the file. Loading reads
 * the raw strings, turns them into one ordered list of option changes and applies that list
 * through ApplyChanges. The changes come in this order: parsed fields, resets for a broken or
 * missing block, addition boxes, output directory, run values. The "Jobs" value is also mapped to
 * a list position and to a number of encoders.
 */
#include "SettingsFormat.h"

#include "Conversions.h"
#include "Processors.h"
#include "Settings.h"

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The leading number of a text, rounded half to even; nothing when it is not a usable int.
std::optional<int> RoundedLeadingNumber(const QString &text)
{
    // Half to even: 2.5 becomes 2 and 1.5 becomes 2. A non-finite value or one beyond ±1e9 gives
    // nothing, so the int cast below stays in range.
    const double value = RoundHalfEven(LeadingNumber(text));
    if (!std::isfinite(value) || std::fabs(value) > 1.0e9)
        return std::nullopt;
    return int(value);
}

} // namespace

QString JoinFields(const QStringList &fields)
{
    QString out;
    // Every field gets its tab, so {"a", "b"} gives "a\tb\t" and an empty list gives an empty
    // string. FieldReader counts a field without its tab as broken.
    for (const QString &field : fields)
        out += field + u'\t';
    return out;
}

QList<SettingValue> FormatSettings(const EncoderOptions &o)
{
    const auto n = [](int value) { return QString::number(value); };
    QString addition;
    // Both ticked gives "1\t0\t"; neither gives an empty value.
    if (o.addToWavContext)
        addition += u"1\t";
    if (o.overwrite)
        addition += u"0\t";
    using namespace SettingKeys;
    return {
        Stored(NormalCboCfg, JoinFields({n(o.bitrate), n(o.vbrQuality), n(o.maximumBitrate), n(o.mode), n(o.genre)})),
        Stored(NormalChkCfg, JoinFields({n(o.highQuality), n(o.lowQuality), n(o.variableBitrate), n(o.enforceMinimum),
                                         n(o.disableFilters), n(o.copyright), n(o.notOriginal)})),
        Stored(AdditionOption, addition),
        // A tab in a text would shift every later field: the texts go in as one line each.
        Stored(NormalTxtCfg, JoinFields({OneLine(o.album), OneLine(o.artist), OneLine(o.comment), OneLine(o.title),
                                         OneLine(o.track), OneLine(o.year)})),
        Stored(OutDir, o.outputDirectory),
    };
}

QList<SettingValue> FormatSavedState(const OptionsState &state)
{
    using namespace SettingKeys;
    const RunOptions &run = state.run;
    return FormatSettings(state.options) +
           QList<SettingValue>{
               Stored(Jobs, run.jobs),         Stored(KeepFolders, run.keepFolders), Stored(AllFormats, run.allFormats),
               Stored(SkipDone, run.skipDone), Stored(FolderCover, run.folderCover),
           };
}

QList<SettingValue> FormatChangedNames(const RunOptions &run, const Settings &settings)
{
    using namespace SettingKeys;
    QList<SettingValue> values;
    // Compares with what the file holds now and adds a key only when it differs; an unchanged file
    // gets no write for these keys.
    if (settings.value(NamePattern) != run.namePattern)
        values.append(Stored(NamePattern, run.namePattern));
    if (settings.value(PortableNames) != run.portableNames)
        values.append(Stored(PortableNames, run.portableNames));
    return values;
}

namespace {

// Reads the fields of one key in turn; a field ends at its tab.
class FieldReader
{
public:
    // Keeps a reference, so the string must outlive the reader.
    explicit FieldReader(const QString &value) : m_value(value) {}
    std::optional<QString> next()
    {
        // Text after the last tab is never returned: "a\tb" yields "a" and then nothing.
        const qsizetype tab = m_value.indexOf(u'\t', m_start);
        if (tab < 0)
            return std::nullopt;
        const QString field = m_value.mid(m_start, tab - m_start);
        m_start = tab + 1;
        return field;
    }

private:
    const QString &m_value;
    qsizetype m_start = 0;
};

} // namespace

StoredOptions ParseStoredOptions(const QString &cboCfg, const QString &chkCfg, const QString &txtCfg)
{
    // Field by field, as loading applies them: what came before a broken field has been applied already.
    StoredOptions result;
    FieldReader lists(cboCfg);
    const QList<ListEntry> *listOf[] = {&BitrateList(), &VbrQualityList(), &MaximumBitrateList(), &ModeList(),
                                        &GenreList()};
    // Each position must be a whole 16-bit number inside its own list. At the first that is not,
    // the changes gathered so far are returned and complete stays false.
    for (int i = 0; i < 5; ++i) {
        const auto field = lists.next();
        const auto index = field ? WholeNumber16(*field) : std::nullopt;
        if (!index || *index < 0 || *index >= listOf[i]->size())
            return result;
        result.values.append(NumberChange(Option(int(Option::Bitrate) + i), *index));
    }

    FieldReader checks(chkCfg);
    for (int i = 0; i < 7; ++i) {
        const auto field = checks.next();
        const auto state = field ? WholeNumber16(*field) : std::nullopt;
        // The check value must lie from Clear to Grayed.
        if (!state || *state < CheckValue::Clear || *state > CheckValue::Grayed)
            return result;
        result.values.append(NumberChange(Option(int(Option::HighQuality) + i), *state));
    }

    FieldReader texts(txtCfg);
    for (int i = 0; i < 6; ++i) {
        const auto field = texts.next();
        // Text fields are checked only for their tab; any content is taken.
        if (!field)
            return result;
        result.values.append(TextChange(Option(int(Option::Album) + i), *field));
    }
    result.complete = true;
    return result;
}

QList<int> AdditionOptionBoxes(const QString &value)
{
    QList<int> boxes;
    qsizetype start = 0;
    // Only parts ending in a tab are read: "1\t0\t" gives 1 and 0, "0\t1" gives only 0, and "2\t"
    // gives nothing.
    for (qsizetype tab = value.indexOf(u'\t'); tab >= 0; tab = value.indexOf(u'\t', start)) {
        const auto index = RoundedLeadingNumber(value.mid(start, tab - start));
        if (index && (*index == 0 || *index == 1))
            boxes.append(*index);
        start = tab + 1;
    }
    return boxes;
}

SavedOptions ReadSavedOptions(const Settings &settings)
{
    using namespace SettingKeys;
    return {
        settings.value(NormalCboCfg),
        settings.value(NormalChkCfg),
        settings.value(NormalTxtCfg),
        settings.value(AdditionOption),
        settings.value(OutDir),
        {settings.value(Jobs), settings.value(KeepFolders), settings.value(AllFormats), settings.value(SkipDone),
         settings.value(FolderCover), settings.value(NamePattern), settings.value(PortableNames)},
    };
}

RuleOutcome LoadOptions(const OptionsState &state, const SavedOptions &saved)
{
    QList<OptionChange> changes;
    // With no list block, the options are reset and the check and text blocks are not read at all.
    if (saved.lists.isEmpty()) {
        changes = ResetChanges();
    } else {
        const StoredOptions stored = ParseStoredOptions(saved.lists, saved.checks, saved.texts);
        changes = stored.values;
        // The reset comes after the parsed changes, so it has the last word on every option it
        // sets.
        if (!stored.complete)
            changes += ResetChanges();
    }

    // Only an empty value clears the two boxes. A non-empty one can only tick boxes; a box it does
    // not name keeps its state.
    if (saved.additions.isEmpty()) {
        changes += NumberChange(Option::Overwrite, CheckValue::Clear);
        changes += NumberChange(Option::AddToWavContext, CheckValue::Clear);
    }
    for (const int box : AdditionOptionBoxes(saved.additions))
        changes += NumberChange(box == 0 ? Option::Overwrite : Option::AddToWavContext, CheckValue::Ticked);

    // A directory over 32767 characters is left out and the state's directory stays.
    if (saved.outputDirectory.size() <= LongestOutputDirectory)
        changes += TextChange(Option::OutputDirectory, saved.outputDirectory);

    // Run values go in as read, with no check here; ApplyChanges and its rules decide what they
    // become.
    changes += NumberChange(Option::Jobs, saved.run.jobs);
    changes += NumberChange(Option::KeepFolders, saved.run.keepFolders);
    changes += NumberChange(Option::AllFormats, saved.run.allFormats);
    changes += NumberChange(Option::SkipDone, saved.run.skipDone);
    changes += NumberChange(Option::FolderCover, saved.run.folderCover);
    changes += TextChange(Option::NamePattern, saved.run.namePattern);
    changes += NumberChange(Option::PortableNames, saved.run.portableNames);
    return ApplyChanges(state, changes);
}

int JobsIndex(int jobs)
{
    // An unknown value falls back to the one-job position.
    for (int i = 0; i < JobsList().size(); ++i) {
        if (JobsList().at(i).value == jobs)
            return i;
    }
    return ListIndex::OneJob;
}

int ResolveJobs(int jobsValue, int usableProcessors)
{
    // Any value of 0 or below means all usable processors, at least one. For example, (0, 8) gives
    // 8, (0, 0) gives 1 and (4, 8) gives 4.
    return jobsValue > 0 ? jobsValue : std::max(usableProcessors, 1);
}

int SimultaneousConversions(int jobsValue)
{
    return ResolveJobs(jobsValue, UsableProcessorCount());
}
