#!/usr/bin/env bash
# Builds everything with AddressSanitizer (leak checks included) and UndefinedBehaviorSanitizer in build-asan/
# and runs the whole suite there. A report from any process fails the run: a test, the window started as a
# child, or an mp3enc started by a batch run, whose standard error the window keeps to itself.
# Usage: scripts/sanitize-test.sh [ctest arguments...]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$here/scripts/install-packages.sh"

build="$here/build-asan"
if [ ! -f "$build/build.ninja" ]; then
    # Debug: Qt's and our own assertions stay on (QList and QString check their indexes), and without
    # optimisation every report names the right line. Our code is thin beside the libraries it calls, so
    # the run is still quick. float-cast-overflow is not part of GCC's "undefined".
    launcher=()
    if command -v ccache >/dev/null; then
        launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${launcher[@]}" \
        -DCORVALEN_SANITIZE=address,undefined,float-cast-overflow -DCMAKE_CXX_FLAGS=-D_GLIBCXX_ASSERTIONS >&2
fi
cmake --build "$build" >&2

# Reports go to files, one per process: a child's standard error is often a pipe that a test or the
# window reads, and a report there would be lost or taken for the encoder's own message.
logs="$build/sanitizer-reports"
rm -rf "$logs"
mkdir -p "$logs"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:\
check_initialization_order=1:strict_string_checks=1:log_path=$logs/asan:log_exe_name=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$logs/ubsan:log_exe_name=1"

status=0
(cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" "$@") || status=$?

# An encoder left running by a closed window reports its leaks when it ends, after its test.
for _ in $(seq 120); do
    busy=0
    for exe in /proc/[0-9]*/exe; do
        case $(readlink "$exe" 2>/dev/null) in "$build"/*) busy=1 ;; esac
    done
    ((busy)) || break
    sleep 1
done

reports=("$logs"/*)
if [ -e "${reports[0]}" ]; then
    for report in "${reports[@]}"; do
        printf '\n==== %s\n' "${report#"$here"/}" >&2
        cat "$report" >&2
    done
    echo "sanitize-test: ${#reports[@]} sanitizer report(s), above" >&2
    exit 1
fi
((status == 0)) || exit "$status"
echo "sanitize-test: no sanitizer reports"
