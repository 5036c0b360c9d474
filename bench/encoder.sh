#!/usr/bin/env bash
# Encoder benchmark: mp3enc against Debian's lame (mpg123 for decoding, flac -d piped into lame for a FLAC source),
# side by side in one run.
# Prints the median wall time of each line, the ratio mp3enc / reference (wall time, and processor time as a
# check that is less moved by other load on the machine), and mp3enc's peak memory.
# Usage: bench/encoder.sh            (RUNS=N to change the runs per line, default 5)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${RUNS:-5}

"$here/scripts/install-packages.sh" lame mpg123 flac time

# The encoder alone, as shipped (the project's default build type), without the window.
build="$here/build-bench"
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$here" -B "$build" -G Ninja -DCORVALEN_BUILD_GUI=OFF >&2
fi
cmake --build "$build" --target mp3enc >&2
mp3enc="$build/bin/mp3enc"

work=$(mktemp -d "${TMPDIR:-/tmp}/mp3enc-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cc -O2 -o "$work/wavgen" "$here/bench/wavgen.c" -lm
echo "Generating a 5-minute stereo WAV and 200 two-second WAVs..." >&2
"$work/wavgen" "$work/long.wav" 300 44100 2
mkdir "$work/short" "$work/out"
for i in $(seq -w 1 200); do "$work/wavgen" "$work/short/s$i.wav" 2 44100 2; done
lame --quiet -b 128 "$work/long.wav" "$work/long.mp3"
flac --silent -o "$work/long.flac" "$work/long.wav"

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

# time_once CMD...: "wall-ms cpu-ms" of one run (cpu: user + system of the children); outputs are removed
# first, for every tool alike, so that each run writes new files.
time_once() {
    rm -f "$work"/out/*
    local TIMEFORMAT='%3R %3U %3S' t
    t=$({ time "$@" >/dev/null 2>/dev/null 3>/dev/null; } 2>&1)
    awk -v t="$t" 'BEGIN { split(t, a, " "); printf "%d %d\n", a[1] * 1000, (a[2] + a[3]) * 1000 }'
}

# Sets CPU_MS to the processor time (ms) of the finished children so far and NOW_US to the wall clock; both
# without starting a process, so that they cost nothing worth counting.
take_clocks() {
    NOW_US=$((10#${EPOCHREALTIME/./}))
    local line user sys
    times >"$work/times"
    { read -r line; read -r user sys; } <"$work/times"
    to_ms "$user"
    CPU_MS=$REPLY
    to_ms "$sys"
    CPU_MS=$((CPU_MS + REPLY))
}
to_ms() { # 1m2.345s -> REPLY=62345
    local m=${1%%m*} s=${1#*m}
    s=${s%s}
    REPLY=$((m * 60000 + ${s%.*} * 1000 + 10#${s#*.}))
}

# The 200 short files, one process per file, the two tools taking turns file by file (who goes first alternates),
# so that other load on the machine falls on both alike. Prints "mp3enc-wall reference-wall mp3enc-cpu
# reference-cpu" in ms.
short_interleaved() {
    rm -f "$work"/out/*
    local f n=0 t0 t1 c0 c1 wa=0 wb=0 ca=0 cb=0
    for f in "$work"/short/*.wav; do
        local out="$work/out/$(basename "$f" .wav).mp3"
        for who in $((n % 2)) $(((n + 1) % 2)); do
            take_clocks
            t0=$NOW_US
            c0=$CPU_MS
            if ((who == 0)); then
                "$mp3enc" -b 128 --nwh 3 "$f" "$out" 3>/dev/null
            else
                lame --quiet -b 128 "$f" "$out"
            fi
            take_clocks
            t1=$NOW_US
            c1=$CPU_MS
            rm -f "$out"
            if ((who == 0)); then
                wa=$((wa + t1 - t0))
                ca=$((ca + c1 - c0))
            else
                wb=$((wb + t1 - t0))
                cb=$((cb + c1 - c0))
            fi
        done
        n=$((n + 1))
    done
    echo "$((wa / 1000)) $((wb / 1000)) $ca $cb"
}

peak=0
track_peak() { # runs once under time(1) and keeps mp3enc's largest resident set
    local kb
    kb=$( { /usr/bin/time -f '%M' "$@" >/dev/null 3>/dev/null; } 2>&1 | tail -1)
    ((kb > peak)) && peak=$kb
    return 0
}

printf '\n%-30s %10s %10s %7s %10s\n' "line (median of $runs runs)" "mp3enc ms" "ref. ms" "ratio" "cpu ratio"
line() { # line LABEL -- MP3ENC-CMD... -- REFERENCE-CMD...
    local label=$1
    shift
    local a=() b=() ta=() tb=()
    shift
    while [ "$1" != -- ]; do a+=("$1"); shift; done
    shift
    b=("$@")
    time_once "${a[@]}" >/dev/null # warm-up of caches, for both
    time_once "${b[@]}" >/dev/null
    for ((r = 0; r < runs; r++)); do
        ta+=("$(time_once "${a[@]}")")
        tb+=("$(time_once "${b[@]}")")
    done
    local wa wb ca cb
    wa=$(printf '%s\n' "${ta[@]}" | cut -d' ' -f1 | median)
    wb=$(printf '%s\n' "${tb[@]}" | cut -d' ' -f1 | median)
    ca=$(printf '%s\n' "${ta[@]}" | cut -d' ' -f2 | median)
    cb=$(printf '%s\n' "${tb[@]}" | cut -d' ' -f2 | median)
    awk -v l="$label" -v wa="$wa" -v wb="$wb" -v ca="$ca" -v cb="$cb" \
        'BEGIN { printf "%-30s %10d %10d %7.2f %10.2f\n", l, wa, wb, wa / wb, (cb > 0 ? ca / cb : 0) }'
}

# What a FLAC source costs without mp3enc's reader: the reference decoder piped into the reference encoder.
flac_into_lame() { flac --silent --decode --stdout "$1" | lame --quiet -b 128 - "$2"; }

L="$work/long.wav"
O="$work/out/long.mp3"
W="$work/out/long.wav"
line "-b 128 vs lame" -- "$mp3enc" -b 128 --nwh 3 "$L" "$O" -- lame --quiet -b 128 "$L" "$O"
line "-b 128 -h vs lame" -- "$mp3enc" -b 128 -h --nwh 3 "$L" "$O" -- lame --quiet -b 128 -h "$L" "$O"
line "-v -V 2 vs lame" -- "$mp3enc" -v -V 2 --nwh 3 "$L" "$O" -- lame --quiet -v -V 2 "$L" "$O"
line "--decode vs lame --decode" -- "$mp3enc" --decode --nwh 3 "$work/long.mp3" "$W" -- \
    lame --quiet --decode "$work/long.mp3" "$W"
line "--decode vs mpg123 -w" -- "$mp3enc" --decode --nwh 3 "$work/long.mp3" "$W" -- \
    mpg123 -q -w "$W" "$work/long.mp3"
line "FLAC -b 128 vs flac -d | lame" -- "$mp3enc" -b 128 --nwh 3 "$work/long.flac" "$O" -- \
    flac_into_lame "$work/long.flac" "$O"
short_results=()
for ((r = 0; r < runs; r++)); do short_results+=("$(short_interleaved)"); done
column_median() { printf '%s\n' "${short_results[@]}" | cut -d' ' -f"$1" | median; }
awk -v l="200 x 2 s, -b 128 vs lame" -v wa="$(column_median 1)" -v wb="$(column_median 2)" \
    -v ca="$(column_median 3)" -v cb="$(column_median 4)" \
    'BEGIN { printf "%-30s %10d %10d %7.2f %10.2f\n", l, wa, wb, wa / wb, (cb > 0 ? ca / cb : 0) }'

track_peak "$mp3enc" -b 128 -h --nwh 3 "$L" "$O"
track_peak "$mp3enc" -v -V 2 --nwh 3 "$L" "$O"
track_peak "$mp3enc" --decode --nwh 3 "$work/long.mp3" "$W"
track_peak "$mp3enc" -b 128 --nwh 3 "$work/long.flac" "$O"
printf '\nGoals (cpu ratio, mp3enc / reference): encoding at most 1.11 (lame / mp3enc at least 0.9); --decode at\n'
printf 'most 1.00 against mpg123 -w.\n'
printf '\nmp3enc peak memory: %d KB (%.1f MB)\n' "$peak" "$(awk -v k="$peak" 'BEGIN {print k / 1024}')"
