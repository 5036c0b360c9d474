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

// Cuts a byte stream into lines, keeping a partial line until the rest of it arrives.
class LineBuffer
{
public:
    // The complete lines in data and before it, without their line feeds.
    QList<QByteArray> feed(QByteArrayView data);
    // What is left after the last line feed (the unfinished last line at end of file).
    QByteArray takeRest();
    bool hasRest() const { return !m_partial.isEmpty(); }

private:
    QByteArray m_partial;
};
