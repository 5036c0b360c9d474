/* An encoder that answers at once: it writes the output file (the last argument) as mp3enc leaves one, an
 * ID3v2 tag whose first frame records the input (the argument before it) and one audio frame whose Info header
 * gives the audio's length, then the end report "-1 0" on the progress channel, descriptor 3. So a second run
 * with "Skip files already converted" reads what it reads after real conversions. */
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

enum { FrameSize = 417 }; /* MPEG-1 Layer III, 128 kbit/s, 44.1 kHz */

static void synchsafe(unsigned char *p, unsigned value)
{
    for (int k = 3; k >= 0; --k, value >>= 7)
        p[k] = (unsigned char)(value & 0x7F);
}

static void bigEndian(unsigned char *p, unsigned value)
{
    for (int k = 3; k >= 0; --k, value >>= 8)
        p[k] = (unsigned char)(value & 0xFF);
}

int main(int argc, char **argv)
{
    if (argc < 3)
        return 1;
    struct stat source;
    if (stat(argv[argc - 2], &source) != 0)
        return 1;
    char record[64];
    const int recordSize = snprintf(record, sizeof record, "%lld %lld.%09ld", (long long)source.st_size,
                                    (long long)source.st_mtim.tv_sec, (long)source.st_mtim.tv_nsec);

    static const char description[] = "Corvalen source";
    unsigned char out[10 + 10 + 1 + sizeof description + 64 + FrameSize];
    memset(out, 0, sizeof out);
    const unsigned frameData = 1 + sizeof description + (unsigned)recordSize;
    memcpy(out, "ID3\x04\x00\x00", 6);
    synchsafe(out + 6, 10 + frameData);
    memcpy(out + 10, "TXXX", 4);
    synchsafe(out + 14, frameData);
    memcpy(out + 21, description, sizeof description); /* after the encoding byte, 0: ISO-8859-1 */
    memcpy(out + 21 + sizeof description, record, (size_t)recordSize);
    unsigned char *frame = out + 20 + frameData;
    memcpy(frame, "\xFF\xFB\x90\x64", 4);
    memcpy(frame + 36, "Info", 4);
    bigEndian(frame + 40, 3);
    bigEndian(frame + 44, 1);
    bigEndian(frame + 48, FrameSize);
    const size_t total = (size_t)(frame + FrameSize - out);

    const int fd = open(argv[argc - 1], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return 1;
    const int written = write(fd, out, total) == (ssize_t)total;
    if (close(fd) != 0 || !written)
        return 1;
    static const char end[] = "-1 0\n";
    return write(3, end, strlen(end)) == (ssize_t)strlen(end) ? 0 : 1;
}
