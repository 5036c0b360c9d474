/*
 * Turns one line of the encoder's tag listing into a TagLine. The line must parse as a JSON object
 * with a text "file", or nothing is returned. A text "error" makes the input Unreadable with that
 * reason. Otherwise the input is Read, and each known key whose value is text fills its FileTags
 * field.
 */
#include "FileTags.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

std::optional<TagLine> ParseTagLine(QByteArrayView line)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue file = object.value("file"_L1);
    if (!file.isString())
        return std::nullopt;

    TagLine parsed;
    parsed.file = file.toString();
    const QJsonValue reason = object.value("error"_L1);
    // An "error" key wins over any tags on the same line, so the tags of an Unreadable input stay
    // empty.
    if (reason.isString()) {
        parsed.tags.outcome = InputTags::Outcome::Unreadable;
        parsed.tags.reason = reason.toString();
        return parsed;
    }
    parsed.tags.outcome = InputTags::Outcome::Read;
    FileTags &tags = parsed.tags.tags;
    // Each key is paired with the field it fills, so one loop reads them all. A key that is
    // absent, or not text, leaves its field empty.
    const std::pair<QLatin1StringView, QString *> fields[] = {
        {"title"_L1, &tags.title}, {"artist"_L1, &tags.artist}, {"albumartist"_L1, &tags.albumArtist},
        {"album"_L1, &tags.album}, {"track"_L1, &tags.track},   {"disc"_L1, &tags.disc},
        {"year"_L1, &tags.year},   {"genre"_L1, &tags.genre},   {"comment"_L1, &tags.comment}};
    for (const auto &[key, field] : fields) {
        const QJsonValue value = object.value(key);
        if (value.isString())
            *field = value.toString();
    }
    return parsed;
}
