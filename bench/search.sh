#!/usr/bin/env bash
# "Add Directory..." through the window against find(1): a tree of 30000 empty WAV files in 300 folders,
# both timed side by side in one run (medians), plus the longest event gap and the peak memory.
# Usage: bench/search.sh [build dir] [rounds]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$here/build}
rounds=${2:-9}
"$here/scripts/install-packages.sh"

if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
fi
cmake --build "$build" --target searchbench >&2

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
for d in $(seq -w 0 299); do
    mkdir "$tree/folder$d"
    (cd "$tree/folder$d" && touch $(seq -f "track%03g.wav" 0 99))
done
echo "tree: $(find "$tree" -type f | wc -l) files in $(find "$tree" -mindepth 1 -type d | wc -l) folders"

# The window needs a display; without one it runs on the offscreen platform.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
fi
"$build/bench/bin/searchbench" "$tree" "$rounds"
