#!/bin/bash
# Runs a test program of the window on a virtual X server of its own, which
# picks a free display itself; where none can be started, says so in one
# line and ends with 77 (the test is then counted as skipped).
#
#   tests/sdl/under_xvfb.sh PROGRAM [ARGUMENTS...]
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "SKIPPED: the window tests need an X server: Xvfb is not installed (apt-get install xvfb)"
    exit 77
fi
work=$(mktemp -d /tmp/lexaton-xvfb.XXXXXX)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/log" 2>&1 &
server=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
done
if [ ! -s "$work/display" ]; then
    echo "SKIPPED: the window tests need an X server: Xvfb did not start ($(head -n1 "$work/log"))"
    kill "$server" 2>/dev/null
    rm -rf "$work"
    exit 77
fi
env -u WAYLAND_DISPLAY DISPLAY=":$(head -n1 "$work/display")" SDL_VIDEODRIVER=x11 "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$work"
exit $status
