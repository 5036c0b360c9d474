#include "SettingsFormat.h"

#include "Conversions.h"
#include "OptionRules.h"

#include <algorithm>
#include <cmath>
#include <optional>

using namespace SettingsKeys;
using namespace Qt::StringLiterals;

namespace {

// The leading number of a text, rounded half to even; nothing when it is not a usable int.
std::optional<int> RoundedLeadingNumber(const QString &text)
{
    const double value = RoundHalfEven(LeadingNumber(text));
    if (!std::isfinite(value) || std::fabs(value) > 1.0e9)
        return std::nullopt;
    return int(value);
}

} // namespace

QString JoinFields(const QStringList &fields)
{
    QString out;
    for (const QString &field : fields)
        out += field + u'\t';
    return out;
}

QList<SettingValue> FormatSettings(const EncoderOptions &o)
{
    const auto n = [](int value) { return QString::number(value); };
    QString addition;
    if (o.ChkGenopt1 == CheckValue::Ticked)
        addition += u"1\t";
    if (o.ChkGenopt0 == CheckValue::Ticked)
        addition += u"0\t";
    return {
        {NormalCboCfg,
         JoinFields({n(o.CboOptFixBit), n(o.CboOptVBRq), n(o.CboOptMaxBit), n(o.CboOptMode), n(o.CboOptGenre)})},
        {NormalChkCfg, JoinFields({n(o.ChkOptHigh), n(o.ChkOptFast), n(o.ChkOptVarBit), n(o.ChkOptEnforce),
                                   n(o.ChkOptDisfilter), n(o.ChkOptCprt), n(o.ChkOptNonOrg)})},
        {AdditionOption, addition},
        // A tab in a text would shift every later field: the texts go in as one line each.
        {NormalTxtCfg, JoinFields({OneLine(o.TxtOptID3album), OneLine(o.TxtOptID3artist), OneLine(o.TxtOptID3comment),
                                   OneLine(o.TxtOptID3Title), OneLine(o.TxtOptID3track), OneLine(o.TxtOptID3year)})},
        {OutDir, o.TxtOutDir},
    };
}

namespace {

// Reads the fields of one key in turn; a field ends at its tab.
class FieldReader
{
public:
    explicit FieldReader(const QString &value) : m_value(value) {}
    std::optional<QString> next()
    {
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
    for (int i = 0; i < 5; ++i) {
        const auto field = lists.next();
        const auto index = field ? WholeNumber16(*field) : std::nullopt;
        if (!index || *index < 0 || *index >= listOf[i]->size())
            return result;
        result.values.append({StoredControl(int(StoredControl::CboOptFixBit) + i), *index, {}});
    }

    FieldReader checks(chkCfg);
    for (int i = 0; i < 7; ++i) {
        const auto field = checks.next();
        const auto state = field ? WholeNumber16(*field) : std::nullopt;
        if (!state || *state < CheckValue::Clear || *state > CheckValue::Grayed)
            return result;
        result.values.append({StoredControl(int(StoredControl::ChkOptHigh) + i), *state, {}});
    }

    FieldReader texts(txtCfg);
    for (int i = 0; i < 6; ++i) {
        const auto field = texts.next();
        if (!field)
            return result;
        result.values.append({StoredControl(int(StoredControl::TxtOptID3album) + i), 0, *field});
    }
    result.complete = true;
    return result;
}

QList<int> AdditionOptionBoxes(const QString &value)
{
    QList<int> boxes;
    qsizetype start = 0;
    for (qsizetype tab = value.indexOf(u'\t'); tab >= 0; tab = value.indexOf(u'\t', start)) {
        const auto index = RoundedLeadingNumber(value.mid(start, tab - start));
        if (index && (*index == 0 || *index == 1))
            boxes.append(*index);
        start = tab + 1;
    }
    return boxes;
}

int IncludeSubDirState(const QString &value)
{
    if (value.isEmpty())
        return CheckValue::Ticked;
    const auto state = RoundedLeadingNumber(value);
    if (!state || *state < CheckValue::Clear || *state > CheckValue::Grayed)
        return CheckValue::Ticked;
    return *state;
}

QList<SettingValue> FormatRunSettings(int jobsIndex, int keepFolders)
{
    return {
        {Jobs, QString::number(ItemValue(JobsList(), jobsIndex, ListIndex::OneJob))},
        {KeepFolders, keepFolders == CheckValue::Ticked ? u"1"_s : u"0"_s},
    };
}

QList<SettingValue> FormatLibrarySettings(int allFormats, int skipDone, int folderCover)
{
    const auto text = [](int state) { return state == CheckValue::Ticked ? u"1"_s : u"0"_s; };
    return {{AllFormats, text(allFormats)}, {SkipDone, text(skipDone)}, {FolderCover, text(folderCover)}};
}

int JobsIndex(const QString &value)
{
    for (int i = 0; i < JobsList().size(); ++i) {
        if (QString::number(JobsList().at(i).value) == value)
            return i;
    }
    return ListIndex::OneJob;
}

int KeepFoldersState(const QString &value)
{
    return value == u"1"_s ? CheckValue::Ticked : CheckValue::Clear;
}

int ResolveJobs(int jobsValue, int usableProcessors)
{
    return jobsValue > 0 ? jobsValue : std::max(usableProcessors, 1);
}
