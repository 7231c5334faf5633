#!/bin/bash
# What waiting costs and how fast the game answers, in the window, on one
# virtual X server in one run, beside the emulator a player would otherwise
# use: DOSBox running a tiny DOS program that this script writes itself
# (it sets the EGA mode 10h and waits for a key), where dosbox is installed.
# Prints one table:
#
#   CPU at the main screen waiting for a key (% of one core), the wake-ups a
#   second meanwhile, the CPU with the line editor's cursor blinking, the
#   time from a key press to the changed picture (median), the time from the
#   launch to the title picture (median of 9), the resident memory and
#   threads at the main screen, and KEYPOLL calls a second in a tight loop.
#
#   bench/waiting.sh LEXATON_BINARY GAME_DIR [SECONDS]
#
# SECONDS (default 20) is the length of each idle measurement. GAME_DIR is
# copied first, so the run changes nothing in it. The line editor and the
# KEYPOLL loop run in lexaton-bench-window, built beside the game. Needs
# Xvfb, xdotool, a C compiler, the X test extension's headers (libxtst-dev)
# and SDL2's (libsdl2-dev); dosbox for its column.
set -euo pipefail
source "$(dirname "$(realpath "$0")")/common.bash"

if [ $# -lt 2 ]; then
    echo "usage: $0 LEXATON_BINARY GAME_DIR [SECONDS]" >&2
    exit 2
fi
bench_program_and_folder "$1" "$2"
seconds=${3:-20}
here=$(dirname "$(realpath "$0")")
helper=$(dirname "$binary")/lexaton-bench-window
[ -x "$helper" ] || { echo "lexaton-bench-window is missing beside $binary" >&2; exit 2; }
for tool in xdotool cc pkg-config; do
    command -v $tool >/dev/null || { echo "$tool is missing" >&2; exit 2; }
done

bench_scratch waiting
cc -shared -fPIC -O2 $(pkg-config --cflags sdl2) -o "$scratch/present_log.so" "$here/present_log.c" -ldl
cc -O2 -o "$scratch/keysend" "$here/keysend.c" -lX11 -lXtst
bench_xvfb
export DISPLAY="$display"
unset WAYLAND_DISPLAY

# CPU time in ns of a process and all its threads (the scheduler's own
# count, finer than the clock ticks of /proc/PID/stat).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d", s }'; }
# Times its threads went to sleep or were put aside: one a wake-up.
switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { s += $2 } END { printf "%d", s }'
}
status_field() { awk -v f="$2:" '$1 == f { print $2 }' /proc/"$1"/status; }
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "-" }'; }

# launch NAME [ENV=VALUE...] -- PROGRAM [ARGS...]: starts a program in a
# fresh copy of the game folder; sets game_pid and launched (ns).
launch() {
    local name=$1; shift
    local env=()
    while [ "$1" != "--" ]; do env+=("$1"); shift; done
    shift
    rm -rf "$scratch/game"
    cp -a "$game" "$scratch/game"
    launched=$(date +%s%N)
    (cd "$scratch/game" && exec env "${env[@]}" "$@") >"$scratch/$name.log" 2>&1 &
    game_pid=$!
}
# Asks the program to end (SIGTERM, the close of the window for SDL), and
# ends it outright if it has not within two seconds.
stop() {
    [ -n "${game_pid:-}" ] || return 0
    kill "$game_pid" 2>/dev/null || true
    for _ in $(seq 40); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -KILL "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
    game_pid=""
}

# idle NAME: over the measuring window, the CPU as % of one core and the
# wake-ups a second; then the resident memory (MB) and threads.
idle() {
    kill -0 "$game_pid" 2>/dev/null || { echo "$1 ended early:" >&2; cat "$scratch/$1.log" >&2; exit 1; }
    local c0 s0 c1 s1
    c0=$(cpu_ns "$game_pid"); s0=$(switches "$game_pid")
    sleep "$seconds"
    c1=$(cpu_ns "$game_pid"); s1=$(switches "$game_pid")
    awk -v c=$((c1 - c0)) -v s=$((s1 - s0)) -v t="$seconds" \
        'BEGIN { printf "%.3f %.1f", 100 * c / 1e9 / t, s / t }'
    printf ' %s %s\n' "$(awk '{ printf "%.1f", $1 / 1024 }' <<<"$(status_field "$game_pid" VmRSS)")" \
        "$(status_field "$game_pid" Threads)"
}

# first_present LOG FROM MIN_LIT: ms from FROM (ns) to the first present at
# or after it with at least MIN_LIT lit pixels (-1: any), or nothing.
first_present() {
    [ -f "$1" ] || return 0
    awk -v t="$2" -v lit="$3" '$2 == "present" && $1 >= t && ($3 >= lit || lit < 0) {
        printf "%.1f", ($1 - t) / 1e6; exit }' "$1"
}
# wait_present LOG MIN_LIT: until such a present is in the log (10 s at most).
wait_present() {
    for _ in $(seq 200); do
        [ -n "$(first_present "$1" 0 "$2")" ] && return 0
        sleep 0.05
    done
    return 1
}

