#!/usr/bin/env bash
# A library converted again: the real window (offscreen) lists N files with "Add Directory..." and converts
# them with an encoder that answers at once (the first run), then, with "Skip files already converted" ticked,
# runs Start again over the same list, whose outputs are all newer than their inputs (the second run). Per
# run: ms from Start to the end, and how many files were skipped. Medians of RUNS pairs of runs.
# Goal: the second run over 1,000 up-to-date files takes under a second and starts no encoder.
# Usage: bench/skipdone.sh     (SIZES="1000" by default; RUNS=N, default 5; BUILD=dir, default build-bench-scale)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
sizes=${SIZES:-1000}
runs=${RUNS:-5}
build=${BUILD:-$here/build-bench-scale}

"$here/scripts/install-packages.sh" findutils

if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
fi
cmake --build "$build" --target scalebench >&2
bench="$build/bench/bin/scalebench"
export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d "${TMPDIR:-/tmp}/skipdone-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/app"
# The encoder counts its starts, so that the second run's "no encoder" is seen, not assumed.
cat >"$work/app/mp3enc" <<SCRIPT
#!/bin/sh
echo x >>"$work/starts"
exec "$work/app/instantenc" "\$@"
SCRIPT
chmod +x "$work/app/mp3enc"
cc -O2 -o "$work/app/instantenc" "$here/bench/scale/instantenc.c"

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

printf '\n%-8s %14s %14s %8s %10s %16s\n' files "first run ms" "second run ms" ratio skipped "encoders started"
for n in $sizes; do
    tree="$work/tree$n"
    for ((d = 0; d * 1000 < n; d++)); do
        mkdir -p "$tree/d$d"
        (cd "$tree/d$d" && seq -f "d${d}-%04g.wav" 0 $((n - d * 1000 < 1000 ? n - d * 1000 - 1 : 999)) | xargs touch)
    done
    first=() second=() ratio=() skipped=0 starts=0
    for ((r = 0; r < runs; r++)); do
        rm -rf "$work/out" && mkdir "$work/out"
        read -r _ w1 _ < <("$bench" "$tree" "$work/app" "$work/out" 1 2>"$work/stderr" || { cat "$work/stderr" >&2; exit 1; })
        rm -f "$work/starts"
        read -r _ w2 _ _ _ skipped < <("$bench" "$tree" "$work/app" "$work/out" 1 skip-done 2>"$work/stderr" ||
            { cat "$work/stderr" >&2; exit 1; })
        starts=$( [ -f "$work/starts" ] && wc -l <"$work/starts" || echo 0)
        first+=("$w1") second+=("$w2") ratio+=("$(awk -v a="$w2" -v b="$w1" 'BEGIN {print a / b}')")
    done
    printf '%-8s %14.1f %14.1f %8.3f %10s %16s\n' "$n" "$(printf '%s\n' "${first[@]}" | median)" \
        "$(printf '%s\n' "${second[@]}" | median)" "$(printf '%s\n' "${ratio[@]}" | median)" "$skipped" "$starts"
    rm -rf "$tree"
done
echo
echo "goal: the second run over 1000 up-to-date files < 1000 ms, no encoder started (the last pair's counts above)"
printf 'Load while measuring: %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"
