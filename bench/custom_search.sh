#!/bin/bash
# The custom word search in the window, under a virtual X server: the
# program custom_search_window built beside the game (see
# bench_custom_search.cpp) types each master word named as a custom word
# and lets the search run to its own end (31 seconds after its last new
# word). Per word: the candidates tried a second, the times until 95 % and
# all of its possible words were found (the blips not counted), the time to
# the last new word and to the end of the search, the processor time the
# program used meanwhile (the goal: at most the time to the last word plus
# 1 s), and the time-of-day texts made (the goal: one per new word and one
# per change of the second). The scripted back end's figures come from
# bench_custom_search.
#
#   bench/custom_search.sh LEXATON_BINARY GAME_DIR [SECONDS [WORD ...]]
#
# SECONDS: the longest a search runs before it is stopped (default 60).
# WORD: the master words searched (default RELATION, CREATION and
# STRAIGHT; each takes at least 31 s).
# GAME_DIR is copied to a scratch folder first. Needs Xvfb (package xvfb).
set -euo pipefail
source "$(dirname "$(realpath "$0")")/common.bash"

if [ $# -lt 2 ]; then
    echo "usage: $0 LEXATON_BINARY GAME_DIR [SECONDS [WORD ...]]" >&2
    exit 2
fi
bench_program_and_folder "$1" "$2"
shift 2
[ $# -gt 0 ] || set -- 60
[ $# -gt 1 ] || set -- "$1" RELATION CREATION STRAIGHT
program=$(dirname "$binary")/bench/custom_search_window
[ -x "$program" ] || { echo "not built: $program (needs libbenchmark-dev and the window)" >&2; exit 2; }

bench_scratch search
bench_xvfb
cp -a "$game" "$scratch/game"
# The title sequence and the clicks are part of the run; only the search is
# measured. Without a sound device the game waits out each sound in silence.
env DISPLAY="$display" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" "$program" "$scratch/game" "$@" 2>"$scratch/err" &
game_pid=$!
wait "$game_pid" || { cat "$scratch/err" >&2; exit 1; }
game_pid=""