# main_screen NAME: from the title to the main screen of a game folder
# with no player on record, as a player gets there: the first player's
# initials typed (AB, Enter), then that player chosen (1) on the roster.
main_screen() {
    sleep 5  # the title sequence lasts about 3 s
    local window
    window=$(xdotool search --name '^LEXATON$' | head -n1)
    [ -n "$window" ] || { echo "$1: no LEXATON window" >&2; exit 1; }
    xdotool windowfocus --sync "$window"
    "$scratch/keysend" "$scratch/$1.roster" a 150 b 150 Return 1500 1 1500
}

echo "bench/waiting.sh: $binary and $helper in a copy of $game; DOSBox: $(command -v dosbox || echo none)"
echo "one virtual X server $display (2560 x 1600), idle figures over $seconds s each; the game's window"
echo "opens at 1280 x 960 there"
echo

# The game at its main screen, waiting for a key: CPU, wake-ups, memory.
launch game -- "$binary"
main_screen game
read -r lx_cpu lx_wake lx_rss lx_threads < <(idle game)
stop

# The line editor with its blinking cursor.
launch editor -- "$helper" editor
sleep 2
read -r lx_edit_cpu lx_edit_wake _ _ < <(idle editor)
stop

# Key press to the changed picture: the word list opened with C and
# closed with Esc, nine times, and a step down the list.
launch latency LD_PRELOAD="$scratch/present_log.so" LEXATON_PRESENT_LOG="$scratch/presents" -- "$binary"
main_screen latency
keys=()
for _ in $(seq 9); do keys+=(c 600 Down 400 Escape 600); done
"$scratch/keysend" "$scratch/keys" "${keys[@]}"
stop
lx_latency=$(while read -r sent _ _; do first_present "$scratch/presents" "$sent" -1; echo; done \
    <"$scratch/keys" | grep . | median)
lx_latencies=$(while read -r sent _ _; do first_present "$scratch/presents" "$sent" -1; printf ' '; done <"$scratch/keys")

# Launch to the title picture (the first present with more than a few lit
# pixels), nine times.
for run in $(seq 9); do
    rm -f "$scratch/start"
    launch start LD_PRELOAD="$scratch/present_log.so" LEXATON_PRESENT_LOG="$scratch/start" -- "$binary"
    wait_present "$scratch/start" 1000 || true
    first_present "$scratch/start" "$launched" 1000; echo
    stop
done >"$scratch/titles"
lx_title=$(grep . "$scratch/titles" | median)

lx_polls=$("$helper" keypoll 3 2>"$scratch/keypoll.log" || echo -)
presents=$(for size in "640 480" "1280 960" "2560 1600"; do "$helper" present $size 2>/dev/null || true; done)

# DOSBox: mode 10h, then wait for a key (int 16h), then back to DOS.
dos_cpu=- dos_wake=- dos_rss=- dos_threads=- dos_window=-
if command -v dosbox >/dev/null; then
    mkdir -p "$scratch/dos" "$scratch/home"
    #             mov ax,0010h  int 10h  mov ah,0  int 16h  mov ax,4C00h  int 21h
    printf '\xb8\x10\x00\xcd\x10\xb4\x00\xcd\x16\xb8\x00\x4c\xcd\x21\xc3' >"$scratch/dos/WAIT.COM"
    dosbox_run() { launch dosbox HOME="$scratch/home" "$@" -- dosbox "$scratch/dos/WAIT.COM"; }
    dosbox_run
    sleep 5
    read -r dos_cpu dos_wake dos_rss dos_threads < <(idle dosbox)
    stop
    for run in $(seq 9); do
        rm -f "$scratch/dstart"
        dosbox_run LD_PRELOAD="$scratch/present_log.so" LEXATON_PRESENT_LOG="$scratch/dstart"
        wait_present "$scratch/dstart" -1 || true
        first_present "$scratch/dstart" "$launched" -1; echo
        stop
    done >"$scratch/dtitles"
    dos_window="window at $(grep . "$scratch/dtitles" | median)"
fi

row() { printf '| %s | %s | %s | %s |\n' "$@"; }
row "Figure" "LEXATON" "DOSBox" "Goal"
row "---" "---" "---" "---"
row "CPU at the main screen waiting for a key, % of one core over $seconds s" "$lx_cpu" "$dos_cpu" "under 0.05"
row "wake-ups a second while waiting" "$lx_wake" "$dos_wake" "at most 2"
row "CPU with the line editor's cursor blinking, %" "$lx_edit_cpu" "–" "under 1"
row "key press to the changed picture, median, ms" "$lx_latency" "–" "under 16.7"
row "launch to the title picture, median of 9, ms" "$lx_title" "$dos_window" "under 80"
row "resident memory at the main screen, MB (threads)" "$lx_rss ($lx_threads)" "$dos_rss ($dos_threads)" "under 40"
row "KEYPOLL calls a second in a tight loop with no key" "$lx_polls" "–" "over 1 000 000"
echo
echo "key to picture, each key (ms): $lx_latencies"
echo "launch to title, each run (ms): $(tr '\n' ' ' <"$scratch/titles")"
[ -s "$scratch/dtitles" ] 2>/dev/null && echo "DOSBox launch to first picture, each run (ms): $(tr '\n' ' ' <"$scratch/dtitles")"
echo "wake-ups a second with the editor's cursor blinking: $lx_edit_wake"
echo "presents (the picture drawn by the program into the window's own pixels):"
echo "$presents"
