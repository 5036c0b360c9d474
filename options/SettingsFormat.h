#pragma once

#include "EncoderOptions.h"
#include "OptionRules.h"
#include "SettingsTable.h"

#include <QList>
#include <QString>

class Settings;

// The five values that "&Save" writes for the encoder options, in the order it writes them.
QList<SettingValue> FormatSettings(const EncoderOptions &options);
// Everything "&Save" writes, in its order: the five above, then "Jobs", "KeepFolders", "AllFormats", "SkipDone"
// and "FolderCover".
QList<SettingValue> FormatSavedState(const OptionsState &state);
// "NamePattern" and "PortableNames", each only when the file does not read as the value already: these keys came
// later, and a file of an older version is left byte for byte as it was when they keep their defaults.
QList<SettingValue> FormatChangedNames(const RunOptions &run, const Settings &settings);

// Each field followed by a tab, the last one included.
QString JoinFields(const QStringList &fields);

// The values of "NormalCboCfg", "NormalChkCfg" and "NormalTxtCfg" as changes in loading order, up to the first
// broken one: a field without its tab, a number that is not a whole 16-bit number, a position outside its list
// (no selection included), a check value other than 0, 1 or 2. complete is false when it stopped there;
// loading then applies what came before and resets every option.
struct StoredOptions
{
    QList<OptionChange> values;
    bool complete = false;
};
StoredOptions ParseStoredOptions(const QString &cboCfg, const QString &chkCfg, const QString &txtCfg);

// "AdditionOption": the boxes to tick, 0 "Overwrite files." and 1 "Add to *.wav context". Each part before a
// tab names one by its rounded leading number; a last part without a tab and numbers other than 0 and 1 (no
// such box) are passed over.
QList<int> AdditionOptionBoxes(const QString &value);

// What the options are loaded from.
struct SavedOptions
{
    QString lists;     // "NormalCboCfg"
    QString checks;    // "NormalChkCfg"
    QString texts;     // "NormalTxtCfg"
    QString additions; // "AdditionOption"
    QString outputDirectory;
    RunOptions run;
};
SavedOptions ReadSavedOptions(const Settings &settings);

// The longest output directory a box holds: a longer saved one is no folder, and loading leaves it out rather
// than cut it.
inline constexpr int LongestOutputDirectory = 32767;

// Start-up's loading into a state (the state before loading, at start-up): each value goes in as the person's
// change would, so the rules run as values change (a saved 320/320 stays, saved high and low quality both
// ticked come back as low only); a broken block resets the options and loading goes on.
RuleOutcome LoadOptions(const OptionsState &state, const SavedOptions &saved);

// "Jobs" as a position in JobsList().
int JobsIndex(int jobs);
// The number of encoders for a "Jobs" value: the value itself, or for 0 ("All cores") the processors this
// process may use, at least one.
int ResolveJobs(int jobsValue, int usableProcessors);
// The same with the processors this process may use now.
int SimultaneousConversions(int jobsValue);
