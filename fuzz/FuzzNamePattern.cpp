// The "Output names" pattern, its names and the portable rule, on any pattern and any tags.
//
// Fields (see FuzzInput.h): the pattern, then title, artist, album artist, album, track, disc, year and genre,
// the input's base name and its folder below the searched one, and a flags byte (bit 0: portable names).
// What must hold: a refused pattern says why and points into its text; whatever the pattern and the tags, the
// name is a relative path whose components are neither empty nor "." or "..", hold no NUL, are at most 255
// bytes of UTF-8 and end in the extension; portable names hold none of \ / : * ? " < > | and no control
// character, end in no dot or blank and are no Windows device; the portable rule and the case key give the same
// text when applied again.
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "NamePattern.h"
#include "PortableNames.h"

namespace {

using namespace OutputNames;

bool IsCleanPortable(const QString &component)
{
    for (const QChar c : component) {
        if (QStringView(u"\\/:*?\"<>|").contains(c) || c.category() == QChar::Other_Control)
            return false;
    }
    return !component.endsWith(u'.') && !component.endsWith(u' ') && !IsReservedOnWindows(component);
}

void CheckName(const QString &name, bool portable)
{
    FUZZ_CHECK(!name.isEmpty() && !name.startsWith(u'/'));
    FUZZ_CHECK(name.endsWith(QStringView(u".mp3")));
    FUZZ_CHECK(!name.contains(QChar(u'\0')));
    for (const QString &component : name.split(u'/')) {
        FUZZ_CHECK(!component.isEmpty() && component != QLatin1StringView(".") && component != QLatin1StringView(".."));
        FUZZ_CHECK(component.toUtf8().size() <= MaxNameBytes);
        if (portable)
            FUZZ_CHECK(IsCleanPortable(component));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const Fuzz::Fields fields(data, size);
    const QString text = fields.text(0);
    NameSource source;
    source.tags.title = fields.text(1);
    source.tags.artist = fields.text(2);
    source.tags.albumArtist = fields.text(3);
    source.tags.album = fields.text(4);
    source.tags.track = fields.text(5);
    source.tags.disc = fields.text(6);
    source.tags.year = fields.text(7);
    source.tags.genre = fields.text(8);
    source.baseName = fields.text(9);
    source.folder = fields.text(10);
    const QByteArray flags = fields.bytes(11);
    const bool portable = !flags.isEmpty() && (flags.at(0) & 1) != 0;

    const NamePattern pattern = NamePattern::parse(text);
    FUZZ_CHECK(pattern.text() == text);
    if (!pattern.isValid()) {
        const PatternError &error = pattern.error();
        FUZZ_CHECK(!error.reason.isEmpty());
        FUZZ_CHECK(error.position >= 0 && error.length >= 0 && error.position + error.length <= text.size());
    }
    FUZZ_CHECK(pattern.isEmpty() == (text.isEmpty()));
    CheckName(pattern.expand(source, u".mp3", portable), portable);

    for (const NameKind kind : {NameKind::File, NameKind::Folder}) {
        const QString once = PortableName(text, kind);
        FUZZ_CHECK(once.toUtf8().size() <= MaxNameBytes);
        FUZZ_CHECK(PortableName(once, kind) == once);
        if (!once.isEmpty())
            FUZZ_CHECK(IsCleanPortable(once));
    }
    FUZZ_CHECK(CaseFoldKey(CaseFoldKey(text)) == CaseFoldKey(text));
    return 0;
}
