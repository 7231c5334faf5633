#!/bin/bash
# Idle cost of the windowed game in each screen that waits for a key: the
# main screen, the word list, the directions viewer and the quit
# confirmation, under a virtual X server, as a percentage of one core. Keys
# are sent with xdotool; for each key the script also gives the time from
# sending it until the changed screen was presented (present_log.c, built
# here into a scratch folder, notes every frame).
#
#   bench/idle_states.sh LEXATON_BINARY GAME_DIR [MEASURE_SECONDS]
#
# GAME_DIR is copied first, so the run changes nothing in it. Needs Xvfb,
# xdotool and a C compiler. (bench/idle.sh measures one wait on its own.)
set -euo pipefail
source "$(dirname "$(realpath "$0")")/common.bash"

if [ $# -lt 2 ]; then
    echo "usage: $0 LEXATON_BINARY GAME_DIR [MEASURE_SECONDS]" >&2
    exit 2
fi
bench_program_and_folder "$1" "$2"
measure=${3:-10}
here=$(dirname "$(realpath "$0")")
for tool in xdotool cc; do
    command -v $tool >/dev/null || { echo "$tool is missing" >&2; exit 2; }
done

bench_scratch states

cc -shared -fPIC -O2 -o "$scratch/present_log.so" "$here/present_log.c" -ldl

bench_xvfb
export DISPLAY="$display"

ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() {  # user + system time of the process and all its threads
    sed 's/^.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'
}

cp -a "$game" "$scratch/game"
(cd "$scratch/game" && exec env LD_PRELOAD="$scratch/present_log.so" \
    LEXATON_PRESENT_LOG="$scratch/log" "$binary") >"$scratch/game.log" 2>&1 &
game_pid=$!
sleep 5  # the title sequence lasts about 3 s
kill -0 "$game_pid" 2>/dev/null || { echo "the game ended:" >&2; cat "$scratch/game.log" >&2; exit 1; }
window=$(xdotool search --name '^LEXATON$' | head -n1)
[ -n "$window" ] || { echo "no LEXATON window" >&2; exit 1; }
xdotool windowfocus --sync "$window"

# key KEYS...: sends them, waits for the screen to settle, prints the time
# from sending the last one to the first present after it.
key() {
    local sent
    sent=$(date +%s%N)
    xdotool key "$@"
    sleep 1
    awk -v t="$sent" '$2 == "present" && $1 > t { printf "%.1f", ($1 - t) / 1e6; found = 1; exit }
                      END { if (!found) printf "-" }' "$scratch/log"
}

# idle LABEL: the CPU time over the measuring window, as % of one core.
idle() {
    local start end
    start=$(cpu_ticks "$game_pid")
    sleep "$measure"
    end=$(cpu_ticks "$game_pid")
    awk -v t=$((end - start)) -v hz="$ticks_per_second" -v s="$measure" -v l="$1" -v lat="$2" \
        'BEGIN { printf "%-26s %6.2f %% of one core  (key to screen %s ms)\n", l, 100 * t / hz / s, lat }'
}

echo "idle measurement of $binary on display $DISPLAY, $measure s a screen"
idle "main screen:" "-"
idle "word list (C):" "$(key c)"
latency=$(key Escape)
idle "directions viewer (G):" "$(key g)"
latency=$(key Escape)
idle "quit confirmation (Q):" "$(key q)"
latency=$(key n)
idle "puzzle (C, Enter):" "$(key c >/dev/null; key Return)"
echo "back to the main screen after N: $latency ms"
