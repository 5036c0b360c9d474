#include "OptionString.h"

using namespace Qt::StringLiterals;

namespace {

// A typed text wins; an empty one falls back to the extracted text; both empty give nothing.
void AppendQuotedTag(QString &out, const QString &switchText, const QString &typed, const QString &extracted)
{
    QString text = typed.isEmpty() ? extracted : typed;
    if (text.isEmpty())
        return;
    // The quotes group the text into one argument, so the text itself must not hold one.
    text.remove(u'"');
    out += switchText + u'"' + text + u'"';
}

} // namespace

QString PaddedNumber(qint32 value)
{
    return value >= 0 ? u' ' + QString::number(value) : QString::number(value);
}

bool IsDigitText(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString BuildOptionString(const EncoderOptions &o, const TagTexts &extracted)
{
    using namespace CheckValue;
    // A list without a selection (only before the settings are loaded) counts as its default entry.
    const EncoderOptions defaults;
    const qint32 bitrate = ItemValue(BitrateList(), o.CboOptFixBit, defaults.CboOptFixBit);
    const qint32 mode = ItemValue(ModeList(), o.CboOptMode, defaults.CboOptMode);

    QString s = u" -b "_s + PaddedNumber(bitrate) + u" -m "_s + QChar(char16_t(mode));
    if (o.ChkOptHigh == Ticked)
        s += u" -h "_s;
    if (o.ChkOptFast == Ticked)
        s += u" -f "_s;
    if (o.ChkOptVarBit == Ticked) {
        s += u" -v -V "_s + PaddedNumber(ItemValue(VbrQualityList(), o.CboOptVBRq, defaults.CboOptVBRq));
        const qint32 maximum = ItemValue(MaximumBitrateList(), o.CboOptMaxBit, defaults.CboOptMaxBit);
        if (maximum > 0)
            s += u" -B "_s + PaddedNumber(maximum);
        if (o.ChkOptEnforce == Ticked)
            s += u" -F "_s;
    }
    if (o.ChkOptCprt == Ticked)
        s += u" -c "_s;
    if (o.ChkOptNonOrg == Ticked)
        s += u" -o "_s;
    if (o.ChkOptDisfilter == Ticked)
        s += u" -k"_s;

    AppendQuotedTag(s, u" --tt "_s, o.TxtOptID3Title, extracted.title);
    AppendQuotedTag(s, u" --ta "_s, o.TxtOptID3artist, extracted.artist);
    AppendQuotedTag(s, u" --tl "_s, o.TxtOptID3album, extracted.album);
    if (IsDigitText(o.TxtOptID3year))
        s += u" --ty "_s + o.TxtOptID3year;
    else if (IsDigitText(extracted.year))
        s += u" --ty "_s + extracted.year;
    AppendQuotedTag(s, u" --tc "_s, o.TxtOptID3comment, extracted.comment);
    if (IsDigitText(o.TxtOptID3track))
        s += u" --tn "_s + o.TxtOptID3track;
    const qint32 genre = ItemValue(GenreList(), o.CboOptGenre, defaults.CboOptGenre);
    if (genre >= 0)
        s += u" --tg "_s + PaddedNumber(genre);
    return s;
}
