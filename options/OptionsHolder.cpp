/*
 * Keeps the one live OptionsState and sends every mutation through the rule functions: edits,
 * "&Defaults", loading and tag extraction. apply then commits the outcome, so each of these paths
 * produces the same signals an edit would.
 */
#include "OptionsHolder.h"

#include "Settings.h"
#include "SettingsFormat.h"

#include <optional>

OptionsHolder::OptionsHolder(QObject *parent) : QObject(parent) {}

void OptionsHolder::change(const OptionChange &change)
{
    apply(ApplyChange(m_state, change));
}

void OptionsHolder::reset()
{
    apply(ApplyChanges(m_state, ResetChanges()));
}

void OptionsHolder::load(const Settings &settings)
{
    apply(LoadOptions(m_state, ReadSavedOptions(settings)));
}

bool OptionsHolder::save(Settings &settings) const
{
    // The saved state and the changed run names go out in a single write call, and the result is
    // that call's success.
    return settings.write(FormatSavedState(m_state) + FormatChangedNames(m_state.run, settings));
}

namespace {

QList<OptionChange> ResultChanges(const TagTexts &tags)
{
    return {
        TextChange(Option::ExtractedAlbum, tags.album),     TextChange(Option::ExtractedArtist, tags.artist),
        TextChange(Option::ExtractedComment, tags.comment), TextChange(Option::ExtractedTitle, tags.title),
        TextChange(Option::ExtractedYear, tags.year),
    };
}

} // namespace

bool OptionsHolder::extract()
{
    const std::optional<TagTexts> tags = ExtractTags(m_state.extraction.block, m_state.extraction.sample);
    apply(ApplyChanges(m_state, ResultChanges(tags.value_or(TagTexts{})))); // a refusal empties all five
    return tags.has_value();
}

void OptionsHolder::showExtraction(const QString &sample, const TagTexts &tags)
{
    // Sample and results go in one outcome, so no listener hears of the sample before all five
    // results are set.
    apply(ApplyChanges(m_state, QList<OptionChange>{TextChange(Option::TagSample, sample)} + ResultChanges(tags)));
}

void OptionsHolder::apply(const RuleOutcome &outcome)
{
    const Enabling enablingBefore = m_state.enabling;
    m_state = outcome.state;
    // Each value once, in the order it first changed; the state is final before anyone hears of it.
    QList<Option> announced;
    // For example, ran Bitrate, MaximumBitrate, Bitrate, MinimumBitrate emits Bitrate,
    // MaximumBitrate, MinimumBitrate once each.
    for (const Option option : outcome.ran) {
        if (announced.contains(option))
            continue;
        announced.append(option);
        emit changed(option);
    }
    // Enabling is compared as a whole, after all the value signals.
    if (m_state.enabling != enablingBefore)
        emit enablingChanged(m_state.enabling);
}
