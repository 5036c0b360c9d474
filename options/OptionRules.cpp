#include "OptionRules.h"

#include "Conversions.h"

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
