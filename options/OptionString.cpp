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
    const qint32 bitrate = ItemValue(BitrateList(), o.bitrate, defaults.bitrate);
    const qint32 mode = ItemValue(ModeList(), o.mode, defaults.mode);

    QString s = u" -b "_s + PaddedNumber(bitrate) + u" -m "_s + QChar(char16_t(mode));
    if (o.highQuality == Ticked)
        s += u" -h "_s;
    if (o.lowQuality == Ticked)
        s += u" -f "_s;
    if (o.variableBitrate == Ticked) {
        s += u" -v -V "_s + PaddedNumber(ItemValue(VbrQualityList(), o.vbrQuality, defaults.vbrQuality));
        const qint32 maximum = ItemValue(MaximumBitrateList(), o.maximumBitrate, defaults.maximumBitrate);
        if (maximum > 0)
            s += u" -B "_s + PaddedNumber(maximum);
        if (o.enforceMinimum == Ticked)
            s += u" -F "_s;
    }
    if (o.copyright == Ticked)
        s += u" -c "_s;
    if (o.notOriginal == Ticked)
        s += u" -o "_s;
    if (o.disableFilters == Ticked)
        s += u" -k"_s;

    AppendQuotedTag(s, u" --tt "_s, o.title, extracted.title);
    AppendQuotedTag(s, u" --ta "_s, o.artist, extracted.artist);
    AppendQuotedTag(s, u" --tl "_s, o.album, extracted.album);
    if (IsDigitText(o.year))
        s += u" --ty "_s + o.year;
    else if (IsDigitText(extracted.year))
        s += u" --ty "_s + extracted.year;
    AppendQuotedTag(s, u" --tc "_s, o.comment, extracted.comment);
    if (IsDigitText(o.track))
        s += u" --tn "_s + o.track;
    const qint32 genre = ItemValue(GenreList(), o.genre, defaults.genre);
    if (genre >= 0)
        s += u" --tg "_s + PaddedNumber(genre);
    return s;
}
