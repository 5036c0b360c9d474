#!/usr/bin/env bash
# The cost of a run as the list grows: the real window (offscreen) lists N files with "Add Directory..." and
# converts them with an encoder that answers at once, one at a time and with "All cores". Per case: time a
# file from Start to the end of the run, the window process's own processor time a file, its peak memory,
# and the longest gap of its event loop (a 10 ms timer) during the run. Medians of RUNS runs.
# Goals: under 3 ms a file at 10,000 files; a file at 10,000 within 1.25 times a file at 1,000; under 300 MB
# and no event-loop gap over 100 ms at 100,000.
# Usage: bench/scale.sh     (SIZES="1000 10000" to choose the list sizes, default "1000 10000 100000";
#                            RUNS=N runs per case, default 3; BUILD=dir, default build-bench-scale)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
sizes=${SIZES:-1000 10000 100000}
runs=${RUNS:-3}
# shellcheck source=scale/prepare.sh
. "$here/bench/scale/prepare.sh"
mv "$work/instantenc" "$work/app/mp3enc"
maximum() { sort -n | tail -1; }

declare -A per_file
printf '\n%-8s %-9s %7s %12s %12s %10s %10s\n' files jobs listed "ms a file" "own cpu ms" "peak MB" "gap ms"
for n in $sizes; do
    tree=$(make_tree "$n")
    for jobs in 1 0; do
        label=$([ "$jobs" = 1 ] && echo "one" || echo "all")
        wall=() cpu=() rss=() gap=() listed=0
        for ((r = 0; r < runs; r++)); do
            rm -rf "$work/out" && mkdir "$work/out"
            read -r listed w c m g _ < <("$bench" "$tree" "$work/app" "$work/out" "$jobs" 2>"$work/stderr" ||
                { cat "$work/stderr" >&2; exit 1; })
            wall+=("$(awk -v w="$w" -v n="$listed" 'BEGIN {print w / n}')")
            cpu+=("$(awk -v c="$c" -v n="$listed" 'BEGIN {print c / n}')")
            rss+=("$m") gap+=("$g")
        done
        mw=$(printf '%s\n' "${wall[@]}" | median)
        per_file[$n,$jobs]=$mw
        printf '%-8s %-9s %7s %12.3f %12.3f %10.1f %10.1f\n' "$n" "$label" "$listed" "$mw" \
            "$(printf '%s\n' "${cpu[@]}" | median)" "$(printf '%s\n' "${rss[@]}" | maximum | awk '{print $1 / 1024}')" \
            "$(printf '%s\n' "${gap[@]}" | maximum)"
        grep -v XDG_RUNTIME_DIR "$work/stderr" | sed "s/^/    /" | sort | uniq -c | head -5 || true
    done
    rm -rf "$tree"
done

echo
echo "goals: < 3 ms a file at 10000; a file at 10000 within 1.25 x a file at 1000;"
echo "       < 300 MB and no event-loop gap > 100 ms at 100000 (peak MB and gap ms above: the largest of the runs)"
for jobs in 1 0; do
    if [ -n "${per_file[1000,$jobs]:-}" ] && [ -n "${per_file[10000,$jobs]:-}" ]; then
        printf 'ratio a file 10000 / 1000, %s: %.2f (goal <= 1.25)\n' "$([ "$jobs" = 1 ] && echo one at a time || echo all cores)" \
            "$(awk -v a="${per_file[10000,$jobs]}" -v b="${per_file[1000,$jobs]}" 'BEGIN {print a / b}')"
    fi
done
printf 'Load while measuring: %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"
