#!/bin/bash
# Start-up of the windowed game under a virtual X server: how long from the
# launch until the title picture is on screen, and how long the title
# sequence lasts until the main screen appears. A small shim (present_log.c,
# built here into a scratch folder) notes every frame handed to SDL and
# every present.
#
#   bench/startup.sh LEXATON_BINARY GAME_DIR [RUNS]
#
# The title picture is the first frame with more than a few lit pixels; the
# main screen is the last frame before the game sits waiting for a key. The
# design's own waits in the title add up to at most 53.6 ticks (2.94 s):
# two waits of one second (18 ticks each), six title words of a 0.1-tick
# tone and 2 ticks each, then 2 and 3 ticks. Needs Xvfb and a C compiler.
set -euo pipefail
source "$(dirname "$(realpath "$0")")/common.bash"

if [ $# -lt 2 ]; then
    echo "usage: $0 LEXATON_BINARY GAME_DIR [RUNS]" >&2
    exit 2
fi
bench_program_and_folder "$1" "$2"
runs=${3:-5}
here=$(dirname "$(realpath "$0")")

bench_scratch startup

cc -shared -fPIC -O2 -o "$scratch/present_log.so" "$here/present_log.c" -ldl

bench_xvfb

echo "start-up of $binary in a copy of $game on display $display, $runs runs"
printf '%-5s %14s %14s %14s\n' run "window (ms)" "title (ms)" "sequence (s)"
for run in $(seq "$runs"); do
    rm -rf "$scratch/game" "$scratch/log"
    cp -a "$game" "$scratch/game"
    launch=$(date +%s%N)
    (cd "$scratch/game" && exec env DISPLAY="$display" LD_PRELOAD="$scratch/present_log.so" \
        LEXATON_PRESENT_LOG="$scratch/log" "$binary") >"$scratch/game.log" 2>&1 &
    game_pid=$!
    sleep 5  # the title lasts about 3 s; then the game waits for a key
    kill "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
    game_pid=""
    awk -v t0="$launch" -v run="$run" '
        $2 == "present" && !first { first = $1 }
        $2 == "update" && $3 > 1000 && !title_frame { title_frame = 1; want = 1; next }
        $2 == "present" && want == 1 { title = $1; want = 0 }
        $2 == "update" { last_update = 1 }
        $2 == "present" && last_update { main = $1; last_update = 0 }
        END {
            if (!title) { print run ": no title frame was seen" > "/dev/stderr"; exit 1 }
            printf "%-5s %14.1f %14.1f %14.3f\n", run, (first - t0) / 1e6, (title - t0) / 1e6, (main - title) / 1e9
        }' "$scratch/log"
done | tee "$scratch/table"
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "median: window $(awk '{print $2}' "$scratch/table" | median) ms," \
     "title picture $(awk '{print $3}' "$scratch/table" | median) ms after launch," \
     "title sequence $(awk '{print $4}' "$scratch/table" | median) s"
