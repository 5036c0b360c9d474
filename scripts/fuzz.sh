#!/usr/bin/env bash
# Builds every fuzz target of fuzz/ as a libFuzzer program (clang, with AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/, runs each for SECONDS on a copy of its seed corpus and prints one
# line per target: executions, coverage, crashes. Exits non-zero on any crash, leak or timeout; the inputs that
# caused them are left in build-fuzz/runs/<target>/artifacts/ (keep them in fuzz/corpus/<target>/ once mended).
# Usage: scripts/fuzz.sh [SECONDS]     (default 60; FUZZ_TARGETS="a b" runs only those targets)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-60}

"$here/scripts/install-packages.sh" clang-14 libclang-rt-14-dev

build="$here/build-fuzz"
started=$SECONDS
if [ ! -f "$build/build.ninja" ]; then
    launcher=()
    if command -v ccache >/dev/null; then
        launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
        -DCMAKE_CXX_COMPILER=clang++-14 -DCORVALEN_FUZZ=ON "${launcher[@]}" >&2
fi
cmake --build "$build" --target corvalen_fuzz >&2
echo "fuzz build: $((SECONDS - started)) s" >&2

# a small quarantine: inputs that allocate much (ten thousand arguments) then reuse memory instead of faulting in
# fresh pages, which runs them about a tenth faster and with a third of the memory
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:quarantine_size_mb=8
# the window program's targets reach system libraries (fontconfig through Qt) that keep memory to the end
export LSAN_OPTIONS=suppressions=$here/fuzz/lsan-suppressions.txt:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
failed=0
for exe in "$build"/fuzz/fuzz_*; do
    [ -f "$exe" ] && [ -x "$exe" ] || continue
    name=${exe##*/fuzz_}
    if [ -n "${FUZZ_TARGETS:-}" ] && [[ " $FUZZ_TARGETS " != *" $name "* ]]; then
        continue
    fi
    run="$build/runs/$name"
    rm -rf "$run"
    mkdir -p "$run/corpus" "$run/artifacts"
    cp -a "$here/fuzz/corpus/$name/." "$run/corpus/"
    # extra libFuzzer flags of a target, one a line (such as -max_len for long argument lists)
    flags=()
    if [ -f "$here/fuzz/$name.options" ]; then
        mapfile -t flags < <(grep -v '^#' "$here/fuzz/$name.options" | grep .)
    fi
    status=0
    "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$run/artifacts/" "${flags[@]}" "$run/corpus" >"$run/log" 2>&1 || status=$?
    executions=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$run/log" | awk '{print $2}' | tail -1)
    coverage=$(grep -o 'cov: [0-9]*' "$run/log" | awk '{print $2}' | tail -1)
    crashes=$(find "$run/artifacts" -type f | wc -l)
    printf '%-20s executions %10s   coverage %6s   crashes %d\n' "$name" "${executions:-?}" "${coverage:-?}" \
        "$crashes"
    if ((status != 0 || crashes > 0)); then
        failed=1
        echo "  $name failed (status $status); log: $run/log" >&2
        grep -m1 -E 'ERROR: |check failed|Timeout|out-of-memory|deadly signal' "$run/log" | sed 's/^/  /' >&2 || true
        find "$run/artifacts" -type f | sed 's/^/  input: /' >&2
    fi
done
exit $failed
