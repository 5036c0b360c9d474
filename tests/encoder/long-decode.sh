#!/usr/bin/env bash
# Checked by hand, not in the suite (it writes about 9 GB and takes several minutes): mp3enc decodes a 7-hour
# MP3 into a WAV beyond 4 GB as RF64 with the whole length (streamed as a plain WAV, whose audio moves up for the
# ds64 chunk at the end), and encodes that RF64 file back to MP3. ffprobe (Debian's ffmpeg) is the outside judge
# of both headers. The suite takes the same path on a small file with a lower limit (tst_mp3encwavwriter).
# Usage: tests/encoder/long-decode.sh [BUILD-FOLDER]   (default build/; the work goes to $TMPDIR)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$here/build}
"$here/scripts/install-packages.sh" lame ffmpeg
cmake --build "$build" --target mp3enc >&2

work=$(mktemp -d "${TMPDIR:-/tmp}/mp3enc-long.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$build/bin/mp3enc" "$work/mp3enc"
cc -O2 -o "$work/wavgen" "$here/bench/wavgen.c" -lm

# Ten minutes, encoded without a LAME/Info header so that 42 copies in a row play as one 7-hour stream.
"$work/wavgen" "$work/part.wav" 600 44100 2
lame --quiet -t -b 128 "$work/part.wav" "$work/part.mp3"
for _ in $(seq 42); do cat "$work/part.mp3"; done >"$work/long.mp3"
rm "$work/part.wav" "$work/part.mp3"

probe() { ffprobe -v error -show_entries format=format_name,duration -show_entries stream=codec_name,sample_rate,channels -of compact=p=0:nk=0 "$1"; }
seconds() { ffprobe -v error -show_entries format=duration -of default=nw=1:nk=1 "$1"; }

want=$(seconds "$work/long.mp3") # 42 times ten minutes and each part's padding
echo "decoding $(du -h "$work/long.mp3" | cut -f1) of MP3 ($want s)..."
/usr/bin/time -f 'decode: %e s, %M KB peak' "$work/mp3enc" --decode "$work/long.mp3" "$work/long.wav"
ls -l "$work/long.wav"
echo "first bytes: $(head -c 4 "$work/long.wav") ... $(head -c 16 "$work/long.wav" | tail -c 4)"
probe "$work/long.wav"
rm "$work/long.mp3"

echo "encoding the RF64 file back..."
/usr/bin/time -f 'encode: %e s, %M KB peak' "$work/mp3enc" -b 32 "$work/long.wav" "$work/back.mp3"
probe "$work/back.mp3"

for f in long.wav back.mp3; do
    got=$(seconds "$work/$f")
    if awk -v g="$got" -v w="$want" 'BEGIN { exit !(g > w - 1 && g < w + 1) }'; then
        echo "$f: $got s, whole"
    else
        echo "$f: $got s, expected $want s" >&2
        exit 1
    fi
done
[ "$(head -c 4 "$work/long.wav")" = RF64 ] || { echo "long.wav is not RF64" >&2; exit 1; }
echo "long decode: OK"
