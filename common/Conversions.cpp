/*
 * Reads numbers and dates from user text without the locale's number format. numberLength finds
 * the number at a position in ASCII digits; IsNumeric requires it to fill the text between blanks,
 * and LeadingNumber takes it as a prefix. WholeNumber16 adds half-even rounding and a range check.
 * TextToDate tries three fixed patterns and settles the ambiguous one by the locale's order of day
 * and month.
 */
#include "Conversions.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {

// Length of the number that starts at index i (after blanks have been skipped), or 0 when none does.
qsizetype numberLength(const QString &text, qsizetype i)
{
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
            ++i;
            ++digits;
        }
    }
    // A sign or a lone "." without digits is no number, so "-" and "." give 0, while "5." and ".5"
    // count.
    if (digits == 0)
        return 0;
    // An exponent is taken only when digits follow it: in "2e" or "2e+" the number is "2", so
    // IsNumeric("2e") is false because the "e" is left over.
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        const qsizetype expStart = j;
        while (j < text.size() && text[j].isDigit() && text[j].unicode() < 128)
            ++j;
        if (j > expStart)
            i = j;
    }
    return i - start;
}

qsizetype skipBlanks(const QString &text, qsizetype i)
{
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    return i;
}

} // namespace

bool IsNumeric(const QString &text)
{
    const qsizetype start = skipBlanks(text, 0);
    const qsizetype length = numberLength(text, start);
    if (length == 0)
        return false;
    return skipBlanks(text, start + length) == text.size();
}

double LeadingNumber(const QString &text)
{
    const qsizetype start = skipBlanks(text, 0);
    const qsizetype length = numberLength(text, start);
    if (length == 0)
        return 0.0;
    // Converts exactly the scanned span; for "  12.5kg" start is 2 and length 4, giving 12.5.
    return QStringView(text).mid(start, length).toDouble();
}

double RoundHalfEven(double value)
{
    return std::nearbyint(value); // the default rounding mode is to nearest, ties to even
}

double RoundHalfAwayFromZero(double value)
{
    return std::round(value);
}

std::optional<qint16> WholeNumber16(const QString &text)
{
    if (!IsNumeric(text))
        return std::nullopt;
    bool ok = false;
    // IsNumeric has already accepted the whole text and trimmed drops the blanks; an overflowing
    // value such as "1e999" is refused by ok or by isfinite.
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // Rounding comes before the range check: 32767.4 gives 32767, and -32768.5 rounds to the even
    // -32768 and is kept, while 32767.5 rounds to 32768 and is refused.
    const double rounded = RoundHalfEven(value);
    if (rounded < -32768.0 || rounded > 32767.0)
        return std::nullopt;
    return static_cast<qint16>(rounded);
}

DayMonthOrder UserDayMonthOrder()
{
    const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    const qsizetype day = format.indexOf(u'd');
    const qsizetype month = format.indexOf(u'M');
    // The first "d" and the first "M" of the short format decide; a format that lacks either, or
    // puts the month first, gives MonthFirst.
    return (day >= 0 && month >= 0 && day < month) ? DayMonthOrder::DayFirst : DayMonthOrder::MonthFirst;
}

std::optional<QDate> TextToDate(const QString &text)
{
    return TextToDate(text, UserDayMonthOrder());
}

std::optional<QDate> TextToDate(const QString &text, DayMonthOrder order)
{
    static const QRegularExpression bareYear(QStringLiteral("^\\s*(\\d{4})\\s*$"));
    // The separator is captured and must repeat, so "2024-05/06" matches no pattern.
    static const QRegularExpression yearFirst(QStringLiteral("^\\s*(\\d{4})([-/.])(\\d{1,2})\\2(\\d{1,2})\\s*$"));
    static const QRegularExpression yearLast(QStringLiteral("^\\s*(\\d{1,2})([-/.])(\\d{1,2})\\2(\\d{4})\\s*$"));

    // QDate's own validity refuses days such as 31 April, and the year limit keeps out year 0 from
    // a bare "0000".
    auto valid = [](int y, int m, int d) -> std::optional<QDate> {
        if (y < 1 || y > 9999)
            return std::nullopt;
        const QDate date(y, m, d);
        return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    };

    if (const auto match = bareYear.match(text); match.hasMatch())
        return valid(match.captured(1).toInt(), 1, 1);
    if (const auto match = yearFirst.match(text); match.hasMatch())
        return valid(match.captured(1).toInt(), match.captured(3).toInt(), match.captured(4).toInt());
    // The preferred order is tried first and then the other one; "13/05/2024" with MonthFirst
    // fails as month 13 and then reads as 13 May.
    if (const auto match = yearLast.match(text); match.hasMatch()) {
        const int first = match.captured(1).toInt();
        const int second = match.captured(3).toInt();
        const int year = match.captured(4).toInt();
        if (order == DayMonthOrder::DayFirst) {
            if (auto date = valid(year, second, first))
                return date;
            return valid(year, first, second);
        }
        if (auto date = valid(year, first, second))
            return date;
        return valid(year, second, first);
    }
    return std::nullopt;
}
