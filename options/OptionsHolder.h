#pragma once

#include "EncoderOptions.h"
#include "OptionRules.h"

#include <QObject>

class Settings;

// The current options: the one place that holds them. It takes change requests, runs the rules on them and
// announces every value that changed, so that whatever shows a value (the Setting page's controls) follows it,
// and whatever needs one (a run) reads it here. It starts as nothing loaded; start-up loads the saved options.
class OptionsHolder : public QObject
{
    Q_OBJECT

public:
    explicit OptionsHolder(QObject *parent = nullptr);

    const OptionsState &state() const { return m_state; }
    const EncoderOptions &options() const { return m_state.options; }
    const RunOptions &run() const { return m_state.run; }
    const TagExtraction &extraction() const { return m_state.extraction; }
    const Enabling &enabling() const { return m_state.enabling; }
    int number(Option option) const { return NumberOf(m_state, option); }
    QString text(Option option) const { return TextOf(m_state, option); }

    // A change request, as a person's edit of a control makes it: the rules run when the value really changes.
    void change(const OptionChange &change);
    void setNumber(Option option, int number) { change(NumberChange(option, number)); }
    void setText(Option option, const QString &text) { change(TextChange(option, text)); }

    // "&Defaults": every option back to its default; asks nothing and saves nothing.
    void reset();
    // Start-up: the saved options, applied as the person's changes would be.
    void load(const Settings &settings);
    // "&Save": every saved value in one change of the file; false when it could not be written.
    bool save(Settings &settings) const;

    // "Extract Test": cuts the sample by the block into the five results. False when the block or the sample is
    // empty: the extraction refuses, and the results are empty.
    bool extract();
    // What a run cut out of a file name: the sample and the results show it.
    void showExtraction(const QString &sample, const TagTexts &tags);

signals:
    // The value of an option changed (the rules may have changed it more than once on the way).
    void changed(Option option);
    void enablingChanged(const Enabling &enabling);

private:
    void apply(const RuleOutcome &outcome);

    OptionsState m_state;
};
