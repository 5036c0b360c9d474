/*
 * Serves --print-tags by building one JSON line per input, from the tags a conversion would write
 * or from the failure that stopped reading them. Each line is flushed before the next input is
 * read. readTags reads the source tags as a conversion does and lets the tag switches win field by
 * field. It builds the audio reader only when a tag source asks the library for a text.
 */
#include "PrintTags.h"

#include "Arguments.h"
#include "Failure.h"
#include "Id3Tags.h"
#include "InputFile.h"
#include "Interruption.h"
#include "RiffChunks.h"
#include "SoundReader.h"
#include "SourceTags.h"
#include "TagText.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// A JSON string of UTF-8 text.
std::string quoted(const std::string &text)
{
    // Only the quote, the backslash and bytes below 0x20 are escaped; bytes from 0x80 up pass
    // through unchanged as UTF-8.
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + '"';
}

TagTexts readTags(const std::string &path, const Arguments &arguments)
{
    // The input is opened before the copyTags test, so it is opened even when its own tags are not
    // read.
    InputFile input(path);
    if (!arguments.copyTags)
        return arguments.tags;
    const RiffChunks chunks = RiffChunks::read(input.descriptor(), std::uint64_t(input.size()));
    // only for a format whose tags nothing but the audio library reads; it also tells whether that is audio at all
    std::unique_ptr<SoundReader> reader;
    // The reader is built on the first call and kept, so several texts cost one library open, and
    // none when no tag source calls it.
    const LibraryText libraryText = [&](int kind) {
        if (!reader)
            reader = std::make_unique<SoundReader>(input, chunks);
        return std::string(reader->text(kind));
    };
    std::vector<std::string> notes; // told when the file is converted
    return arguments.tags.over(readSourceTags(input, chunks, libraryText, notes));
}

} // namespace

int printTags(const Arguments &arguments, std::FILE *to)
{
    bool allRead = true;
    for (const std::string &path : arguments.inputs) {
        // An interruption is looked for before each input, so one that arrives mid-list stops
        // before the next file is opened.
        Interruption::throwIfRequested();
        std::string line = "{\"file\": " + quoted(repairedUtf8(path, false));
        try {
            const TagTexts tags = readTags(path, arguments);
            const std::pair<const char *, std::string> fields[] = {
                {"title", tags.title}, {"artist", tags.artist},       {"albumartist", tags.albumArtist},
                {"album", tags.album}, {"track", tags.track},         {"disc", tags.disc},
                {"year", tags.year},   {"genre", writtenGenre(tags)}, {"comment", tags.comment}};
            for (const auto &[key, value] : fields) {
                // Empty fields are left out of the object rather than written as "".
                if (!value.empty())
                    line += std::string(", \"") + key + "\": " + quoted(writtenText(value));
            }
        } catch (const Failure &failure) {
            // the reason without the path, which the line names already
            std::string reason = failure.what();
            // With path "a.wav" and reason "a.wav: has no audio channels", the first seven
            // characters are removed, leaving "has no audio channels".
            if (reason.compare(0, path.size() + 2, path + ": ") == 0)
                reason.erase(0, path.size() + 2);
            line += ", \"error\": " + quoted(writtenText(reason));
            allRead = false;
        }
        line += "}\n";
        // a reader sees each file as it is done
        if (std::fputs(line.c_str(), to) < 0 || std::fflush(to) != 0)
            return int(Status::OutputUnwritable);
    }
    return int(allRead ? Status::Ok : Status::InputUnreadable);
}
