// The report-line reader of the progress channel: the line buffer and ParseReportLine, as the channel uses them
// (a cut line is no report; at the end of the stream an unfinished last line is read as a line).
//
// Fields (see FuzzInput.h): the byte stream, the chunk sizes it arrives in (one byte each, used in turn; 0 is an
// empty read), and a line limit (two bytes; the channel's own limit when absent).
// What must hold: the stream fed in those chunks gives the same lines, the same rest and so the same reports as
// fed at once, and as an independent cut of the stream at its line feeds; a line longer than the limit comes
// out cut to the limit, marked, and is no report; nothing the buffer holds is ever longer than the limit; a
// report is exactly two decimal 32-bit integers between blanks, and reads back from its own text.
#include "EncoderReport.h"
#include "FuzzCheck.h"
#include "FuzzInput.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace {

struct Outcome
{
    QList<LineBuffer::Line> lines;
    QByteArray rest;
    bool operator==(const Outcome &) const = default;
};

Outcome FeedInChunks(const QByteArray &stream, const QByteArray &chunks, qsizetype limit)
{
    LineBuffer buffer(limit);
    Outcome outcome;
    qsizetype at = 0;
    for (qsizetype turn = 0; at < stream.size(); ++turn) {
        const qsizetype size =
            chunks.isEmpty() ? stream.size() : qsizetype(static_cast<std::uint8_t>(chunks[turn % chunks.size()]));
        if (size == 0 && turn > 4 * stream.size())
            break; // chunk sizes of nothing but 0
        const qsizetype take = std::min(size, stream.size() - at);
        const QList<LineBuffer::Line> lines = buffer.feed(QByteArrayView(stream).sliced(at, take));
        at += take;
        for (const LineBuffer::Line &line : lines) {
            FUZZ_CHECK(line.text.size() <= limit);
            FUZZ_CHECK(!line.text.contains('\n'));
        }
        outcome.lines += lines;
    }
    if (at < stream.size()) // every chunk was empty: the rest at once
        outcome.lines += buffer.feed(QByteArrayView(stream).sliced(at));
    outcome.rest = buffer.takeRest();
    FUZZ_CHECK(outcome.rest.size() <= limit); // all the buffer ever holds
    FUZZ_CHECK(!buffer.hasRest());
    return outcome;
}

// The stream cut at its line feeds by other means: each line whole, then cut to the limit.
Outcome Expected(const QByteArray &stream, qsizetype limit)
{
    Outcome outcome;
    QList<QByteArray> parts = stream.split('\n');
    const QByteArray last = parts.takeLast(); // after the last line feed
    for (const QByteArray &part : parts)
        outcome.lines.append({part.left(limit), part.size() > limit});
    if (last.size() > limit)
        outcome.lines.append({last.left(limit), true});
    else
        outcome.rest = last;
    return outcome;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// A decimal 32-bit integer with an optional sign, by other means than the parser's.
std::optional<qint32> Integer(const QByteArray &word)
{
    qsizetype i = word.startsWith('-') || word.startsWith('+') ? 1 : 0;
    if (i == word.size())
        return std::nullopt;
    for (qsizetype k = i; k < word.size(); ++k) {
        if (word[k] < '0' || word[k] > '9')
            return std::nullopt;
    }
    while (i + 1 < word.size() && word[i] == '0')
        ++i; // leading zeros
    if (word.size() - i > 10)
        return std::nullopt;
    bool ok = false;
    const qlonglong magnitude = word.sliced(i).toLongLong(&ok);
    FUZZ_CHECK(ok);
    const qlonglong value = word.startsWith('-') ? -magnitude : magnitude;
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(value);
}

std::optional<EncoderReport> ExpectedReport(const QByteArray &line)
{
    QByteArray spaced = line;
    for (char &c : spaced) {
        if (IsBlank(c))
            c = ' ';
    }
    QList<QByteArray> words = spaced.split(' ');
    words.removeAll(QByteArray());
    if (words.size() != 2)
        return std::nullopt;
    const auto progress = Integer(words[0]);
    const auto status = Integer(words[1]);
    if (!progress || !status)
        return std::nullopt;
    return EncoderReport{*progress, *status};
}

// What the channel makes of a line.
std::optional<EncoderReport> ReportOf(const LineBuffer::Line &line)
{
    return line.overlong ? std::nullopt : ParseReportLine(line.text);
}

void CheckReport(const LineBuffer::Line &line)
{
    const std::optional<EncoderReport> report = ReportOf(line);
    if (line.overlong) {
        FUZZ_CHECK(!report);
        return;
    }
    FUZZ_CHECK(report == ExpectedReport(line.text));
    if (report) {
        // as the encoder writes it
        const QByteArray text = QByteArray::number(report->progress) + ' ' + QByteArray::number(report->status);
        FUZZ_CHECK(ParseReportLine(text) == report);
        FUZZ_CHECK(ParseReportLine(" \t" + text + "\r") == report);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const Fuzz::Fields fields(data, size);
    const QByteArray stream = fields.bytes(0);
    const QByteArray chunks = fields.raw(1);
    const QByteArray limitBytes = fields.raw(2);
    const qsizetype limit =
        limitBytes.size() >= 2
            ? 1 + (static_cast<std::uint8_t>(limitBytes[0]) | (static_cast<std::uint8_t>(limitBytes[1]) & 0x1F) << 8)
            : LineBuffer::DefaultMaxLength; // 1 .. 8192

    const Outcome atOnce = FeedInChunks(stream, {}, limit);
    const Outcome inChunks = FeedInChunks(stream, chunks.isEmpty() ? QByteArray(1, '\x01') : chunks, limit);
    FUZZ_CHECK(atOnce == Expected(stream, limit));
    FUZZ_CHECK(inChunks == atOnce);

    for (const LineBuffer::Line &line : atOnce.lines)
        CheckReport(line);
    if (!atOnce.rest.isEmpty())
        CheckReport({atOnce.rest, false});
    // Any text at all, however long, as a line of its own.
    FUZZ_CHECK(ParseReportLine(stream) == ExpectedReport(stream));
    return 0;
}
