#!/bin/bash
# What waiting costs and how fast the game answers, in the window, on one
# virtual X server in one run, beside the emulator a player would otherwise
# use: DOSBox running a tiny DOS program that this script writes itself
# (it sets the EGA mode 10h and waits for a key), where dosbox is installed.
# Prints one table:
#
#   CPU at the main screen waiting for a key (% of one core), the wake-ups a
#   second meanwhile, the CPU with the line editor's cursor blinking, the
#   time from a key press to the changed picture (median), and from a mouse
#   click to it, the time from the
#   launch to the title picture (median of 9), the resident memory and
#   threads at the main screen, and KEYPOLL calls a second in a tight loop;
#   then, with a sound server running (a private PulseAudio server with a
#   null sink, where pulseaudio is installed): the CPU and wake-ups at the
#   main screen from 1 s to 10 s after a sound and from 10 s on, between the
#   keys of a puzzle in which each key sounds, the delay of a tone after the
#   audio device has rested, and DOSBox waiting with its sound on; last, one
#   custom word search of RELATION in the window (custom_search_window, see
#   bench_custom_search.cpp): its processor time against its time to the
#   last new word, and the time-of-day texts it made.
#
#   bench/waiting.sh LEXATON_BINARY GAME_DIR [SECONDS]
#
# SECONDS (default 20) is the length of each idle measurement. GAME_DIR is
# copied first, so the run changes nothing in it. The line editor, the
# KEYPOLL loop and the tones run in lexaton-bench-window, built beside the
# game. Needs Xvfb, xdotool, a C compiler, the X test extension's headers
# (libxtst-dev) and SDL2's (libsdl2-dev); dosbox for its column; pulseaudio
# (and pacat, of pulseaudio-utils) for the figures with a sound server.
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
# awk's "%d" stops at 2^31 - 1 (2.1 s) here: the sum is printed as a
# float with no decimals, exact to 2^53 ns.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f", s }'; }
# Times its threads went to sleep or were put aside: one a wake-up.
switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { s += $2 } END { printf "%.0f", s }'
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

