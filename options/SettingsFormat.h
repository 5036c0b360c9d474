#pragma once

#include "EncoderOptions.h"
#include "SettingsSchema.h"

#include <QList>
#include <QString>

struct SettingValue
{
    QString key;
    QString value;

    bool operator==(const SettingValue &) const = default;
};

// The five values that "&Save" writes, in the order it writes them.
QList<SettingValue> FormatSettings(const EncoderOptions &options);

// Each field followed by a tab, the last one included.
QString JoinFields(const QStringList &fields);

// The controls that the three option keys fill, in the order loading fills them.
enum class StoredControl {
    CboOptFixBit,
    CboOptVBRq,
    CboOptMaxBit,
    CboOptMode,
    CboOptGenre,
    ChkOptHigh,
    ChkOptFast,
    ChkOptVarBit,
    ChkOptEnforce,
    ChkOptDisfilter,
    ChkOptCprt,
    ChkOptNonOrg,
    TxtOptID3album,
    TxtOptID3artist,
    TxtOptID3comment,
    TxtOptID3Title,
    TxtOptID3track,
    TxtOptID3year,
};

struct StoredValue
{
    StoredControl control;
    int number = 0; // list position or check value
    QString text;   // ID3 text

    bool operator==(const StoredValue &) const = default;
};

// The values of "NormalCboCfg", "NormalChkCfg" and "NormalTxtCfg" in loading order, up to the first broken
// one: a field without its tab, a number that is not a whole 16-bit number, a position outside its list
// (no selection included), a check value other than 0, 1 or 2. complete is false when it stopped there;
// loading then applies what came before and resets every option.
struct StoredOptions
{
    QList<StoredValue> values;
    bool complete = false;
};
StoredOptions ParseStoredOptions(const QString &cboCfg, const QString &chkCfg, const QString &txtCfg);

// "AdditionOption": the ChkGenopt boxes to tick. Each part before a tab names one by its rounded leading
// number; a last part without a tab and numbers other than 0 and 1 (no such box) are passed over.
QList<int> AdditionOptionBoxes(const QString &value);

// "includeSubDir": the state of the Files page's box; empty, or a value that is no check value, ticks it.
int IncludeSubDirState(const QString &value);

// "Jobs" and "KeepFolders", which "&Save" writes after the five keys above.
QList<SettingValue> FormatRunSettings(int jobsIndex, int keepFolders);
// "AllFormats", "SkipDone" and "FolderCover", which "&Save" writes after those: "1" for ticked, "0" otherwise.
QList<SettingValue> FormatLibrarySettings(int allFormats, int skipDone, int folderCover);

// "Jobs": the position in JobsList() of "1".."16", or of "All cores" for "0". Anything else, absent or
// written otherwise (" 2", "02", "17"), is "1": the run as it always was.
int JobsIndex(const QString &value);

// "KeepFolders": ticked for "1"; anything else, absent included, is clear.
int KeepFoldersState(const QString &value);
// "AllFormats", "SkipDone": as "KeepFolders".
inline int SwitchState(const QString &value)
{
    return KeepFoldersState(value);
}

// The number of encoders for a "Jobs" item value: the value itself, or for 0 ("All cores") the processors
// this process may use, at least one.
int ResolveJobs(int jobsValue, int usableProcessors);
