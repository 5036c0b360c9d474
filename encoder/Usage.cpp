/*
 * Prints the program's three informational outputs to a caller-chosen stream: the usage text, the
 * versions of the program and its libraries, and the numbered genre list. Each function only
 * writes; none reads arguments or changes state.
 */
#include "Usage.h"

#include "Genres.h"

#include <FLAC/format.h>
#include <lame/lame.h>
#include <mpg123.h>
#include <opus.h>
#include <sndfile.h>
#include <vorbis/codec.h>

#ifndef MP3ENC_VERSION
// A build that defines the version passes it in; otherwise the output says "unknown" instead of
// failing to compile.
#define MP3ENC_VERSION "unknown"
#endif
#ifndef MP3ENC_OPUSFILE_VERSION
// The same fallback applies to the Opus file library, whose version comes only from the build. The
// Opus codec's version is asked of the library at run time.
#define MP3ENC_OPUSFILE_VERSION "unknown"
#endif

// The text is one literal joined from adjacent pieces at compile time and written with fputs, so
// nothing in it is read as a format directive.
void printUsage(std::FILE *to)
{
    // The output rules, exit statuses and tag behaviour stated here describe the program to its
    // users, so a change to that behaviour needs the same change in this text.
    std::fputs(
        "Usage: mp3enc [switches] input [output]\n"
        "       mp3enc --decode [--nwh FD] input.mp3 [output.wav]\n"
        "       mp3enc --print-tags [tag switches] file...\n"
        "\n"
        "Encodes audio (WAV of any kind, AIFF, FLAC, ...) to MP3, or decodes MP3 to a 16-bit WAV file.\n"
        "Without an output, a.wav gives a.mp3 and --decode a.mp3 gives a.wav. The result replaces the\n"
        "output only when the whole conversion succeeded, and only an existing regular file (or a link\n"
        "to one) is replaced: never a pipe or device, never another recording (a name ending in .wav\n"
        ".flac .aif .aiff .aifc .ogg .oga .opus when encoding, .mp3 with --decode), and never a file that\n"
        "another program created during the conversion. Each of these fails with status 2.\n"
        "\n"
        "Encoding:\n"
        "  -b N        constant bitrate N kbit/s (8 16 24 32 40 48 56 64 80 96 112 128 144 160 192\n"
        "              224 256 320); with -v the minimum bitrate\n"
        "  -v          variable bitrate\n"
        "  -V N        variable bitrate quality, 0 (best) to 9 (implies -v)\n"
        "  -B N        maximum bitrate with -v\n"
        "  -F          keep the minimum bitrate with -v also for silence\n"
        "  -m MODE     m mono, s stereo, j joint stereo, f forced mid/side\n"
        "  -h          high quality (slower)\n"
        "  -f          fast, lower quality\n"
        "  -c          mark as copyrighted\n"
        "  -o          mark as not original\n"
        "  -k          keep all frequencies: no low-pass or high-pass filter\n"
        "\n"
        "ID3 tags (UTF-8 texts; ID3v2 always, ID3v1 as well when there are texts):\n"
        "  --tt TEXT   title             --ta TEXT   artist\n"
        "  --tl TEXT   album             --ty TEXT   year\n"
        "  --tc TEXT   comment           --tn N[/M]  track number (leading zeros are dropped)\n"
        "  --tg GENRE  genre number or name (see --genre-list)\n"
        "\n"
        "Tags travel with the audio: title, artist, album artist, album, year, comment, track, disc and\n"
        "genre of the input (a WAV file's LIST/INFO and id3 chunks, AIFF, FLAC or Ogg comments, an MP3\n"
        "file's ID3 and APE tags) become the MP3's ID3 tags, and with --decode the MP3's ID3 and APE tags\n"
        "become the WAV file's LIST/INFO chunk (UTF-8). A tag given above wins over the copied one, field\n"
        "by field. Several values of a text (ARTIST=A, ARTIST=B) are joined with \"/\"; a genre is written as\n"
        "it was unless it is exactly an ID3v1 name or number; TRACKTOTAL and DISCTOTAL give \"3/12\". A\n"
        "broken or oversized tag is left out with a note on standard error; the conversion goes on. Every\n"
        "output records its source: the ID3v2 tag (the id3 chunk of a decoded WAV file) begins with a TXXX\n"
        "frame \"Corvalen source\" holding the source's size in bytes and modification time, e.g. \"5292044\n"
        "1766011234.012345678\".\n"
        "  --no-tag-copy  copy no tags from the input: only the ones given above are written\n"
        "\n"
        "Cover art: the input's pictures (FLAC picture blocks, Ogg METADATA_BLOCK_PICTURE comments, the\n"
        "APIC frames of an id3 chunk or of an MP3's tag, an MP3's APE cover art) become the MP3's APIC\n"
        "frames with their types (front cover, back cover, artist, ...), front covers first;\n"
        "--no-tag-copy leaves them out. With --decode the MP3's whole ID3v2 tag, pictures included, goes\n"
        "into an id3 chunk of the WAV file beside LIST/INFO. A picture over 16 MB or not JPEG or PNG is\n"
        "left out with a note.\n"
        "  --cover FILE   a JPEG or PNG file as the front cover, in place of the input's pictures (also with\n"
        "                 --no-tag-copy; ignored with --decode, with a note)\n"
        "  --cover-fallback FILE  a JPEG or PNG file as the front cover only when no picture of the\n"
        "                 input is written (none there, one that is neither JPEG nor PNG, --no-tag-copy);\n"
        "                 --cover wins over both. One that cannot be used (not a regular file, over\n"
        "                 16 MB, not JPEG or PNG by its first bytes) is left out with a note. Ignored\n"
        "                 with --decode.\n"
        "\n"
        "Other:\n"
        "  --decode    MP3 to WAV (16-bit PCM; RF64 when it grows beyond 4 GB)\n"
        "  --nwh FD    write progress reports \"<percent> <status>\" to descriptor FD;\n"
        "              \"-1 0\" at success, \"<percent> <status>\" at a failure\n"
        "  --print-tags  for each file, one line with a JSON object of the tags a conversion would\n"
        "              write (the tag switches above winning): \"file\", then where present \"title\",\n"
        "              \"artist\", \"albumartist\", \"album\", \"track\" (\"3/12\"), \"disc\" (\"1/2\"), \"year\",\n"
        "              \"genre\", \"comment\"; or \"file\" and \"error\" for a file that cannot be read.\n"
        "              Reads no audio; status 1 when a file could not be read\n"
        "  --genre-list  list the ID3 genres\n"
        "  --help      this text\n"
        "  --version   versions of mp3enc and its libraries\n"
        "  --          end of switches (for a file whose name begins with -)\n"
        "\n"
        "Exit status: 0 success, 1 input unreadable or unsupported, 2 output cannot be written,\n"
        "3 output is the input, 4 bad switch or value, 5 encoder or decoder error.\n",
        to);
}

