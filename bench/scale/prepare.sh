# Sourced by bench/scale.sh and bench/skipdone.sh, with `here` set to the repository: builds scalebench in
# $BUILD (default build-bench-scale), makes a work folder that goes when the script ends, and compiles the
# encoder that answers at once into $work/instantenc.
build=${BUILD:-$here/build-bench-scale}

"$here/scripts/install-packages.sh" findutils

if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
fi
cmake --build "$build" --target scalebench >&2
bench="$build/bench/bin/scalebench"
export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d "${TMPDIR:-/tmp}/scale-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/app"
cc -O2 -o "$work/instantenc" "$here/bench/scale/instantenc.c"

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

# N empty WAV files, a thousand to a folder, every name its own (the outputs share one folder).
make_tree() {
    local n=$1 tree="$work/tree$1" d
    mkdir "$tree"
    for ((d = 0; d * 1000 < n; d++)); do
        mkdir "$tree/d$d"
        (cd "$tree/d$d" && seq -f "d${d}-%04g.wav" 0 $((n - d * 1000 < 1000 ? n - d * 1000 - 1 : 999)) | xargs touch)
    done
    echo "$tree"
}
