#!/bin/bash
# The custom word search in the window, under a virtual X server: the
# program custom_search_window built beside the game (see
# bench_custom_search.cpp) types each eight-letter master word as a custom
# word and reports the candidates tried a second and the times until 95 %
# and until all of its possible words were found, the blips not counted.
# The scripted back end's figures come from bench_custom_search.
#
#   bench/custom_search.sh LEXATON_BINARY GAME_DIR [SECONDS [WORD ...]]
#
# SECONDS: the longest a search runs before it is stopped (default 10, twice
# the goal for finding every word).
# GAME_DIR is copied to a scratch folder first. Needs Xvfb (package xvfb).
set -euo pipefail
source "$(dirname "$(realpath "$0")")/common.bash"

if [ $# -lt 2 ]; then
    echo "usage: $0 LEXATON_BINARY GAME_DIR [SECONDS [WORD ...]]" >&2
    exit 2
fi
bench_program_and_folder "$1" "$2"
shift 2
[ $# -gt 0 ] || set -- 10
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