// Prints one line per component: the program's version from the build, then each library's own
// version text.
void printVersions(std::FILE *to)
{
    std::fprintf(to, "mp3enc %s (Corvalen)\n", MP3ENC_VERSION);
    std::fprintf(to, "LAME %s\n", get_lame_version());
    // libmpg123 is listed by the API number of the header it was built against, printed as an
    // integer rather than as a version text.
    std::fprintf(to, "libmpg123 API %d\n", MPG123_API_VERSION);
    // The libsndfile and Vorbis version strings are printed without a prefix of their own.
    std::fprintf(to, "%s\n", sf_version_string());
    std::fprintf(to, "libFLAC %s\n", FLAC__VERSION_STRING);
    std::fprintf(to, "%s\n", vorbis_version_string());
    // Shows the Opus file library's build version beside the codec library's version text in
    // parentheses.
    std::fprintf(to, "libopusfile %s (%s)\n", MP3ENC_OPUSFILE_VERSION, opus_get_version_string());
}

// Prints one line per entry of genreList, in the order it yields them.
void printGenres(std::FILE *to)
{
    // %3d right-aligns numbers of up to three digits so that the names line up: 7 prints as "  7"
    // and 100 as "100".
    for (const auto &[number, name] : genreList())
        std::fprintf(to, "%3d %s\n", number, name.c_str());
}
