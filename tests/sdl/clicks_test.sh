#!/bin/bash
# The game in its window played by mouse clicks only (xdotool), on an X
# server that tests/sdl/under_xvfb.sh started: the player chosen on the
# roster, a master word chosen from the list, its tiles taken, the word
# checked and the game quit by its Y. The progress file it saves must be
# the one the scripted runner saves for the same presses as tap lines.
#
# The window's picture once the word is checked must be the runner's shot
# at that moment as the window draws it (test_sdl's WindowShot compares).
#
#   under_xvfb.sh tests/sdl/clicks_test.sh LEXATON LEXATON-HEADLESS GAME_DIR TEST_SDL
set -uo pipefail
lexaton=$1 headless=$2 game=$3 test_sdl=$4
if ! command -v xdotool >/dev/null 2>&1 || ! command -v xwd >/dev/null 2>&1; then
    echo "SKIPPED: clicking in the window needs xdotool and xwd (apt-get install xdotool x11-apps)"
    exit 77
fi
work=$(mktemp -d /tmp/lexaton-clicks-XXXXXX)
game_pid=
trap '[ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null; rm -rf "$work"' EXIT
echo "leak:libdbus-1.so" >"$work/lsan.supp"
export LSAN_OPTIONS="suppressions=$work/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export SDL_AUDIODRIVER=dummy

# Player AB, made as on a first start, in two copies of the folder.
cp -r "$game" "$work/first"
printf 'type ab\nkey Enter\n' >"$work/first.script"
"$headless" --script "$work/first.script" --dir "$work/first" --out "$work" >/dev/null 2>&1 ||
    { echo "FAIL: no player could be made"; exit 1; }
cp -r "$work/first" "$work/window"
cp -r "$work/first" "$work/runner"

# The presses, as pixels of the 640 x 350 screen: " 1 = AB", <C>hoose
# Word, the highlighted first master word (twice: highlight, then choose),
# its tiles 1, 2 and 3, the typed word (checks it), <Q>uit, <Y>es.
presses=("220 145" "40 271" "480 35" "480 35" "96 156" "129 156" "162 156" "200 205" "260 328" "165 126")
checked=7  # the press after which both pictures are compared
for i in "${!presses[@]}"; do
    echo "tap ${presses[$i]}"
    [ "$i" = "$checked" ] && echo "shot checked"
done >"$work/taps.script"
"$headless" --script "$work/taps.script" --dir "$work/runner" --out "$work" >/dev/null 2>&1 ||
    { echo "FAIL: the runner did not play the taps"; exit 1; }

cd "$work/window" || exit 1
"$lexaton" >"$work/game.out" 2>&1 &
game_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^LEXATON$' | head -n1)
[ -n "$window" ] || { echo "FAIL: no window came"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"  # WIDTH, HEIGHT
# The 4:3 picture as large as the window allows, centred.
if [ $((WIDTH * 480)) -gt $((HEIGHT * 640)) ]; then ph=$HEIGHT pw=$((HEIGHT * 640 / 480)); else pw=$WIDTH ph=$((WIDTH * 480 / 640)); fi
px=$(((WIDTH - pw) / 2)) py=$(((HEIGHT - ph) / 2))
# The window's pixel at the screen's (x, y), as "R G B" of 16 bits.
window_pixel() {
    xwd -id "$window" -silent 2>/dev/null | xwdtopnm 2>/dev/null |
        pamcut -left $((px + (2 * $1 + 1) * pw / 1280)) -top $((py + (2 * $2 + 1) * ph / 700)) -width 1 -height 1 2>/dev/null |
        pamtopnm -plain 2>/dev/null | tail -n 1 | tr -s ' ' '\n' | grep . | sort | tr '\n' ' '
}
# The title, then the roster: its window's light cyan (two channels full,
# one a third) inside the dialog.
for _ in $(seq 300); do
    [ "$(window_pixel 300 200)" = "21845 65535 65535 " ] && break
    sleep 0.1
done
sleep 0.5
for i in "${!presses[@]}"; do
    set -- ${presses[$i]}
    xdotool mousemove --window "$window" $((px + (2 * $1 + 1) * pw / 1280)) $((py + (2 * $2 + 1) * ph / 700)) click 1
    sleep 1
    if [ "$i" = "$checked" ]; then
        pngtopnm "$work/checked.png" >"$work/runner.ppm" 2>/dev/null
        if ! LEXATON_WINDOW_ID="$window" LEXATON_RUNNER_SHOT="$work/runner.ppm" \
            "$test_sdl" --gtest_filter=WindowShot.* >"$work/shot.out" 2>&1 ||
            ! grep -q "^\[       OK \] WindowShot" "$work/shot.out"; then
            echo "FAIL: the window's picture after the check is not the runner's shot:"
            grep -A8 -E "Failure|Skipped" "$work/shot.out"
            exit 1
        fi
    fi
done
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game_pid" 2>/dev/null; then echo "FAIL: the game did not end at the clicked <Y>es"; exit 1; fi
wait "$game_pid"
status=$?
game_pid=
[ "$status" = 0 ] || { echo "FAIL: the game ended with $status: $(cat "$work/game.out")"; exit 1; }
if ! cmp -s "$work/window/AB.SCR" "$work/runner/AB.SCR"; then
    echo "FAIL: the window saved another AB.SCR than the runner's taps"
    exit 1
fi
if cmp -s "$work/window/AB.SCR" "$work/first/AB.SCR"; then
    echo "FAIL: no word was saved"
    exit 1
fi
echo "clicks in the window played to a saved word, as the runner's taps did, its picture the runner's shot"
