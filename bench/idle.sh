#!/bin/bash
# Idle cost of the windowed game: runs it under a virtual X server while it
# only waits for a key, and prints the CPU time it took over a window of
# seconds as a percentage of one core. Builds nothing itself.
#
#   bench/idle.sh LEXATON_BINARY GAME_DIR [SETTLE_SECONDS] [MEASURE_SECONDS]
#
# GAME_DIR is copied to a scratch folder first, so the run changes nothing in
# it. An empty GAME_DIR gives the missing-files screen, which also waits for
# a key. The measurement is made twice: with SDL's own choice of video driver
# and with the x11 driver named explicitly. Needs Xvfb (package xvfb).
set -euo pipefail
source "$(dirname "$(realpath "$0")")/common.bash"

if [ $# -lt 2 ]; then
    echo "usage: $0 LEXATON_BINARY GAME_DIR [SETTLE_SECONDS] [MEASURE_SECONDS]" >&2
    exit 2
fi
bench_program_and_folder "$1" "$2"
settle=${3:-3}
measure=${4:-10}

bench_scratch idle
bench_xvfb

ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() {  # user + system time of the process and all its threads
    sed 's/^.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'
}

# One run, with extra environment settings (NAME=VALUE) as arguments:
# prints the percentage of one core.
measure_run() {
    local label=$1; shift
    rm -rf "$scratch/game"
    cp -a "$game" "$scratch/game"
    (cd "$scratch/game" && exec env DISPLAY="$display" "$@" "$binary") \
        >"$scratch/game.log" 2>&1 &
    game_pid=$!
    sleep "$settle"
    if ! kill -0 "$game_pid" 2>/dev/null; then
        echo "$label: the game ended before the measurement:" >&2
        cat "$scratch/game.log" >&2
        game_pid=""
        return 1
    fi
    local start end
    start=$(cpu_ticks "$game_pid")
    sleep "$measure"
    end=$(cpu_ticks "$game_pid")
    kill "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
    game_pid=""
    awk -v t=$((end - start)) -v hz="$ticks_per_second" -v s="$measure" -v l="$label" \
        'BEGIN { printf "%-28s %6.2f %% of one core (%d ticks of 1/%d s in %d s)\n", l, 100 * t / hz / s, t, hz, s }'
}

echo "idle measurement of $binary in a copy of $game on display $display"
measure_run "default video driver:"
measure_run "SDL_VIDEODRIVER=x11:" SDL_VIDEODRIVER=x11
