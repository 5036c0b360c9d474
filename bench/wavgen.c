/* Writes a 16-bit PCM WAV of music-like test sound: a few drifting tones with some noise. */
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

static void le(FILE *f, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        fputc((int)((v >> (8 * i)) & 0xFF), f);
}

int main(int argc, char **argv)
{
    if (argc != 5) {
        fprintf(stderr, "usage: wavgen OUT.wav SECONDS RATE CHANNELS\n");
        return 2;
    }
    const double seconds = atof(argv[2]);
    const uint32_t rate = (uint32_t)atoi(argv[3]);
    const uint32_t channels = (uint32_t)atoi(argv[4]);
    const uint32_t frames = (uint32_t)(seconds * rate);
    const uint32_t bytes = frames * channels * 2;
    FILE *f = fopen(argv[1], "wb");
    if (f == NULL)
        return 1;
    fputs("RIFF", f);
    le(f, 36 + bytes, 4);
    fputs("WAVEfmt ", f);
    le(f, 16, 4);
    le(f, 1, 2);
    le(f, channels, 2);
    le(f, rate, 4);
    le(f, rate * channels * 2, 4);
    le(f, channels * 2, 2);
    le(f, 16, 2);
    fputs("data", f);
    le(f, bytes, 4);
    uint32_t noise = 12345;
    for (uint32_t i = 0; i < frames; ++i) {
        const double t = (double)i / rate;
        for (uint32_t c = 0; c < channels; ++c) {
            const double base = 110.0 * (1.0 + c * 0.5) * (1.0 + 0.25 * sin(t * 0.3));
            double v = 0.30 * sin(2 * M_PI * base * t) * (0.6 + 0.4 * sin(t * 2.1 + c));
            v += 0.15 * sin(2 * M_PI * base * 3.01 * t) + 0.08 * sin(2 * M_PI * base * 7.3 * t);
            noise = noise * 1664525u + 1013904223u;
            v += 0.05 * ((double)(noise >> 8) / (1 << 24) - 0.5);
            le(f, (uint32_t)(int16_t)lrint(v * 32767.0), 2);
        }
    }
    return fclose(f) == 0 ? 0 : 1;
}
