/*
 * parse reads a pattern once from left to right and splits it at "/" into components, each a list
 * of pieces that are literal text or a placeholder with an optional width. The first fault clears
 * the components and keeps a PatternError with its position and length. expand turns the
 * components into a relative path: each placeholder becomes a tag value or its fallback, and
 * {folder} may spread over several path components. Each component then passes through the file
 * system's rules, falling back to the base name or "_". An empty or refused pattern holds no
 * components, so expand gives the base name and extension.
 */
#include "NamePattern.h"

#include "PortableNames.h"

#include <QStringList>

using namespace Qt::StringLiterals;
using namespace OutputNames;

namespace {

using Field = NamePattern::Field;

// A placeholder as it is written between braces, the field it fills, and whether it takes
// ":width".
struct Placeholder
{
    QLatin1StringView name;
    Field field;
    bool takesWidth;
};

// parse searches this table, and the list in its error message follows the same order.
constexpr Placeholder Placeholders[] = {
    {"artist"_L1, Field::Artist, false},     {"albumartist"_L1, Field::AlbumArtist, false},
    {"album"_L1, Field::Album, false},       {"title"_L1, Field::Title, false},
    {"track"_L1, Field::Track, true},        {"disc"_L1, Field::Disc, true},
    {"year"_L1, Field::Year, true},          {"genre"_L1, Field::Genre, false},
    {"basename"_L1, Field::BaseName, false}, {"folder"_L1, Field::Folder, false},
};

// parse also refuses more than four digits before converting, so toInt only ever sees up to 9999.
constexpr int MaxWidth = 9;

// Gives "{artist}, {albumartist}, …" for the message about an unknown placeholder.
QString placeholderList()
{
    QStringList names;
    for (const Placeholder &placeholder : Placeholders)
        names.append(u'{' + placeholder.name + u'}');
    return names.join(", "_L1);
}

// The character a person counts to at index: the first is 1, a surrogate pair is one.
qsizetype characterNumber(const QString &text, qsizetype index)
{
    // A low surrogate right after a high one adds nothing. In "a", a surrogate pair, "b", index 3
    // (the "b") counts 'a' to 2, the high surrogate to 3, and skips the low one: character 3.
    qsizetype number = 1;
    for (qsizetype i = 0; i < index; ++i) {
        if (!(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate()))
            ++number;
    }
    return number;
}

// Empty is no number, so an empty tag comes back from numberText unpadded, and "{track:}" is
// refused.
bool isDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// A number of a tag as a name shows it: the digits before a "/" ("3/12" is 3) without zeros in front, then
// padded to the width. What is no number stays as it was written.
QString numberText(const QString &tag, int width, bool leadingDigitsOnly)
{
    // "03/12" with width 2 gives "03", then "3", then "03". An empty tag gives "", and "A1" is
    // returned as it stands, trimmed.
    QStringView part = QStringView(tag).trimmed();
    if (const qsizetype slash = part.indexOf(u'/'); slash >= 0)
        part = part.first(slash).trimmed();
    if (leadingDigitsOnly) {
        // a date: 2004-05-01 is the year 2004
        qsizetype digits = 0;
        while (digits < part.size() && part.at(digits) >= u'0' && part.at(digits) <= u'9')
            ++digits;
        if (digits > 0)
            part = part.first(digits);
    }
    if (!isDigits(part))
        return part.toString();
    // One zero is kept, so "000" becomes "0" and width 2 makes it "00".
    while (part.size() > 1 && part.front() == u'0')
        part = part.sliced(1);
    QString number = part.toString();
    if (number.size() < width)
        number.prepend(QString(width - number.size(), u'0'));
    return number;
}

QString tagOr(const QString &tag, const QString &fallback)
{
    // A tag of blanks only counts as missing; any other tag is returned untrimmed.
    return tag.trimmed().isEmpty() ? fallback : tag;
}

// A name that names nothing: one that would make no component, or step in place or out.
bool namesNothing(const QString &name)
{
    // expand calls this on what FileSystemName made of a name, so a name that cleaning or cutting
    // empties counts too.
    return name.trimmed().isEmpty() || name == "."_L1 || name == ".."_L1;
}

} // namespace

