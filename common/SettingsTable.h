#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// Every key the program keeps in its options file, in one table: the file, the section, the key, the value an
// absent key has, and how the stored text is read (parse) and written (format). Defaults live here and
// nowhere else. The run trace (Corvalen.ini) is no setting: it keeps its own file.

// The keys, for the change signal and for code that handles any key alike.
enum class Setting {
    NormalCboCfg,
    NormalChkCfg,
    NormalTxtCfg,
    AdditionOption,
    OutDir,
    IncludeSubDir,
    FeedbackAddress,
    Jobs,
    KeepFolders,
    AllFormats,
    SkipDone,
    FolderCover,
    NamePattern,
    PortableNames,
    WindowLeft,
    WindowTop,
    WindowWidth,
    WindowHeight,
    WindowMaximized,
};

// Where a key lives.
struct SettingRow
{
    Setting id;
    QStringView file; // the application: <file>.ini
    QStringView section;
    QStringView key;
};

// A key with its type: an absent key reads as fallback, a stored text through parse; format gives the text a
// value is stored as.
template<typename T> struct SettingKey
{
    SettingRow row;
    T fallback;
    T (*parse)(const QString &text);
    QString (*format)(const T &value);
};

// The stored text of one key, as the file will hold it.
struct SettingValue
{
    QString key;
    QString value;

    bool operator==(const SettingValue &) const = default;
};

template<typename T> SettingValue Stored(const SettingKey<T> &key, const T &value)
{
    return {key.row.key.toString(), key.format(value)};
}

namespace SettingText {
QString Parse(const QString &text);
QString Format(const QString &text);
} // namespace SettingText

namespace SettingSwitch {
// "1" is on; anything else, "0", " 1", "yes" or an empty text, is off.
bool Parse(const QString &text);
QString Format(const bool &on);
} // namespace SettingSwitch

namespace SettingCheck {
// A check state 0, 1 or 2, the rounded leading number of the text (0 for none); an empty text, or a number that
// is no check state, ticks it.
int Parse(const QString &text);
QString Format(const int &state);
} // namespace SettingCheck

namespace SettingJobs {
inline constexpr int AllCores = 0;
inline constexpr int Most = 16;
// Encoders at once, 1 to 16, or 0 for every core, exactly as written ("2", not " 2" or "02"); anything else is 1.
int Parse(const QString &text);
QString Format(const int &jobs);
} // namespace SettingJobs

namespace SettingNumber {
// A whole number written as plain decimal digits with an optional minus sign; anything else, an empty text
// included, is no number.
std::optional<int> Parse(const QString &text);
QString Format(const std::optional<int> &number);
} // namespace SettingNumber

namespace SettingKeys {

inline constexpr QStringView Options = u"QUENTARIS";
inline constexpr QStringView Section = u"Setting";

// The option blocks: tab-ended fields that the options' saved format reads and writes. Empty when absent.
inline const SettingKey<QString> NormalCboCfg{
    {Setting::NormalCboCfg, Options, Section, u"NormalCboCfg"}, {}, SettingText::Parse, SettingText::Format};
inline const SettingKey<QString> NormalChkCfg{
    {Setting::NormalChkCfg, Options, Section, u"NormalChkCfg"}, {}, SettingText::Parse, SettingText::Format};
inline const SettingKey<QString> NormalTxtCfg{
    {Setting::NormalTxtCfg, Options, Section, u"NormalTxtCfg"}, {}, SettingText::Parse, SettingText::Format};
inline const SettingKey<QString> AdditionOption{
    {Setting::AdditionOption, Options, Section, u"AdditionOption"}, {}, SettingText::Parse, SettingText::Format};
// The output directory; empty: each result beside its input.
inline const SettingKey<QString> OutDir{
    {Setting::OutDir, Options, Section, u"OutDir"}, {}, SettingText::Parse, SettingText::Format};
// "Include SubDirectory", written at every change of the box: ticked when absent.
inline const SettingKey<int> IncludeSubDir{
    {Setting::IncludeSubDir, Options, Section, u"includeSubDir"}, 1, SettingCheck::Parse, SettingCheck::Format};
inline const SettingKey<QString> FeedbackAddress{{Setting::FeedbackAddress, Options, Section, u"FeedbackAddress"},
                                                 QStringLiteral("feedback@corvalen.org"),
                                                 SettingText::Parse,
                                                 SettingText::Format};
// "Simultaneous conversions": one at a time when absent.
inline const SettingKey<int> Jobs{
    {Setting::Jobs, Options, Section, u"Jobs"}, 1, SettingJobs::Parse, SettingJobs::Format};
// "Keep sub-folders", "Also convert FLAC, AIFF, Ogg and Opus", "Skip files already converted": off when absent.
inline const SettingKey<bool> KeepFolders{
    {Setting::KeepFolders, Options, Section, u"KeepFolders"}, false, SettingSwitch::Parse, SettingSwitch::Format};
inline const SettingKey<bool> AllFormats{
    {Setting::AllFormats, Options, Section, u"AllFormats"}, false, SettingSwitch::Parse, SettingSwitch::Format};
inline const SettingKey<bool> SkipDone{
    {Setting::SkipDone, Options, Section, u"SkipDone"}, false, SettingSwitch::Parse, SettingSwitch::Format};
// "Use the folder's cover picture": on when absent.
inline const SettingKey<bool> FolderCover{
    {Setting::FolderCover, Options, Section, u"FolderCover"}, true, SettingSwitch::Parse, SettingSwitch::Format};
// "Output names": a pattern such as {artist}/{album}/{track:02} - {title}; empty: named after the input.
inline const SettingKey<QString> NamePattern{
    {Setting::NamePattern, Options, Section, u"NamePattern"}, {}, SettingText::Parse, SettingText::Format};
// "Names that work on every drive": off when absent (a FAT, exFAT or NTFS output folder needs no setting).
inline const SettingKey<bool> PortableNames{
    {Setting::PortableNames, Options, Section, u"PortableNames"}, false, SettingSwitch::Parse, SettingSwitch::Format};

// Where the window was when it last closed: its place and size (without the frame) in desktop pixels, and whether
// it was maximised; then the place and size are those it goes back to.
inline constexpr QStringView Window = u"Window";
inline const SettingKey<std::optional<int>> WindowLeft{
    {Setting::WindowLeft, Options, Window, u"Left"}, std::nullopt, SettingNumber::Parse, SettingNumber::Format};
inline const SettingKey<std::optional<int>> WindowTop{
    {Setting::WindowTop, Options, Window, u"Top"}, std::nullopt, SettingNumber::Parse, SettingNumber::Format};
inline const SettingKey<std::optional<int>> WindowWidth{
    {Setting::WindowWidth, Options, Window, u"Width"}, std::nullopt, SettingNumber::Parse, SettingNumber::Format};
inline const SettingKey<std::optional<int>> WindowHeight{
    {Setting::WindowHeight, Options, Window, u"Height"}, std::nullopt, SettingNumber::Parse, SettingNumber::Format};
inline const SettingKey<bool> WindowMaximized{
    {Setting::WindowMaximized, Options, Window, u"Maximized"}, false, SettingSwitch::Parse, SettingSwitch::Format};

} // namespace SettingKeys

// Every row of the table, in the order of Setting.
const QList<SettingRow> &SettingsTable();
