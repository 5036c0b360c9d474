// What corvalen-batch prints of file names: ReadableName, the plain and JSON lines, the progress line, the
// middle elision and the shard of a path.
//
// Fields (see FuzzInput.h): the input path and the output path (bytes), the reason (text, UTF-16 allowed), the
// terminal's columns (the first byte; 80 when absent), a shard count (the first byte + 1) and a searched
// folder (bytes).
// What must hold: a readable name holds no control character and is the name itself when that is UTF-8 without
// one; a plain line and a JSON line are each one line of valid UTF-8; the JSON line parses and gives back the
// exact bytes of both paths, the reason (a lone surrogate as U+FFFD) and the outcome; the progress line and an
// elided name stay within their columns; of the shards 0..N-1 exactly one takes the path.
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "ProgressLine.h"
#include "ReportLines.h"
#include "ShardChoice.h"
#include "TerminalText.h"

#include <QByteArrayView>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

bool HoldsControl(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
            return true;
    }
    return false;
}

// Text as UTF-8 gives it back: each lone surrogate as U+FFFD.
QString WithoutLoneSurrogates(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else {
            out += c.isSurrogate() ? QChar(QChar::ReplacementCharacter) : c;
        }
    }
    return out;
}

void CheckLine(const QByteArray &line)
{
    FUZZ_CHECK(line.endsWith('\n') && line.count('\n') == 1);
    FUZZ_CHECK(QByteArrayView(line).isValidUtf8());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace TerminalText;
    const Fuzz::Fields fields(data, size);
    const QByteArray input = fields.bytes(0);
    const QByteArray output = fields.bytes(1);
    const QString reason = fields.text(2);
    const QByteArray columnsField = fields.bytes(3);
    const int columns = columnsField.isEmpty() ? 80 : int(std::uint8_t(columnsField[0]));
    const QByteArray countField = fields.bytes(4);
    const quint32 count = countField.isEmpty() ? 1 : quint32(std::uint8_t(countField[0])) + 1;
    const QByteArray root = fields.bytes(5);

    for (const QByteArray &path : {input, output}) {
        const QString readable = ReadableName(path);
        FUZZ_CHECK(!HoldsControl(readable));
        const QString text = QString::fromUtf8(path);
        if (QByteArrayView(path).isValidUtf8() && !HoldsControl(text))
            FUZZ_CHECK(readable == text);
        const QString elided = ElideMiddle(readable, columns);
        FUZZ_CHECK(ColumnWidth(elided) <= columns);
    }

    const FileOutcome outcome = FileOutcome(std::uint8_t(columns) % 3);
    const FinishedFile file{outcome, input, output, reason, double(columns) / 7};
    CheckLine(ReportLines::PlainLine(file));
    CheckLine(ReportLines::PlannedLine(file));
    const QByteArray json = ReportLines::JsonLine(file, columns % 2 == 0);
    CheckLine(json);
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(json, &error).object();
    FUZZ_CHECK(error.error == QJsonParseError::NoError);
    const auto bytesOf = [&](const QString &name) {
        const QJsonValue raw = object.value(name + QStringLiteral("_bytes"));
        return raw.isUndefined() ? object.value(name).toString().toUtf8()
                                 : QByteArray::fromBase64(raw.toString().toLatin1());
    };
    FUZZ_CHECK(bytesOf(QStringLiteral("input")) == input);
    FUZZ_CHECK(bytesOf(QStringLiteral("output")) == output);
    FUZZ_CHECK(object.value(QStringLiteral("reason")).toString() == WithoutLoneSurrogates(reason));
    const char *names[] = {"converted", "failed", "skipped"};
    FUZZ_CHECK(object.value(QStringLiteral("outcome")).toString() == QLatin1String(names[int(outcome)]));

    ProgressState state;
    state.done = columns;
    state.total = int(count) * 3;
    state.tally = {columns, int(count), 1};
    state.secondsLeft = double(columns) * count;
    state.running = {input, output, root};
    const QString progress = ProgressLine(state, columns);
    FUZZ_CHECK(ColumnWidth(progress) <= std::max(0, columns - 1));
    FUZZ_CHECK(!HoldsControl(progress));

    int shards = 0;
    for (quint32 index = 0; index < count; ++index)
        shards += ShardChoice::Belongs(input, root, Shard{index, count}) ? 1 : 0;
    FUZZ_CHECK(shards == 1);
    return 0;
}
