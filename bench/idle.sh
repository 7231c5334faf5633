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

if [ $# -lt 2 ]; then
    echo "usage: $0 LEXATON_BINARY GAME_DIR [SETTLE_SECONDS] [MEASURE_SECONDS]" >&2
    exit 2
fi
binary=$(realpath "$1")
game=$(realpath "$2")
settle=${3:-3}
measure=${4:-10}
[ -x "$binary" ] || { echo "not a program: $binary" >&2; exit 2; }
[ -d "$game" ] || { echo "not a folder: $game" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "Xvfb is missing (apt-get install xvfb)" >&2; exit 2; }

scratch=$(mktemp -d /tmp/lexaton-idle.XXXXXX)
xvfb_pid=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

# The X server picks a free display number itself and tells it on a pipe.
Xvfb -displayfd 3 -screen 0 2560x1600x24 -nolisten tcp 3>"$scratch/display" \
    >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$scratch/display" ] && break
    sleep 0.1
done
[ -s "$scratch/display" ] || { echo "Xvfb did not start:" >&2; cat "$scratch/xvfb.log" >&2; exit 1; }
display=":$(head -n1 "$scratch/display")"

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
