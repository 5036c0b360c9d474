/*
 * Builds the text written for each finished file and at the end of a run. Plain and dry-run lines
 * share lineFor and differ only in their first word. The JSON line is put together by hand, with
 * appendPath and JsonEscaped keeping every string valid UTF-8.
 */
#include "ReportLines.h"

#include "TerminalText.h"

#include <QByteArrayView>

#include <cmath>

using TerminalText::GroupedNumber;
using TerminalText::ReadableName;

namespace ReportLines {

namespace {

QByteArray readable(const QByteArray &path)
{
    return ReadableName(path).toUtf8();
}

// A reason may hold a line break (the encoder's message): shown like a name, it stays on its line.
QByteArray readableReason(const QString &reason)
{
    return ReadableName(reason.toUtf8()).toUtf8();
}

QByteArray lineFor(const QByteArray &word, const FinishedFile &file)
{
    // A converted file shows its output after an arrow and any note in parentheses; the others
    // show only a reason, after a colon.
    QByteArray line = word + "  " + readable(file.input);
    if (file.outcome == FileOutcome::Converted) {
        line += " -> " + readable(file.output);
        if (!file.reason.isEmpty())
            line += " (" + readableReason(file.reason) + ')';
    } else if (!file.reason.isEmpty()) {
        line += ": " + readableReason(file.reason);
    }
    return line + '\n';
}

void appendPath(QByteArray &json, const char *name, const QByteArray &path)
{
    json += '"';
    json += name;
    json += "\":\"";
    // Checked before converting, because fromUtf8 replaces the bytes that are not UTF-8 and the
    // check could no longer see them.
    const bool text = QByteArrayView(path).isValidUtf8();
    // Qt reads each byte that is no UTF-8 as U+FFFD.
    json += JsonEscaped(QString::fromUtf8(path));
    json += '"';
    if (!text) {
        json += ",\"";
        json += name;
        // The _bytes key follows the readable one only for a path that is not UTF-8; a UTF-8 path
        // gets the single key.
        json += "_bytes\":\"" + path.toBase64() + '"';
    }
}

const char *outcomeName(FileOutcome outcome)
{
    switch (outcome) {
    case FileOutcome::Converted:
        return "converted";
    case FileOutcome::Failed:
        return "failed";
    case FileOutcome::Skipped:
        return "skipped";
    }
    // Reached only by a value outside the three enumerators.
    return "failed";
}

QString duration(double seconds)
{
    return QStringLiteral(" in ") + TerminalText::ClockText(seconds);
}

} // namespace

QByteArray PlainLine(const FinishedFile &file)
{
    return lineFor(outcomeName(file.outcome), file);
}

QByteArray PlannedLine(const FinishedFile &file)
{
    switch (file.outcome) {
    case FileOutcome::Converted:
        return lineFor("would convert", file);
    case FileOutcome::Failed:
        return lineFor("would refuse", file);
    case FileOutcome::Skipped:
        return lineFor("would skip", file);
    }
    return {};
}

QByteArray JsonLine(const FinishedFile &file, bool dryRun)
{
    QByteArray json = "{";
    appendPath(json, "input", file.input);
    json += ',';
    appendPath(json, "output", file.output);
    json += ",\"outcome\":\"";
    json += outcomeName(file.outcome);
    json += "\",\"reason\":\"" + JsonEscaped(file.reason) + "\",\"seconds\":";
    // JSON has no NaN or infinity; a time is never negative.
    const double seconds = std::isfinite(file.seconds) && file.seconds > 0 ? file.seconds : 0.0;
    json += QByteArray::number(seconds, 'f', 3);
    if (dryRun)
        json += ",\"dry_run\":true";
    return json + "}\n";
}

QString SummaryLine(const Tally &tally, double seconds)
{
    return TallyText(tally) + duration(seconds);
}

QString CancelledLine(const Tally &tally, qint32 files, double seconds)
{
    return QStringLiteral("Cancelled after ") + GroupedNumber(tally.finished()) + QStringLiteral(" of ") +
           GroupedNumber(files) + QStringLiteral(": ") + SummaryLine(tally, seconds);
}

QString DryRunLine(const Tally &tally)
{
    return QStringLiteral("Dry run: ") + GroupedNumber(tally.converted) + QStringLiteral(" to convert, ") +
           GroupedNumber(tally.failed) + QStringLiteral(" refused, ") + GroupedNumber(tally.skipped) +
           QStringLiteral(" to skip");
}

QByteArray JsonEscaped(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() + 8);
    const qsizetype size = text.size();
    for (qsizetype k = 0; k < size; ++k) {
        char32_t c = text[k].unicode();
        // A valid pair becomes one code point, so U+1F600, stored as two QChars, goes out as four
        // UTF-8 bytes.
        if (QChar::isHighSurrogate(c) && k + 1 < size && text[k + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[k], text[k + 1]);
            ++k;
        } else if (QChar::isSurrogate(c)) {
            c = 0xFFFD;
        }
        switch (c) {
        case u'"':
            out += "\\\"";
            continue;
        case u'\\':
            out += "\\\\";
            continue;
        case u'\n':
            out += "\\n";
            continue;
        case u'\r':
            out += "\\r";
            continue;
        case u'\t':
            out += "\\t";
            continue;
        default:
            break;
        }
        // Controls, and the two separators that end a line in JavaScript, go as \u escapes.
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029) {
            out += "\\u" + QByteArray::number(uint(c), 16).rightJustified(4, '0');
            continue;
        }
        if (c < 0x80)
            out += char(c);
        else
            out += QStringView(QChar::fromUcs4(c)).toUtf8();
    }
    return out;
}

} // namespace ReportLines
