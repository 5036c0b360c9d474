#pragma once

// The words the encoder must receive for a set of options: what the option string is built from, as a list,
// so that a target can compare it with the string split as the engine splits it.
#include "EncoderOptions.h"
#include "FuzzCheck.h"
#include "TagExtraction.h"

#include <QStringList>

namespace Fuzz {

inline bool AllDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

inline QStringList ExpectedWords(const EncoderOptions &o, const TagTexts &extracted)
{
    const EncoderOptions defaults;
    const auto value = [](const QList<ListEntry> &list, int index, int fallback) {
        return list.at(index >= 0 && index < list.size() ? index : fallback).value;
    };
    QStringList words{
        QStringLiteral("-b"), QString::number(value(BitrateList(), o.CboOptFixBit, defaults.CboOptFixBit)),
        QStringLiteral("-m"), QString(QChar(char16_t(value(ModeList(), o.CboOptMode, defaults.CboOptMode))))};
    const auto add = [&words](bool on, std::initializer_list<QString> these) {
        if (on)
            words.append(these);
    };
    add(o.ChkOptHigh == CheckValue::Ticked, {QStringLiteral("-h")});
    add(o.ChkOptFast == CheckValue::Ticked, {QStringLiteral("-f")});
    if (o.ChkOptVarBit == CheckValue::Ticked) {
        add(true, {QStringLiteral("-v"), QStringLiteral("-V"),
                   QString::number(value(VbrQualityList(), o.CboOptVBRq, defaults.CboOptVBRq))});
        const int maximum = value(MaximumBitrateList(), o.CboOptMaxBit, defaults.CboOptMaxBit);
        add(maximum > 0, {QStringLiteral("-B"), QString::number(maximum)});
        add(o.ChkOptEnforce == CheckValue::Ticked, {QStringLiteral("-F")});
    }
    add(o.ChkOptCprt == CheckValue::Ticked, {QStringLiteral("-c")});
    add(o.ChkOptNonOrg == CheckValue::Ticked, {QStringLiteral("-o")});
    add(o.ChkOptDisfilter == CheckValue::Ticked, {QStringLiteral("-k")});
    // A tag: the typed text, else the extracted one; one argument, without its double quotes.
    const auto tag = [&](const QString &option, const QString &typed, const QString &cut) {
        const QString text = typed.isEmpty() ? cut : typed;
        add(!text.isEmpty(), {option, QString(text).remove(u'"')});
    };
    tag(QStringLiteral("--tt"), o.TxtOptID3Title, extracted.title);
    tag(QStringLiteral("--ta"), o.TxtOptID3artist, extracted.artist);
    tag(QStringLiteral("--tl"), o.TxtOptID3album, extracted.album);
    if (AllDigits(o.TxtOptID3year))
        add(true, {QStringLiteral("--ty"), o.TxtOptID3year});
    else
        add(AllDigits(extracted.year), {QStringLiteral("--ty"), extracted.year});
    tag(QStringLiteral("--tc"), o.TxtOptID3comment, extracted.comment);
    add(AllDigits(o.TxtOptID3track), {QStringLiteral("--tn"), o.TxtOptID3track});
    const int genre = value(GenreList(), o.CboOptGenre, defaults.CboOptGenre);
    add(genre >= 0, {QStringLiteral("--tg"), QString::number(genre)});
    return words;
}

} // namespace Fuzz
