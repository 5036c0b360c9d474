#!/usr/bin/env bash
# A library converted again: the real window (offscreen) lists N files with "Add Directory..." and converts
# them with an encoder that answers at once (the first run), then, with "Skip files already converted" ticked,
# runs Start again over the same list with nothing changed (the second run). The encoder writes each output
# as mp3enc does, with the record of its source and an Info header, so the second run reads and checks every
# output as it would after real conversions. Per run: ms from Start to the end, and how many files were
# skipped. Medians of RUNS pairs of runs.
# Goal: the second run over 10,000 up-to-date files takes under 2 s and starts no encoder.
# Usage: bench/skipdone.sh     (SIZES="10000" by default; RUNS=N, default 5; BUILD=dir, default build-bench-scale)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
sizes=${SIZES:-10000}
runs=${RUNS:-5}
# shellcheck source=scale/prepare.sh
. "$here/bench/scale/prepare.sh"
# The encoder counts its starts, so that the second run's "no encoder" is seen, not assumed.
cat >"$work/app/mp3enc" <<SCRIPT
#!/bin/sh
echo x >>"$work/starts"
exec "$work/instantenc" "\$@"
SCRIPT
chmod +x "$work/app/mp3enc"

printf '\n%-8s %14s %14s %8s %10s %16s\n' files "first run ms" "second run ms" ratio skipped "encoders started"
for n in $sizes; do
    tree=$(make_tree "$n")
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
echo "goal: the second run over 10000 up-to-date files < 2000 ms, no encoder started (the last pair's counts above)"
printf 'Load while measuring: %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"
