# Shared by the benchmarks of the windowed game (bench/*.sh): the game
# program and folder they are given, a scratch folder that goes at the end
# together with the game and the X server they started, and a virtual X
# server on a free display.
#
#   source "$(dirname "$(realpath "$0")")/common.bash"
#   bench_program_and_folder "$1" "$2"   # sets binary and game
#   bench_scratch NAME                   # sets scratch; cleans up at exit
#   bench_xvfb                           # sets display (":N")
# A script keeps the game it starts in game_pid, so that it is stopped too.

bench_program_and_folder() {
    binary=$(realpath "$1")
    game=$(realpath "$2")
    [ -x "$binary" ] || { echo "not a program: $binary" >&2; exit 2; }
    [ -d "$game" ] || { echo "not a folder: $game" >&2; exit 2; }
    command -v Xvfb >/dev/null || { echo "Xvfb is missing (apt-get install xvfb)" >&2; exit 2; }
}

bench_cleanup() {
    [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null || true
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
    rm -rf "$scratch"
}

bench_scratch() {
    scratch=$(mktemp -d "/tmp/lexaton-$1.XXXXXX")
    xvfb_pid=""
    game_pid=""
    trap bench_cleanup EXIT
}

# The X server picks a free display number itself and tells it on a pipe.
# It keeps its state when the last program leaves (-noreset), as a desktop's
# X server does: otherwise each program started right after another waits
# for the server to start over, and that wait would count as its own.
bench_xvfb() {
    Xvfb -displayfd 3 -screen 0 2560x1600x24 -nolisten tcp -noreset 3>"$scratch/display" \
        >"$scratch/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$scratch/display" ] && break
        sleep 0.1
    done
    [ -s "$scratch/display" ] || { echo "Xvfb did not start:" >&2; cat "$scratch/xvfb.log" >&2; exit 1; }
    display=":$(head -n1 "$scratch/display")"
}
