#!/bin/bash
# The window's program on the command line: --help and --version answer,
# anything else is refused, and without a display it says so in one line
# and ends instead of playing in a window nobody sees.
#
#   tests/desktop/program_test.sh LEXATON VERSION
set -uo pipefail
lexaton=$1 version=$2
work=$(mktemp -d /tmp/lexaton-program-XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
# In the sanitizer build: what D-Bus keeps after SDL asked it about a
# display that is not there is the system library's, not the game's.
echo "leak:libdbus-1.so" >lsan.supp
export LSAN_OPTIONS="suppressions=$work/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run NAME ARGS...: status in $status, standard output and error in files.
run() {
    local name=$1; shift
    timeout 60 "$@" >"$name.out" 2>"$name.err"
    status=$?
}

run version "$lexaton" --version
[ "$status" = 0 ] && [ "$(cat version.out)" = "lexaton $version" ] && ! [ -s version.err ] ||
    fail "--version: status $status, said '$(cat version.out version.err)'"
run help "$lexaton" --help
[ "$status" = 0 ] && grep -q "^usage: lexaton \[--help | --version\]" help.out ||
    fail "--help: status $status, said '$(cat help.out help.err)'"

for args in "--fullscreen" "-f" "LEXATON.DIC"; do
    run refused "$lexaton" $args
    [ "$status" = 2 ] && [ "$(wc -l <refused.err)" = 1 ] && grep -q "the game takes none" refused.err ||
        fail "'$args': status $status, said '$(cat refused.err)'"
done

# No display at all, and one named that cannot be reached.
for display in "" ":987"; do
    if [ -z "$display" ]; then
        run nodisplay env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$lexaton"
    else
        run nodisplay env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY="$display" "$lexaton"
    fi
    [ "$status" != 0 ] && [ "$status" != 124 ] || fail "display '$display': status $status (124: it played on unseen)"
    [ "$(wc -l <nodisplay.err)" = 1 ] && grep -q "^LEXATON: no display" nodisplay.err ||
        fail "display '$display': said '$(cat nodisplay.err)'"
done

if [ "$failures" -gt 0 ]; then echo "$failures failures"; exit 1; fi
echo "lexaton answers --help and --version, refuses the rest, and will not play unseen"
