#!/usr/bin/env bash
# corvalen-batch against xargs, side by side in one run: 12 WAV files of 30 s through `corvalen-batch -j all`
# and through `xargs -P <cores>` running mp3enc with the same switches, in turns, medians of the runs.
# Prints both times, their ratio xargs / corvalen-batch (goal: at least 0.98) and the processor time of the
# corvalen-batch process itself per file, its encoders not counted (goal: under 1 ms).
# Usage: bench/batch.sh            (RUNS=N to change the runs, default 5)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${RUNS:-5}
cores=$(nproc)
files=12

"$here/scripts/install-packages.sh" findutils util-linux

build=${BUILD:-$here/build-bench-batch} # BUILD=build reuses a build of the checkout
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >&2
fi
cmake --build "$build" --target mp3enc corvalen-batch >&2
app="$build/bin"

work=$(mktemp -d "${TMPDIR:-/tmp}/batch-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cc -O2 -o "$work/wavgen" "$here/bench/wavgen.c" -lm
echo "Generating $files WAVs of 30 s..." >&2
mkdir "$work/in" "$work/out" "$work/config"
for i in $(seq -w 1 "$files"); do "$work/wavgen" "$work/in/t$i.wav" 30 44100 2; done
inputs=("$work"/in/*.wav)
export XDG_CONFIG_HOME="$work/config" # no saved settings: -b 128, as the xargs line says

now() { date +%s%N; }
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
ticks=$(getconf CLK_TCK)

xargs_run() { # wall ms
    local start end
    rm -f "$work"/out/*
    start=$(now)
    printf '%s\0' "${inputs[@]}" | xargs -0 -n 1 -P "$cores" sh -c \
        'exec "$0" -b 128 -- "$2" "$1/$(basename "$2" .wav).mp3"' "$app/mp3enc" "$work/out"
    end=$(now)
    awk -v ns=$((end - start)) 'BEGIN {printf "%.1f\n", ns / 1e6}'
}

batch_run() { # wall ms and the processor ms of corvalen-batch alone (from /proc: its encoders not counted)
    local start end pid cpu=0 sample
    rm -f "$work"/out/*
    start=$(now)
    "$app/corvalen-batch" -j all --overwrite yes --options "-b 128" -o "$work/out" "$work/in" >/dev/null 2>&1 &
    pid=$!
    # Its own user and system time, read until it is gone; the last reading is taken after its last file.
    while sample=$(awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null); do
        cpu=$sample
        sleep 0.02
    done
    wait "$pid" || { echo "corvalen-batch failed" >&2; exit 1; }
    end=$(now)
    [ "$(ls "$work/out" | wc -l)" -eq "$files" ] || { echo "corvalen-batch converted too little" >&2; exit 1; }
    awk -v ns=$((end - start)) -v c="$cpu" -v t="$ticks" 'BEGIN {printf "%.1f %.1f\n", ns / 1e6, c * 1000 / t}'
}

xargs_run >/dev/null # warm-up
x_ms=() b_ms=() b_cpu=() ratios=()
for ((r = 0; r < runs; r++)); do
    # In turns, so that the machine's load hits both alike; the ratio is also taken within each round.
    if ((r % 2 == 0)); then
        x=$(xargs_run) b=$(batch_run)
    else
        b=$(batch_run) x=$(xargs_run)
    fi
    x_ms+=("$x") b_ms+=("${b% *}") b_cpu+=("${b#* }")
    ratios+=("$(awk -v x="$x" -v b="${b% *}" 'BEGIN {print x / b}')")
done
mx=$(printf '%s\n' "${x_ms[@]}" | median)
mb=$(printf '%s\n' "${b_ms[@]}" | median)
mc=$(printf '%s\n' "${b_cpu[@]}" | median)
mr=$(printf '%s\n' "${ratios[@]}" | median)
printf '%-62s %10s\n' "$files x 30 s, xargs -P $cores of mp3enc (ms)" "$mx"
printf '%-62s %10s\n' "$files x 30 s, corvalen-batch -j all (ms)" "$mb"
printf '%-62s %10.3f   (goal >= 0.98)\n' "ratio xargs / corvalen-batch, median of the rounds' ratios" "$mr"
printf '%-62s %10.3f   (goal < 1)\n' "corvalen-batch's own processor time per file (ms)" "$(awk -v c="$mc" -v n="$files" 'BEGIN {print c / n}')"
