#!/usr/bin/env bash
# The window around the encoder, side by side in one run:
#   1. 200 two-second WAV files: the batch run of the Convert page (offscreen) against a plain loop of mp3enc
#      with the same switches; prints the extra time per file (goal: under 5 ms) and the window process's own
#      processor time per file, which a busy machine does not blur.
#   2. One long conversion: the processor time of the window process while it waits (goal: under 2 % of a core).
#   3. The run trace: the checkpoints of one converted file written to the settings store (goal: under 2 ms).
#   4. 16 twenty-second WAV files with "All cores" (one encoder per core) through the window, against the
#      plain sequential loop of mp3enc and against xargs -P <cores> of mp3enc (goals: at least 1.85 times
#      the loop on two cores, within 5 % of xargs).
# Usage: bench/engine.sh            (RUNS=N to change the runs per line, default 5; PARTS="1 2 3 4" to choose)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${RUNS:-5}
parts=${PARTS:-1 2 3 4}
cores=$(nproc)

"$here/scripts/install-packages.sh" findutils util-linux

build="$here/build-bench-engine"
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$here" -B "$build" -G Ninja >&2
fi
cmake --build "$build" --target mp3enc batchbench >&2
app="$build/bin"
bench="$build/bench/bin/batchbench"
export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d "${TMPDIR:-/tmp}/engine-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cc -O2 -o "$work/wavgen" "$here/bench/wavgen.c" -lm
echo "Generating 200 two-second WAVs, 16 twenty-second WAVs and a 5-minute WAV..." >&2
mkdir "$work/short" "$work/twenty" "$work/out" "$work/config"
for i in $(seq -w 1 200); do "$work/wavgen" "$work/short/s$i.wav" 2 44100 2; done
for i in $(seq -w 1 16); do "$work/wavgen" "$work/twenty/t$i.wav" 20 44100 2; done
"$work/wavgen" "$work/long.wav" 300 44100 2
files=("$work"/short/*.wav)
twenty=("$work"/twenty/*.wav)
wants() { [[ " $parts " == *" $1 "* ]]; }

now() { date +%s%N; }
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

plain_loop() { # the same conversions as the batch: mp3enc alone, its reports going nowhere
    local f start end
    rm -f "$work"/out/*
    start=$(now)
    for f in "${files[@]}"; do
        "$app/mp3enc" -b 128 -m j --nwh 3 -- "$f" "$work/out/$(basename "$f" .wav).mp3" 3>/dev/null
    done
    end=$(now)
    awk -v ns=$((end - start)) 'BEGIN {printf "%.1f\n", ns / 1e6}'
}

batch_run() { # the Convert page's own timing of its Start, without the program's start-up: wall ms, own processor ms
    rm -f "$work"/out/*
    "$bench" cpu "$app" "$work/out" "${files[@]}" 2>/dev/null | cut -d' ' -f1-2
}

# The window starts each encoder in a session of its own; with the kernel's autogroup scheduling every
# session gets its own share of a busy machine. The references below do the same (setsid), so that a
# loaded machine favours none of the three.
loop_twenty() { # 16 x 20 s, one after the other
    local f start end
    rm -f "$work"/out/*
    start=$(now)
    for f in "${twenty[@]}"; do
        setsid -w "$app/mp3enc" -b 128 -m j --nwh 3 -- "$f" "$work/out/$(basename "$f" .wav).mp3" 3>/dev/null
    done
    end=$(now)
    awk -v ns=$((end - start)) 'BEGIN {printf "%.1f\n", ns / 1e6}'
}

xargs_twenty() { # 16 x 20 s, one mp3enc per core
    local start end
    rm -f "$work"/out/*
    start=$(now)
    printf '%s\0' "${twenty[@]}" | xargs -0 -n 1 -P "$cores" sh -c \
        'exec setsid -w "$0" -b 128 -m j --nwh 3 -- "$2" "$1/$(basename "$2" .wav).mp3" 3>/dev/null' "$app/mp3enc" \
        "$work/out"
    end=$(now)
    awk -v ns=$((end - start)) 'BEGIN {printf "%.1f\n", ns / 1e6}'
}

window_twenty() { # 16 x 20 s through the Convert page with "All cores"
    rm -f "$work"/out/*
    "$bench" jobs "$cores" "$app" "$work/out" "${twenty[@]}" 2>/dev/null
}

printf '\n%-58s %10s\n' "line (median of $runs runs)" "ms"

if wants 1; then
    plain_loop >/dev/null # warm-up of caches, for both
    batch_run >/dev/null
    loop_ms=() batch_ms=()
    for ((r = 0; r < runs; r++)); do
        loop_ms+=("$(plain_loop)")
        batch_ms+=("$(batch_run)")
    done
    ml=$(printf '%s\n' "${loop_ms[@]}" | median)
    mb=$(printf '%s\n' "${batch_ms[@]}" | cut -d' ' -f1 | median)
    mc=$(printf '%s\n' "${batch_ms[@]}" | cut -d' ' -f2 | median)
    printf '%-58s %10s\n' "200 x 2 s, plain loop of mp3enc" "$ml"
    printf '%-58s %10s\n' "200 x 2 s, batch run of the window (offscreen)" "$mb"
    printf '%-58s %10.2f   (goal < 5)\n' "extra per file" "$(awk -v a="$mb" -v b="$ml" 'BEGIN {print (a - b) / 200}')"
    printf '%-58s %10.2f\n' "window's own processor time per file" "$(awk -v c="$mc" 'BEGIN {print c / 200}')"
fi

if wants 2; then
    cpu=()
    for ((r = 0; r < 3; r++)); do
        rm -f "$work"/out/*
        cpu+=("$("$bench" cpu "$app" "$work/out" "$work/long.wav" 2>/dev/null)")
    done
    cpu_line=$(printf '%s\n' "${cpu[@]}" | sort -n -k3 | sed -n 2p) # the median by share
    read -r wall own share <<<"$cpu_line"
    printf '%-58s %10s\n' "5 min WAV, wall time of the conversion" "$wall"
    printf '%-58s %10s\n' "5 min WAV, processor time of the window process" "$own"
    printf '%-58s %10s   (goal < 2)\n' "5 min WAV, window's share of one core in %" "$share"
fi

if wants 3; then
    trace=()
    "$bench" trace "$work/config" 100 >/dev/null 2>&1 # the ring of keys full from here on, as in a long batch
    for ((r = 0; r < runs; r++)); do
        trace+=("$("$bench" trace "$work/config" 200 2>/dev/null)")
    done
    mt=$(printf '%s\n' "${trace[@]}" | cut -d' ' -f1 | median)
    mtc=$(printf '%s\n' "${trace[@]}" | cut -d' ' -f2 | median)
    printf '%-58s %10s   (goal < 2)\n' "run trace per converted file (17 checkpoints)" "$mt"
    printf '%-58s %10s\n' "run trace per converted file, processor time" "$mtc"
fi

if wants 4; then
    loop_twenty >/dev/null # warm-up
    seq_ms=() xargs_ms=() all_ms=() speedups=() slowdowns=()
    for ((r = 0; r < runs; r++)); do
        # Side by side in every round, in turns, so that the machine's load hits all three alike; the
        # ratios are taken within each round as well, where the load was much the same.
        case $((r % 3)) in
        0) s=$(loop_twenty) x=$(xargs_twenty) a=$(window_twenty) ;;
        1) x=$(xargs_twenty) a=$(window_twenty) s=$(loop_twenty) ;;
        2) a=$(window_twenty) s=$(loop_twenty) x=$(xargs_twenty) ;;
        esac
        seq_ms+=("$s") xargs_ms+=("$x") all_ms+=("$a")
        speedups+=("$(awk -v s="$s" -v a="$a" 'BEGIN {print s / a}')")
        slowdowns+=("$(awk -v x="$x" -v a="$a" 'BEGIN {print (a / x - 1) * 100}')")
    done
    ms=$(printf '%s\n' "${seq_ms[@]}" | median)
    mx=$(printf '%s\n' "${xargs_ms[@]}" | median)
    ma=$(printf '%s\n' "${all_ms[@]}" | median)
    printf '%-58s %10s\n' "16 x 20 s, sequential loop of mp3enc" "$ms"
    printf '%-58s %10s\n' "16 x 20 s, xargs -P $cores of mp3enc" "$mx"
    printf '%-58s %10s\n' "16 x 20 s, window with \"All cores\" ($cores encoders)" "$ma"
    printf '%-58s %10.2f   (goal >= 1.85 on 2 cores)\n' "speed-up of the window over the loop" \
        "$(awk -v s="$ms" -v a="$ma" 'BEGIN {print s / a}')"
    printf '%-58s %10.1f   (goal <= 5)\n' "window against xargs, % slower" \
        "$(awk -v x="$mx" -v a="$ma" 'BEGIN {print (a / x - 1) * 100}')"
    printf '%-58s %10.2f\n' "speed-up, median of the rounds' own ratios" "$(printf '%s\n' "${speedups[@]}" | median)"
    printf '%-58s %10.1f\n' "against xargs, median of the rounds' own ratios, %" \
        "$(printf '%s\n' "${slowdowns[@]}" | median)"
fi
printf '\nLoad while measuring: %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"
