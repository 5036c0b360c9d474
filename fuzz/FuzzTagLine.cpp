// A line of mp3enc --print-tags, as the tag reader takes it: any bytes.
//
// Field 0 (see FuzzInput.h) is the line. What must hold: a line is taken only when it is a JSON object that
// names its file, and then it is told as read or, with a text "error", as unreadable with that reason.
#include "FileTags.h"
#include "FuzzCheck.h"
#include "FuzzInput.h"

#include <QJsonDocument>
#include <QJsonObject>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const Fuzz::Fields fields(data, size);
    const QByteArray line = fields.bytes(0);
    const std::optional<TagLine> told = ParseTagLine(line);
    const QJsonDocument document = QJsonDocument::fromJson(line);
    FUZZ_CHECK(told.has_value() == (document.isObject() && document.object().value(u"file").isString()));
    if (told) {
        const QJsonValue error = document.object().value(u"error");
        FUZZ_CHECK(told->file == document.object().value(u"file").toString());
        FUZZ_CHECK(told->tags.outcome ==
                   (error.isString() ? InputTags::Outcome::Unreadable : InputTags::Outcome::Read));
        if (error.isString())
            FUZZ_CHECK(told->tags.reason == error.toString());
    }
    return 0;
}
