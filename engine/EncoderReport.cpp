/*
 * Parses the encoder's report lines, two signed 32-bit integers separated by spaces, tabs or
 * carriage returns, and cuts a byte stream into lines. LineBuffer keeps the unfinished tail
 * between feed calls, caps a line at m_maxLength and skips the rest of an overlong line up to its
 * newline; takeRest hands over the tail when the stream ends.
 */
#include "EncoderReport.h"

#include <limits>

namespace {

bool isBlank(char c)
{
    // Carriage return counts as blank, so a line ending in \r\n parses like one ending in \n.
    return c == ' ' || c == '\t' || c == '\r';
}

std::optional<qint32> parseNumber(QByteArrayView text)
{
    if (text.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    const bool negative = text[0] == '-';
    if (negative || text[0] == '+')
        ++i;
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // One above INT32_MAX is let through so that -2147483648 still parses; checking after each
        // digit keeps value far from qint64 overflow.
        if (value > qint64(std::numeric_limits<qint32>::max()) + 1)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(value);
}

} // namespace

std::optional<EncoderReport> ParseReportLine(QByteArrayView line)
{
    QList<QByteArrayView> words;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        const qsizetype start = i;
        while (i < line.size() && !isBlank(line[i]))
            ++i;
        if (i > start)
            words.append(line.sliced(start, i - start));
    }
    // Anything but exactly two words is rejected, e.g. "50" or "50 0 x".
    if (words.size() != 2)
        return std::nullopt;
    const auto progress = parseNumber(words[0]);
    const auto status = parseNumber(words[1]);
    if (!progress || !status)
        return std::nullopt;
    return EncoderReport{*progress, *status};
}

QList<LineBuffer::Line> LineBuffer::feed(QByteArrayView data)
{
    QList<Line> lines;
    qsizetype start = 0;
    while (start < data.size()) {
        const qsizetype newline = data.indexOf('\n', start);
        const qsizetype end = newline < 0 ? data.size() : newline;
        if (!m_dropping) {
            const qsizetype room = m_maxLength - m_partial.size();
            // E.g. with a limit of 8, 3 bytes held and a 10-byte piece, 5 bytes fill the line, it
            // goes out marked truncated, and the rest up to the newline is skipped.
            if (end - start > room) {
                m_partial.append(data.sliced(start, room));
                lines.append({std::exchange(m_partial, {}), true});
                m_dropping = true;
            } else {
                m_partial.append(data.sliced(start, end - start));
                if (newline >= 0)
                    lines.append({std::exchange(m_partial, {}), false});
            }
        }
        if (newline < 0)
            break;
        // A newline ends the skipping, so the next line starts fresh.
        m_dropping = false;
        start = newline + 1;
    }
    return lines;
}

QByteArray LineBuffer::takeRest()
{
    m_dropping = false;
    return std::exchange(m_partial, {});
}