# idle NAME [SECONDS]: over the measuring window (default $seconds), the CPU
# as % of one core and the wake-ups a second; then the resident memory (MB)
# and threads.
idle() {
    kill -0 "$game_pid" 2>/dev/null || { echo "$1 ended early:" >&2; cat "$scratch/$1.log" >&2; exit 1; }
    local c0 s0 c1 s1 length=${2:-$seconds}
    c0=$(cpu_ns "$game_pid"); s0=$(switches "$game_pid")
    sleep "$length"
    c1=$(cpu_ns "$game_pid"); s1=$(switches "$game_pid")
    awk -v c=$((c1 - c0)) -v s=$((s1 - s0)) -v t="$length" \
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

# A click to the changed picture, the same way: Choose Word clicked on the
# menu, the second row of the list, then the list's <Esc>=Cancel hint,
# nine times. The window's place and size on the root window give each
# pixel of the screen's place there.
launch clicks LD_PRELOAD="$scratch/present_log.so" LEXATON_PRESENT_LOG="$scratch/click-presents" -- "$binary"
main_screen clicks
eval "$(xdotool getwindowgeometry --shell "$(xdotool search --name '^LEXATON$' | head -n1)")"
at() { echo "click:$((X + (2 * $1 + 1) * WIDTH / 1280)),$((Y + (2 * $2 + 1) * HEIGHT / 700))"; }
clicks=()
for _ in $(seq 9); do clicks+=("$(at 40 271)" 600 "$(at 480 49)" 400 "$(at 320 251)" 600); done
"$scratch/keysend" "$scratch/clicks" "${clicks[@]}"
stop
lx_click_latency=$(while read -r sent _ _; do first_present "$scratch/click-presents" "$sent" -1; echo; done \
    <"$scratch/clicks" | grep . | median)
lx_click_count=$(while read -r sent _ _; do first_present "$scratch/click-presents" "$sent" -1; echo; done \
    <"$scratch/clicks" | grep -c . || true)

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

# With a sound server: the game at its main screen after a sound (the sound
# turned off with T and on again with T, which plays its tone), then in a
# puzzle where each key checks the empty word (the notice and the buzz).
lx_s1_cpu=- lx_s1_wake=- lx_s10_cpu=- lx_s10_wake=- lx_keys_cpu=- lx_keys_wake=- lx_puzzle_cpu=-
lx_puzzle_wake=- lx_tone=- lx_tone_asleep=- dos_s_cpu=- dos_s_wake=- lx_s1_rss=- lx_s1_threads=- lx_s10_rss=-
lx_s10_threads=- sound_note="no sound server (pulseaudio is not installed)"
bench_pulse
if [ ${#pulse_env[@]} -gt 0 ]; then
    sound_note="PulseAudio $(pulseaudio --version | awk '{ print $2 }'), a private server, a null sink kept running by pacat playing silence"
    bench_pulse_keeper start
    launch sound "${pulse_env[@]}" SDL_AUDIODRIVER=pulseaudio -- "$binary"
    main_screen sound
    "$scratch/keysend" "$scratch/sound.keys" t 1500 t 0
    sleep 1.1  # the tone lasts 27 ms: from 1 s after its end
    read -r lx_s1_cpu lx_s1_wake lx_s1_rss lx_s1_threads < <(idle sound 8.9)
    sleep 0.5
    read -r lx_s10_cpu lx_s10_wake lx_s10_rss lx_s10_threads < <(idle sound)
    "$scratch/keysend" "$scratch/sound.keys" c 1500 Return 1500
    # Down every 5 s; each check shows its notice for 1 s, then buzzes for
    # 125 ms. Measured from 3 s to 5 s after each key, and over the whole.
    keys=6 between_cpu=0 between_switches=0
    p0=$(cpu_ns "$game_pid"); q0=$(switches "$game_pid")
    for _ in $(seq $keys); do
        "$scratch/keysend" "$scratch/sound.keys" Down 3000
        c0=$(cpu_ns "$game_pid"); s0=$(switches "$game_pid")
        sleep 2
        c1=$(cpu_ns "$game_pid"); s1=$(switches "$game_pid")
        between_cpu=$((between_cpu + c1 - c0)) between_switches=$((between_switches + s1 - s0))
    done
    p1=$(cpu_ns "$game_pid"); q1=$(switches "$game_pid")
    kill -0 "$game_pid" 2>/dev/null || { echo "the game ended early:" >&2; cat "$scratch/sound.log" >&2; exit 1; }
    read -r lx_keys_cpu lx_keys_wake < <(awk -v c=$between_cpu -v s=$between_switches -v t=$((2 * keys)) \
        'BEGIN { printf "%.3f %.1f\n", 100 * c / 1e9 / t, s / t }')
    read -r lx_puzzle_cpu lx_puzzle_wake < <(awk -v c=$((p1 - p0)) -v s=$((q1 - q0)) -v t=$((5 * keys)) \
        'BEGIN { printf "%.3f %.1f\n", 100 * c / 1e9 / t, s / t }')
    stop
    # A tone after the device rested, and one while it is still open; then
    # the same on the null sink left to sleep between its ticks.
    lx_tone=$(env "${pulse_env[@]}" SDL_AUDIODRIVER=pulseaudio "$helper" tone-delay 7 2>>"$scratch/tone.log" || echo -)
    bench_pulse_keeper stop
    lx_tone_asleep=$(env "${pulse_env[@]}" SDL_AUDIODRIVER=pulseaudio "$helper" tone-delay 7 2>>"$scratch/tone.log" || echo -)
    if command -v dosbox >/dev/null; then
        dosbox_run "${pulse_env[@]}" SDL_AUDIODRIVER=pulse
        sleep 5
        read -r dos_s_cpu dos_s_wake _ _ < <(idle dosbox)
        stop
    fi
fi
read -r tone_rested tone_open tone_rested_last tone_open_last tone_rests _ <<<"$lx_tone - - - - -"

# One custom word search of RELATION in the window, to its own end (31 s
# after its last new word), without a sound device as in custom_search.sh:
# the processor time it used against its time to the last word, and the
# time-of-day texts it made.
search=$(dirname "$binary")/bench/custom_search_window
cs_cpu=- cs_last=- cs_end=- cs_texts=- cs_candidates=-
if [ -x "$search" ]; then
    rm -rf "$scratch/game" && cp -a "$game" "$scratch/game"
    if env SDL_AUDIODRIVER=dummy "$search" "$scratch/game" 60 RELATION >"$scratch/search.out" 2>"$scratch/search.log"; then
        read -r cs_candidates cs_last cs_end cs_cpu cs_texts < <(awk '$1 == "RELATION" { print $4, $8, $9, $10, $11 }' \
            "$scratch/search.out")
    fi
fi

row() { printf '| %s | %s | %s | %s |\n' "$@"; }
row "Figure" "LEXATON" "DOSBox" "Goal"
row "---" "---" "---" "---"
row "CPU at the main screen waiting for a key, % of one core over $seconds s" "$lx_cpu" "$dos_cpu" "under 0.05"
row "wake-ups a second while waiting" "$lx_wake" "$dos_wake" "at most 2"
row "CPU with the line editor's cursor blinking, %" "$lx_edit_cpu" "–" "under 1"
row "key press to the changed picture, median, ms" "$lx_latency" "–" "under 16.7"
row "click to the changed picture, median, ms ($lx_click_count of 27 clicks changed it)" "$lx_click_latency" "–" "under 16.7"
row "launch to the title picture, median of 9, ms" "$lx_title" "$dos_window" "under 80"
row "resident memory at the main screen, MB (threads)" "$lx_rss ($lx_threads)" "$dos_rss ($dos_threads)" "under 40"
row "KEYPOLL calls a second in a tight loop with no key" "$lx_polls" "–" "over 1 000 000"
row "with a sound server: CPU 1 s to 10 s after a sound, % (DOSBox: waiting, its sound on)" "$lx_s1_cpu" "$dos_s_cpu" "under 0.05"
row "wake-ups a second then" "$lx_s1_wake" "$dos_s_wake" "at most 2"
row "with a sound server: CPU from 10 s after a sound on, %" "$lx_s10_cpu" "–" "under 0.05"
row "wake-ups a second then" "$lx_s10_wake" "–" "at most 2"
row "in a puzzle, a key that sounds every 5 s: CPU between keys (3 s to 5 s after each), %" "$lx_keys_cpu" "–" "under 0.05"
row "wake-ups a second between keys" "$lx_keys_wake" "–" "at most 2"
row "the same puzzle over the whole 30 s, keys and sounds included: CPU %, wake-ups a second" "$lx_puzzle_cpu, $lx_puzzle_wake" "–" "–"
row "a tone after the audio device rested: ms to the device's request for its first sample, median of 7" "$tone_rested" "–" "under 10"
row "CPU of one custom search of RELATION, s (its time to the last word, s)" "$cs_cpu ($cs_last)" "–" "at most the time to the last word + 1"
row "time-of-day texts made in that search of $cs_end s ($cs_candidates candidates)" "$cs_texts" "–" "one a new word and a change of second"
echo
echo "with a sound server, resident memory (MB) and threads: 1 s to 10 s after a sound $lx_s1_rss ($lx_s1_threads)," \
    "from 10 s on $lx_s10_rss ($lx_s10_threads)"
echo "sound: $sound_note"
if [ "$lx_tone" != - ]; then
    echo "tone of 11 ms, ms from the call to the device's request for its first / its last sample (medians of 7):"
    echo "  after a rest $tone_rested / $tone_rested_last, with the device open $tone_open / $tone_open_last" \
        "(-1: not asked for before the sound was over); $tone_rests found the device at rest"
    read -r a b c d e _ <<<"$lx_tone_asleep - - - - -"
    echo "  on the null sink with nothing else playing (it asks a new stream for its second buffer at its next"
    echo "  2-second tick): after a rest $a / $c, with the device open $b / $d; $e found the device at rest"
fi
echo "key to picture, each key (ms): $lx_latencies"
echo "launch to title, each run (ms): $(tr '\n' ' ' <"$scratch/titles")"
[ -s "$scratch/dtitles" ] 2>/dev/null && echo "DOSBox launch to first picture, each run (ms): $(tr '\n' ' ' <"$scratch/dtitles")"
echo "wake-ups a second with the editor's cursor blinking: $lx_edit_wake"
echo "presents (the picture drawn by the program into the window's own pixels):"
echo "$presents"
