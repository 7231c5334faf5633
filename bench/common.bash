# Shared by the benchmarks of the windowed game (bench/*.sh): the game
# program and folder they are given, a scratch folder that goes at the end
# together with the game and the X server they started, and a virtual X
# server on a free display.
#
#   source "$(dirname "$(realpath "$0")")/common.bash"
#   bench_program_and_folder "$1" "$2"   # sets binary and game
#   bench_scratch NAME                   # sets scratch; cleans up at exit
#   bench_xvfb                           # sets display (":N")
#   bench_pulse                          # sets pulse_env (a sound server)
#   bench_pulse_keeper start|stop        # something playing on its sink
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
    [ -n "${keeper_pid:-}" ] && kill "$keeper_pid" 2>/dev/null && wait "$keeper_pid" 2>/dev/null || true
    [ -n "${pulse_pid:-}" ] && kill "$pulse_pid" 2>/dev/null && wait "$pulse_pid" 2>/dev/null || true
    rm -rf "$scratch"
}

# bench_await COMMAND...: until the command succeeds, 10 s at most.
bench_await() {
    for _ in $(seq 100); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

bench_scratch() {
    scratch=$(mktemp -d "/tmp/lexaton-$1.XXXXXX")
    xvfb_pid=""
    game_pid=""
    pulse_pid=""
    keeper_pid=""
    trap bench_cleanup EXIT
}

# A private PulseAudio server of our own with one null sink (a sound card
# that plays to nobody), reached through its socket in the scratch folder;
# its configuration, cookie and state stay there too. Sets pulse_env, the
# environment that sends SDL (2 and 1.2) to it; pulse_env stays empty, with
# a line on standard error, where pulseaudio is missing or does not start.
#   bench_pulse
bench_pulse() {
    pulse_env=()
    command -v pulseaudio >/dev/null || { echo "pulseaudio is missing: no figures with a sound server" >&2; return 0; }
    local dir="$scratch/pulse"
    mkdir -p "$dir/home" "$dir/run"
    cat >"$dir/default.pa" <<EOF2
load-module module-null-sink sink_name=bench
load-module module-native-protocol-unix auth-anonymous=1 socket=$dir/socket
set-default-sink bench
EOF2
    HOME="$dir/home" XDG_RUNTIME_DIR="$dir/run" XDG_CONFIG_HOME="$dir/home" \
        pulseaudio -n -F "$dir/default.pa" --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
        >"$dir/log" 2>&1 &
    pulse_pid=$!
    bench_await test -S "$dir/socket" || { echo "pulseaudio did not start:" >&2; cat "$dir/log" >&2; return 0; }
    pulse_env=(PULSE_SERVER="unix:$dir/socket")
}

# A null sink with nothing playing sleeps in ticks of 2 s: a stream that
# opens then gets its first buffer played and is asked for the next one
# only at the next tick, where a sound card's sink runs on the card's clock
# and asks at once. Another program playing silence on it (pacat, 10 ms of
# latency) keeps it running as a card would; its cost is its own.
#   bench_pulse_keeper start|stop
bench_pulse_keeper() {
    if [ "$1" = start ] && [ -z "${keeper_pid:-}" ] && command -v pacat >/dev/null; then
        env "${pulse_env[@]}" pacat --latency-msec=10 /dev/zero >>"$scratch/pulse/keeper.log" 2>&1 &
        keeper_pid=$!
        sleep 0.5
    elif [ "$1" = stop ] && [ -n "${keeper_pid:-}" ]; then
        kill "$keeper_pid" 2>/dev/null; wait "$keeper_pid" 2>/dev/null || true
        keeper_pid=""
    fi
}

# The X server picks a free display number itself and tells it on a pipe.
# It keeps its state when the last program leaves (-noreset), as a desktop's
# X server does: otherwise each program started right after another waits
# for the server to start over, and that wait would count as its own.
bench_xvfb() {
    Xvfb -displayfd 3 -screen 0 2560x1600x24 -nolisten tcp -noreset 3>"$scratch/display" \
        >"$scratch/xvfb.log" 2>&1 &
    xvfb_pid=$!
    bench_await test -s "$scratch/display" || { echo "Xvfb did not start:" >&2; cat "$scratch/xvfb.log" >&2; exit 1; }
    display=":$(head -n1 "$scratch/display")"
}
