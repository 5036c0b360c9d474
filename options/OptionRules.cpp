#include "OptionRules.h"

#include "Conversions.h"

#include <algorithm>

bool AcceptsTypedCharacter(Id3Box box, QChar c)
{
    if (box == Id3Box::Digits)
        return c >= u'0' && c <= u'9';
    return c != u'"';
}

QString LimitTrack(const QString &text)
{
    // The value is the leading number of the text, 0 for an empty one.
    return LeadingNumber(text) > HighestTrack ? QString::number(HighestTrack) : text;
}

namespace {

bool BreaksTheLine(QChar c)
{
    switch (c.unicode()) {
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x85:   // next line
    case 0x2028: // line separator
    case 0x2029: // paragraph separator
        return true;
    default:
        return false;
    }
}

} // namespace

QString OneLine(const QString &text, int &position)
{
    if (std::none_of(text.cbegin(), text.cend(), BreaksTheLine))
        return text;
    QString out;
    out.reserve(text.size());
    const qsizetype oldPosition = position;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            if (i < oldPosition)
                --position; // the pair becomes one blank
            continue;       // the line feed that follows gives the blank
        }
        out += BreaksTheLine(text[i]) ? QChar(u' ') : text[i];
    }
    return out;
}

QString OneLine(const QString &text)
{
    int position = 0;
    return OneLine(text, position);
}