NamePattern NamePattern::parse(const QString &text)
{
    NamePattern pattern;
    pattern.m_text = text;
    // Empty text gives no components and no error, so isEmpty() holds and expand names the output
    // after its input.
    if (text.isEmpty())
        return pattern;

    // Every fault ends the parse here. Clearing the components means a refused pattern holds none.
    const auto refuse = [&pattern](qsizetype position, qsizetype length, const QString &reason) {
        pattern.m_components.clear();
        pattern.m_error = {reason, position, length};
        return pattern;
    };
    // "at character 7", counted as a person counts
    const auto where = [&text](qsizetype index) -> QString {
        return "at character "_L1 + QString::number(characterNumber(text, index));
    };

    Component component;
    QString literal;
    qsizetype componentStart = 0;
    // Index text.size() reads as "/", so the last component is closed and checked by the same
    // branch as the others.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const QChar c = i < text.size() ? text.at(i) : u'/';
        if (c == u'/') {
            // Nothing since the start or the last "/": "/a" is refused at 0, "a/" at its last "/",
            // and "a//b" as refuse(1, 2).
            if (i == componentStart) {
                if (i == 0)
                    return refuse(0, 1, uR"(The pattern starts with "/": names are made below the output folder.)"_s);
                if (i == text.size())
                    return refuse(i - 1, 1,
                                  uR"(The pattern ends with "/": the part after the last "/" names the file.)"_s);
                return refuse(i - 1, 2,
                              uR"("//" )"_s + where(i - 1) + uR"(: a folder needs a name between the two "/".)"_s);
            }
            // Only a component that is exactly "." or ".." is refused; "{album}.." or "..x" carry
            // other text and pass to expand.
            if (component.isEmpty() && (literal == "."_L1 || literal == ".."_L1)) {
                return refuse(componentStart, literal.size(),
                              literal == ".."_L1
                                  ? uR"(".." )"_s + where(componentStart) + " would lead out of the output folder."_L1
                                  : uR"("." )"_s + where(componentStart) + " names no folder."_L1);
            }
            if (!literal.isEmpty())
                component.append(Piece{literal});
            pattern.m_components.append(component);
            component.clear();
            literal.clear();
            componentStart = i + 1;
        } else if (c == u'{') {
            // The scan stops at "}", "{" or "/", so a placeholder never spans a folder boundary.
            // "{al/bum}" is refused as an unclosed "{" of length 3.
            qsizetype close = i + 1;
            while (close < text.size() && text.at(close) != u'}' && text.at(close) != u'{' && text.at(close) != u'/')
                ++close;
            if (close == text.size() || text.at(close) != u'}')
                return refuse(i, close - i, uR"(The "{" )"_s + where(i) + uR"( has no "}" to close it.)"_s);
            const QString inside = text.sliced(i + 1, close - i - 1);
            const QString written = text.sliced(i, close - i + 1);
            // The name is the text before the first ":"; the rest is the width.
            const qsizetype colon = inside.indexOf(u':');
            const QString name = colon < 0 ? inside : inside.first(colon);
            const Placeholder *found = nullptr;
            const Placeholder *likely = nullptr;
            // An exact match wins. A match that differs only in case is kept for a hint: "{Album}"
            // gets "did you mean {album}?".
            for (const Placeholder &placeholder : Placeholders) {
                if (name == placeholder.name)
                    found = &placeholder;
                else if (name.compare(placeholder.name, Qt::CaseInsensitive) == 0)
                    likely = &placeholder;
            }
            if (found == nullptr) {
                const QString what = u'"' + written + "\" "_L1 + where(i) + " is no placeholder"_L1;
                if (likely != nullptr)
                    return refuse(i, written.size(), what + "; did you mean {"_L1 + likely->name + "}?"_L1);
                return refuse(i, written.size(), what + ". The placeholders: "_L1 + placeholderList() + u'.');
            }
            Piece piece;
            piece.isField = true;
            piece.field = found->field;
            if (colon >= 0) {
                const QStringView width = QStringView(inside).sliced(colon + 1);
                if (!found->takesWidth)
                    return refuse(i, written.size(),
                                  u'"' + written + "\" "_L1 + where(i) +
                                      ": only {track}, {disc} and {year} take a width."_L1);
                // "{track:02}" gives 2; "{track:0}", "{year:10}" and "{disc:x}" give values
                // outside 1 to 9 and are refused.
                const int value = isDigits(width) && width.size() <= 4 ? width.toInt() : 0;
                if (value < 1 || value > MaxWidth)
                    return refuse(i, written.size(),
                                  u'"' + written + "\" "_L1 + where(i) +
                                      ": the width is a number from 1 to 9, as in {track:02}."_L1);
                piece.width = value;
            }
            // Pending literal text goes in before the placeholder, so the pieces keep the order
            // they were written in.
            if (!literal.isEmpty())
                component.append(Piece{literal});
            literal.clear();
            component.append(piece);
            // The loop's ++i then continues after the "}".
            i = close;
        } else if (c == u'}') {
            // Any "}" inside a placeholder was skipped by i = close, so this one closes nothing.
            return refuse(i, 1, uR"(The "}" )"_s + where(i) + uR"( closes no "{".)"_s);
        } else {
            literal += c;
        }
    }
    return pattern;
}

