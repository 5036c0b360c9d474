#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>

// One report of the encoder: the percentage of the file done (-1 when it is finished) and the status
// (0 while all is well, anything else when the file failed).
struct EncoderReport
{
    qint32 progress = 0;
    qint32 status = 0;

    // The report that ends the wait for a file.
    bool endsFile() const { return progress == -1 || status != 0; }
    bool operator==(const EncoderReport &) const = default;
};

// A report line "<progress> <status>": two decimal 32-bit signed numbers separated by blanks; blanks or a
// carriage return around them are allowed. Anything else is no report.
std::optional<EncoderReport> ParseReportLine(QByteArrayView line);

// Cuts a byte stream into lines, keeping a partial line until the rest of it arrives. A line longer than
// the limit is cut: its first maxLength bytes come out, marked overlong, as soon as they are there, and
// the rest up to its line feed is dropped. So no sender can grow the buffer beyond the limit.
class LineBuffer
{
public:
    static constexpr qsizetype DefaultMaxLength = 4096;

    struct Line
    {
        QByteArray text;
        bool overlong = false;
        bool operator==(const Line &) const = default;
    };

    explicit LineBuffer(qsizetype maxLength = DefaultMaxLength) : m_maxLength(maxLength) {}

    // The lines that data completes (or cuts), without their line feeds, in order.
    QList<Line> feed(QByteArrayView data);
    // What is left after the last line feed (the unfinished last line at end of file); empty when that
    // line was cut already.
    QByteArray takeRest();
    bool hasRest() const { return !m_partial.isEmpty(); }

private:
    qsizetype m_maxLength;
    QByteArray m_partial;
    bool m_dropping = false; // the rest of a cut line, up to its line feed
};
