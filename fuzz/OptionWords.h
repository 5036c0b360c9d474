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
    QStringList words{QStringLiteral("-b"), QString::number(value(BitrateList(), o.bitrate, defaults.bitrate)),
                      QStringLiteral("-m"), QString(QChar(char16_t(value(ModeList(), o.mode, defaults.mode))))};
    const auto add = [&words](bool on, std::initializer_list<QString> these) {
        if (on)
            words.append(these);
    };
    add(o.highQuality == CheckValue::Ticked, {QStringLiteral("-h")});
    add(o.lowQuality == CheckValue::Ticked, {QStringLiteral("-f")});
    if (o.variableBitrate == CheckValue::Ticked) {
        add(true, {QStringLiteral("-v"), QStringLiteral("-V"),
                   QString::number(value(VbrQualityList(), o.vbrQuality, defaults.vbrQuality))});
        const int maximum = value(MaximumBitrateList(), o.maximumBitrate, defaults.maximumBitrate);
        add(maximum > 0, {QStringLiteral("-B"), QString::number(maximum)});
        add(o.enforceMinimum == CheckValue::Ticked, {QStringLiteral("-F")});
    }
    add(o.copyright == CheckValue::Ticked, {QStringLiteral("-c")});
    add(o.notOriginal == CheckValue::Ticked, {QStringLiteral("-o")});
    add(o.disableFilters == CheckValue::Ticked, {QStringLiteral("-k")});
    // A tag: the typed text, else the extracted one; one argument, without its double quotes.
    const auto tag = [&](const QString &option, const QString &typed, const QString &cut) {
        const QString text = typed.isEmpty() ? cut : typed;
        add(!text.isEmpty(), {option, QString(text).remove(u'"')});
    };
    tag(QStringLiteral("--tt"), o.title, extracted.title);
    tag(QStringLiteral("--ta"), o.artist, extracted.artist);
    tag(QStringLiteral("--tl"), o.album, extracted.album);
    if (AllDigits(o.year))
        add(true, {QStringLiteral("--ty"), o.year});
    else
        add(AllDigits(extracted.year), {QStringLiteral("--ty"), extracted.year});
    tag(QStringLiteral("--tc"), o.comment, extracted.comment);
    add(AllDigits(o.track), {QStringLiteral("--tn"), o.track});
    const int genre = value(GenreList(), o.genre, defaults.genre);
    add(genre >= 0, {QStringLiteral("--tg"), QString::number(genre)});
    return words;
}

} // namespace Fuzz