bool NamePattern::usesTags() const
{
    for (const Component &component : m_components) {
        for (const Piece &piece : component) {
            // BaseName and Folder come from the input's name and path, not from its tags.
            if (piece.isField && piece.field != Field::BaseName && piece.field != Field::Folder)
                return true;
        }
    }
    return false;
}

QString NamePattern::expand(const NameSource &source, QStringView extension, bool portable) const
{
    const FileTags &tags = source.tags;
    // A component as the file system takes it; one that names nothing is the base name, else "_".
    const auto finish = [&](const QString &text, bool isFile) {
        // The stem is checked as a folder name before the extension is added. A literal component
        // " " names nothing, so it becomes the base name, or "_" when that names nothing too. Only
        // the file is cut as a File, so its extension survives.
        QString stem = text;
        if (namesNothing(FileSystemName(stem, NameKind::Folder, portable)))
            stem = source.baseName;
        if (namesNothing(FileSystemName(stem, NameKind::Folder, portable)))
            stem = u"_"_s;
        if (isFile)
            return FileSystemName(stem + extension.toString(), NameKind::File, portable);
        return FileSystemName(stem, NameKind::Folder, portable);
    };
    const auto value = [&](const Piece &piece) -> QString {
        // A missing album artist falls back to the artist, then to "Unknown Artist". Numbers have
        // no fallback: an empty tag gives "".
        switch (piece.field) {
        case Field::Artist:
            return tagOr(tags.artist, u"Unknown Artist"_s);
        case Field::AlbumArtist:
            return tagOr(tags.albumArtist, tagOr(tags.artist, u"Unknown Artist"_s));
        case Field::Album:
            return tagOr(tags.album, u"Unknown Album"_s);
        case Field::Title:
            return tagOr(tags.title, source.baseName);
        case Field::Genre:
            return tagOr(tags.genre, u"Unknown Genre"_s);
        case Field::Track:
            return numberText(tags.track, piece.width, false);
        case Field::Disc:
            return numberText(tags.disc, piece.width, false);
        case Field::Year:
            return numberText(tags.year, piece.width, true);
        case Field::BaseName:
        case Field::Folder:
            break;
        }
        // Only BaseName reaches this return, because the loop below expands Folder pieces itself.
        return source.baseName;
    };

    if (!isValid() || m_components.isEmpty())
        return finish(source.baseName, true);

    QStringList folders;
    // Empty, "." and ".." parts of the source folder are dropped, so {folder} never steps in place
    // or out.
    for (const QString &folder : source.folder.split(u'/', Qt::SkipEmptyParts)) {
        if (folder != "."_L1 && folder != ".."_L1)
            folders.append(folder);
    }

    QStringList path;
    for (qsizetype k = 0; k < m_components.size(); ++k) {
        const Component &component = m_components.at(k);
        const bool last = k + 1 == m_components.size();
        const bool folderAlone =
            component.size() == 1 && component.front().isField && component.front().field == Field::Folder;
        // {folder} alone makes no folder level for an input found directly in its searched folder
        if (folderAlone && folders.isEmpty() && !last)
            continue;
        // A component usually gives one path component. With folders "a/b", "x{folder}y" gives
        // "xa" and then "by", so the path is "xa/by".
        QStringList parts{QString()};
        for (const Piece &piece : component) {
            if (!piece.isField) {
                parts.last() += piece.literal;
            } else if (piece.field == Field::Folder) {
                for (qsizetype f = 0; f < folders.size(); ++f) {
                    if (f > 0)
                        parts.append(QString());
                    parts.last() += folders.at(f);
                }
            } else {
                // a tag's "/" is part of its text: it must not make a folder
                parts.last() += QString(value(piece)).replace(u'/', u'_');
            }
        }
        // Only the final part of the last component is the file and gets the extension.
        for (qsizetype p = 0; p < parts.size(); ++p)
            path.append(finish(parts.at(p), last && p + 1 == parts.size()));
    }
    return path.join(u'/');
}
