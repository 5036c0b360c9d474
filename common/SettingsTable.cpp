/*
 * Gives each kind of setting a parse and format pair, which the SettingKey constants in the header
 * point to, and lists every key's row in one static table. Text passes through unchanged. A switch
 * and a check state fall back to a fixed value on any unexpected text instead of failing. A job
 * count and a plain number accept only the exact digits their own Format writes. SettingsTable
 * returns the rows only, while the typed keys stay in SettingKeys.
 */
#include "SettingsTable.h"

#include "Conversions.h"

#include <cmath>

using namespace Qt::StringLiterals;

QString SettingText::Parse(const QString &text)
{
    return text;
}

QString SettingText::Format(const QString &text)
{
    return text;
}

bool SettingSwitch::Parse(const QString &text)
{
    return text == u"1"_s;
}

QString SettingSwitch::Format(const bool &on)
{
    return on ? u"1"_s : u"0"_s;
}

int SettingCheck::Parse(const QString &text)
{
    constexpr int Ticked = 1;
    if (text.isEmpty())
        return Ticked;
    const double value = RoundHalfEven(LeadingNumber(text));
    // A value outside 0..2, or one that is not finite, falls back to ticked instead of being
    // clamped, so "3" reads as 1, not 2.
    if (!std::isfinite(value) || value < 0 || value > 2)
        return Ticked;
    return int(value);
}

QString SettingCheck::Format(const int &state)
{
    return QString::number(state);
}

int SettingJobs::Parse(const QString &text)
{
    // Each allowed count is compared with its own QString::number text, so only the canonical form
    // matches: "02", " 2" and "17" match nothing and fall through to 1.
    for (int jobs = AllCores; jobs <= Most; ++jobs) {
        if (text == QString::number(jobs))
            return jobs;
    }
    return 1;
}

QString SettingJobs::Format(const int &jobs)
{
    // Out-of-range counts are written as 1, so a formatted value always reads back as itself.
    return QString::number(jobs >= AllCores && jobs <= Most ? jobs : 1);
}

std::optional<int> SettingNumber::Parse(const QString &text)
{
    // Digits only: " 12", "+12", "1e3" and "0x10" are no numbers a window wrote.
    const qsizetype first = text.startsWith(u'-') ? 1 : 0;
    // Nine digits at most keep the value below 2^31 (999,999,999), so toInt cannot overflow. An
    // empty text or a lone "-" has no digits and is refused.
    if (text.size() == first || text.size() > first + 9)
        return std::nullopt;
    for (qsizetype i = first; i < text.size(); ++i) {
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return std::nullopt;
    }
    return text.toInt();
}

QString SettingNumber::Format(const std::optional<int> &number)
{
    // An absent number is written as an empty text, which Parse reads back as absent.
    return number ? QString::number(*number) : QString();
}

const QList<SettingRow> &SettingsTable()
{
    using namespace SettingKeys;
    // The list is built once, on the first call, and later calls return the same list. A key added
    // to Setting must be added here at the same position.
    static const QList<SettingRow> rows{
        NormalCboCfg.row,  NormalChkCfg.row,    NormalTxtCfg.row, AdditionOption.row,  OutDir.row,
        IncludeSubDir.row, FeedbackAddress.row, Jobs.row,         KeepFolders.row,     AllFormats.row,
        SkipDone.row,      FolderCover.row,     NamePattern.row,  PortableNames.row,   WindowLeft.row,
        WindowTop.row,     WindowWidth.row,     WindowHeight.row, WindowMaximized.row,
    };
    return rows;
}
