#include "TagExtraction.h"

#include "Conversions.h"

namespace {

constexpr int BlockLetters = 5;
const QString Separator = QStringLiteral("--");

// Only blanks are taken off the ends of a field; tabs and other characters stay.
QString TrimBlanks(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start] == u' ')
        ++start;
    while (end > start && text[end - 1] == u' ')
        --end;
    return text.mid(start, end - start);
}

} // namespace

std::optional<TagTexts> ExtractTags(const QString &block, const QString &sample)
{
    const qsizetype letters = std::min<qsizetype>(block.size(), BlockLetters);
    if (letters == 0 || sample.isEmpty())
        return std::nullopt;

    TagTexts tags;
    // prev: index just past the separator that closed the previous field (0 before the first field).
    // The search for the closing separator starts at the field's second character, so a field is never empty
    // of its own accord and a separator at the very start of a field belongs to it.
    qsizetype prev = 0;
    for (qsizetype i = 0; i < letters; ++i) {
        const qsizetype match = sample.indexOf(Separator, prev + 1);
        QString field;
        qsizetype next = 0;
        if (match >= 0) {
            field = sample.mid(prev, match - prev);
            next = match + Separator.size();
        } else if (i == letters - 1) {
            field = sample.mid(prev);
        } else {
            break; // no closing separator before the last letter: this field and the later ones stay unplaced
        }
        field = TrimBlanks(field);
        switch (block[i].toLower().unicode()) {
        case u't':
            tags.title = field;
            break;
        case u'a':
            tags.artist = field;
            break;
        case u'l':
            tags.album = field;
            break;
        case u'y':
            tags.year = GetYear(field);
            break;
        case u'c':
            tags.comment = field;
            break;
        default:
            break; // the field is consumed and placed nowhere
        }
        prev = next;
    }
    return tags;
}

QString GetYear(QString strDate)
{
    // Shorten one character at a time until a leading part reads as a date: "01-18-2004-10am" gives 2004.
    // No date is written in more than MaxDateLength characters (white space around it aside), so the
    // conversion is tried only on a part that short. White space at the end of a part never changes the date
    // it reads as, so each part is tried once, without the white space that follows it: a pasted text of
    // thousands of characters, or of thousands of tabs after a word, costs no more than a short one.
    constexpr qsizetype MaxDateLength = 64;
    qsizetype lead = 0;
    while (lead < strDate.size() && strDate[lead].isSpace())
        ++lead;
    for (qsizetype end = std::min(strDate.size(), lead + MaxDateLength); end > lead; --end) {
        if (strDate[end - 1].isSpace())
            continue;
        if (const auto date = TextToDate(strDate.first(end)))
            return QString::number(date->year());
    }
    return {};
}
