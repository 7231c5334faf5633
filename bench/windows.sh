#!/bin/bash
# The window on Linux and the Windows window under Wine, side by side on one
# virtual X server in one run: the time from the launch to the first picture
# (the title screen drawn; median of 5), the CPU while the game waits for a
# command at the main screen (% of one core over SECONDS; under Wine the
# game's process and the wine server together), and the time from a key
# press to the changed picture there (G opens the directions, Esc closes
# them; median of 10). The
# pictures are taken with xwd, so each time is the true one rounded up by
# at most one grab (a few milliseconds, the same for both).
#
#   bench/windows.sh LEXATON_BINARY LEXATON_EXE GAME_DIR [SECONDS]
#
# Needs Xvfb, xdotool, xwd (x11-apps) and wine (make deps-windows).
set -euo pipefail
if [ $# -lt 3 ]; then
    echo "usage: $0 LEXATON_BINARY LEXATON_EXE GAME_DIR [SECONDS]" >&2
    exit 2
fi
linux=$(realpath "$1")
exe=$(realpath "$2")
game=$(realpath "$3")
seconds=${4:-10}
scratch=$(mktemp -d /tmp/lexaton-bench-windows.XXXXXX)
export WINEPREFIX=${WINEPREFIX:-$(dirname "$exe")/../../windows-test/prefix} WINEDEBUG=-all
export WINEDLLOVERRIDES="winealsa.drv,winepulse.drv,mscoree,mshtml,winemenubuilder.exe=d"
export SDL_AUDIODRIVER=dummy

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$scratch/display")"
unset WAYLAND_DISPLAY
wineserver -k 2>/dev/null || true
wineserver -p
wine cmd /c exit >/dev/null 2>&1
trap 'wineserver -k 2>/dev/null; kill $xvfb 2>/dev/null; rm -rf "$scratch"' EXIT

now() { date +%s%N; }
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f", s }'; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
shot() { xwd -id "$1" -silent 2>/dev/null | md5sum | cut -c1-32; }
# A picture with more than one colour in it: something drawn.
drawn() { xwd -id "$1" -silent 2>/dev/null | tail -c +2000 | od -An -tx1 -w4 -v | sort -u | head -n 3 | wc -l; }

# Starts one copy in a fresh folder: sets pid and win, prints the ms from
# the launch to the first drawn picture.
launch() {
    local kind=$1
    rm -rf "$scratch/game" && cp -r "$game" "$scratch/game"
    local t0
    t0=$(now)
    if [ "$kind" = linux ]; then
        (cd "$scratch/game" && SDL_VIDEODRIVER=x11 exec "$linux" >/dev/null 2>&1) &
    else
        (cd "$scratch/game" && exec wine "$exe" >/dev/null 2>&1) &
    fi
    pid=$!
    win=""
    while [ -z "$win" ]; do win=$(xdotool search --onlyvisible --name '^LEXATON' 2>/dev/null | head -n1 || true); done
    while [ "$(drawn "$win")" -lt 3 ]; do :; done
    echo $((($(now) - t0) / 1000000))
}
finish() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [ "$1" = linux ] || wine taskkill /f /im lexaton.exe >/dev/null 2>&1 || true
    sleep 0.5
}

for kind in linux windows; do
    starts=""
    for _ in 1 2 3 4 5; do
        launch $kind >"$scratch/ms"
        starts+="$(cat "$scratch/ms")"$'\n'
        finish $kind
    done
    first=$(printf '%s' "$starts" | median)
    launch $kind >"$scratch/ms"
    # The first start's player, AB, chosen: the main screen.
    sleep 2
    xdotool windowfocus --sync "$win" 2>/dev/null || true
    for key in a b Return 1; do xdotool key "$key"; sleep 0.5; done
    sleep 2
    game_pid=$pid
    [ $kind = windows ] && game_pid=$(pgrep -f 'lexaton\.exe' | head -n1)
    server=$(pgrep -x wineserver64 || pgrep -x wineserver || true)
    c0=$(cpu_ns "$game_pid")
    s0=$([ -n "$server" ] && [ $kind = windows ] && cpu_ns "$server" || echo 0)
    sleep "$seconds"
    c1=$(cpu_ns "$game_pid")
    s1=$([ -n "$server" ] && [ $kind = windows ] && cpu_ns "$server" || echo 0)
    waiting=$(awk -v a=$((c1 - c0 + s1 - s0)) -v s="$seconds" 'BEGIN { printf "%.2f", a / (s * 1e7) }')
    keys=""
    for i in 1 2 3 4 5 6 7 8 9 10; do
        key=g
        [ $((i % 2)) = 0 ] && key=Escape
        before=$(shot "$win")
        t0=$(now)
        xdotool key "$key"
        while [ "$(shot "$win")" = "$before" ]; do
            [ $((($(now) - t0) / 1000000)) -gt 3000 ] && break
        done
        keys+="$(((($(now) - t0) / 1000000)))"$'\n'
        sleep 1
    done
    key_ms=$(printf '%s' "$keys" | median)
    finish $kind
    printf '%-8s launch to first picture %5s ms   waiting CPU %5s %%   key to picture %4s ms\n' \
        "$kind" "$first" "$waiting" "$key_ms"
done
