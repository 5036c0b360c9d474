#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Texts for a terminal or a log: file names made safe to print, their width in terminal columns, and the
// numbers and times of the progress and summary lines.
namespace TerminalText {

// A path as bytes, for a person to read: UTF-8 where it is, and every byte that is no UTF-8 or belongs to a
// control character (a line break, an escape sequence) as \xNN, so that a name can neither break a line nor
// steer the terminal.
QString ReadableName(const QByteArray &path);

// The file name: what follows the last "/".
QByteArray FileNameOf(const QByteArray &path);

// Columns a terminal gives the text: 2 for East Asian wide and full-width characters and most emoji, 0 for
// combining marks and format characters, 1 otherwise. Where unsure it says 2, so that a line never wraps.
int ColumnWidth(QStringView text);

// The text cut to columns by leaving out its middle ("Long na...e.flac"), a character and its combining
// marks kept together; unchanged when it fits.
QString ElideMiddle(const QString &text, int columns);

// A count with commas between groups of three digits, as the C locale's convention has it: 1,198.
QString GroupedNumber(qint64 value);

// A duration rounded to the second: "0:07", "12:31", "1:02:03".
QString ClockText(double seconds);

} // namespace TerminalText
