#include "Usage.h"

#include "Genres.h"

#include <lame/lame.h>
#include <mpg123.h>
#include <sndfile.h>

#ifndef MP3ENC_VERSION
#define MP3ENC_VERSION "unknown"
#endif

void printUsage(std::FILE *to)
{
    std::fputs("Usage: mp3enc [switches] input [output]\n"
               "       mp3enc --decode [--nwh FD] input.mp3 [output.wav]\n"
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
               "Tags travel with the audio: title, artist, album, year, comment, track and genre of the input\n"
               "(a WAV file's LIST/INFO and id3 chunks, AIFF, FLAC or Ogg comments) become the MP3's ID3 tags,\n"
               "and with --decode the MP3's ID3 tags become the WAV file's LIST/INFO chunk (UTF-8). A tag given\n"
               "above wins over the copied one, field by field. A broken or oversized tag is left out with a\n"
               "note on standard error; the conversion goes on. Every output records its source: the ID3v2\n"
               "tag (the id3 chunk of a decoded WAV file) begins with a TXXX frame \"Corvalen source\" holding\n"
               "the source's size in bytes and modification time, e.g. \"5292044 1766011234.012345678\".\n"
               "  --no-tag-copy  copy no tags from the input: only the ones given above are written\n"
               "\n"
               "Cover art: the input's front cover (else its first picture) from FLAC picture blocks, Ogg\n"
               "METADATA_BLOCK_PICTURE comments or an id3 chunk becomes the MP3's front cover (ID3v2 APIC);\n"
               "--no-tag-copy leaves it out. With --decode the MP3's whole ID3v2 tag, pictures included, goes\n"
               "into an id3 chunk of the WAV file beside LIST/INFO. A picture over 16 MB or not JPEG or PNG is\n"
               "left out with a note.\n"
               "  --cover FILE   a JPEG or PNG file as the front cover, in place of the input's (also with\n"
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
               "  --genre-list  list the ID3 genres\n"
               "  --help      this text\n"
               "  --version   versions of mp3enc and its libraries\n"
               "  --          end of switches (for a file whose name begins with -)\n"
               "\n"
               "Exit status: 0 success, 1 input unreadable or unsupported, 2 output cannot be written,\n"
               "3 output is the input, 4 bad switch or value, 5 encoder or decoder error.\n",
               to);
}

void printVersions(std::FILE *to)
{
    std::fprintf(to, "mp3enc %s (Corvalen)\n", MP3ENC_VERSION);
    std::fprintf(to, "LAME %s\n", get_lame_version());
    std::fprintf(to, "libmpg123 API %d\n", MPG123_API_VERSION);
    std::fprintf(to, "%s\n", sf_version_string());
}

void printGenres(std::FILE *to)
{
    for (const auto &[number, name] : genreList())
        std::fprintf(to, "%3d %s\n", number, name.c_str());
}
