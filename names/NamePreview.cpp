/*
 * Builds the line shown under the pattern, in order of precedence: a refusal reason, nothing when
 * no file is listed, the name without a pattern, a note while tags are read, then the expanded
 * name.
 */
#include "NamePreview.h"

#include "PortableNames.h"

using namespace Qt::StringLiterals;

QString NamePreview(const NamePattern &pattern, const std::optional<PreviewFile> &first, bool portable)
{
    if (!pattern.isValid())
        return pattern.error().reason;
    if (!first)
        return {};
    if (pattern.isEmpty()) {
        // the name it has always had
        const QString name = first->keptFolder + first->source.baseName + first->extension;
        return portable ? OutputNames::PortablePath(name) : name;
    }
    // A pattern of {basename} and {folder} alone needs no tags and previews at once.
    if (pattern.usesTags() && !first->tagsKnown)
        return u"Reading the tags of "_s + first->source.baseName + u"\u2026"_s;
    return pattern.expand(first->source, first->extension, portable);
}
