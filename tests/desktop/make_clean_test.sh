#!/bin/bash
# `make play` plays in the players' own folder, out of the build, and
# `make clean` removes the build and nothing a player made: the Makefile
# run in a copy of its own, with a home folder of its own.
#
#   tests/desktop/make_clean_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
work=$(mktemp -d /tmp/lexaton-clean-XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cp "$source_dir/Makefile" "$work/"
home="$work/home"
players="$home/.local/share/lexaton"
mkdir -p "$work/build/game" "$players"
printf 'AB\r\n' >"$players/LEXATON.PLR"
printf 'INSTEAD,TEA,\r\n' >"$players/AB.SCR"
printf 'AB\r\n' >"$work/build/game/LEXATON.PLR"

# Where `make play` would play: the players' folder, from there.
plan=$(cd "$work" && env -u XDG_DATA_HOME HOME="$home" DISPLAY=:0 make -n play 2>&1)
grep -qF "cd \"$players\" && " <<<"$plan" || fail "make play does not play in $players: $plan"
grep -qF -- "--out \"$players\"" <<<"$plan" || fail "make play does not bring $players up to date: $plan"
plan=$(cd "$work" && HOME="$home" XDG_DATA_HOME="$work/xdg" DISPLAY=:0 make -n play 2>&1)
grep -qF "cd \"$work/xdg/lexaton\" && " <<<"$plan" || fail "make play does not follow XDG_DATA_HOME: $plan"
plan=$(cd "$work" && env -u HOME -u XDG_DATA_HOME DISPLAY=:0 make -n play 2>&1)
grep -q "no home folder" <<<"$plan" || fail "make play without HOME says: $plan"

(cd "$work" && HOME="$home" make clean >/dev/null 2>&1) || fail "make clean failed"
[ -e "$work/build" ] && fail "make clean left the build"
[ "$(cat "$players/LEXATON.PLR" 2>/dev/null)" = $'AB\r' ] || fail "make clean took the roster"
[ "$(cat "$players/AB.SCR" 2>/dev/null)" = $'INSTEAD,TEA,\r' ] || fail "make clean took a progress file"

if [ "$failures" -gt 0 ]; then echo "$failures failures"; exit 1; fi
echo "make clean keeps the players' files"
