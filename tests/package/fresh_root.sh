#!/bin/bash
# The player's package on a fresh Debian 12 system: a minimal root made by
# debootstrap, the package installed there with apt-get (its dependencies
# taken from its Depends, without the recommended printing library), and
# the game started from the desktop's starter under Xvfb as a user of that
# system would start it, and played there up to a printout (which finds no
# printer without the library) and the quit.
#
#   tests/package/fresh_root.sh DEB_DIR WORK_DIR      ("make deb-check")
#
# Needs root (debootstrap, chroot, mounts) and the network to a Debian
# mirror; the first run takes minutes. The bare root is kept in
# WORK_DIR/base for the next run; each run works on a copy of it.
set -uo pipefail

deb_dir=$1 work=$2
if [ "$(id -u)" != 0 ]; then echo "deb-check: needs root (debootstrap and chroot)" >&2; exit 1; fi
if ! command -v debootstrap >/dev/null 2>&1; then
    echo "deb-check: SKIPPED: debootstrap is not installed (Debian package debootstrap)"
    exit 77
fi
deb=$(ls "$deb_dir"/lexaton_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "deb-check: no lexaton_*.deb in $deb_dir (make deb)" >&2; exit 1; }
mirror=$(sed -n 's/^URIs: *\([^ ]*debian\)$/\1/p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)
mirror=${mirror:-http://deb.debian.org/debian}

mkdir -p "$work"
base="$work/base" root="$work/root"
if ! [ -e "$base/.complete" ]; then
    echo "== debootstrap bookworm from $mirror (once; kept in $base)"
    rm -rf "$base"
    debootstrap --variant=minbase bookworm "$base" "$mirror" >"$work/debootstrap.log" 2>&1 ||
        { tail -n 20 "$work/debootstrap.log"; echo "deb-check: debootstrap failed" >&2; exit 1; }
    touch "$base/.complete"
fi

cleanup() {
    for p in ${game:-} ${xvfb:-}; do kill "$p" 2>/dev/null && wait "$p" 2>/dev/null; done
    for m in "$root/dev/pts" "$root/dev" "$root/proc"; do mountpoint -q "$m" && umount -l "$m"; done
    rm -rf "$root"
}
trap cleanup EXIT
rm -rf "$root"
cp -a "$base" "$root"
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"
# A command in the root. Started in the background as an array, not
# through a function, it keeps its process id through chroot and env (each
# hands on its process by exec), so it can be ended by that id.
in_root_cmd=(chroot "$root" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)
in_root() { "${in_root_cmd[@]}" "$@"; }

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

echo "== apt-get install --no-install-recommends ./$(basename "$deb")"
in_root apt-get update -q >"$work/apt.log" 2>&1 ||
    { tail -n 30 "$work/apt.log"; echo "deb-check: apt-get update failed" >&2; exit 1; }
# The printing library comes with the package where recommended packages
# are installed (apt-get's default), and is left out on request.
in_root apt-get install -s "./tmp/$(basename "$deb")" >"$work/apt-recommends.log" 2>&1
grep -q "^Inst libcups2 " "$work/apt-recommends.log" || fail "libcups2 does not come with the package as recommended"
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    "./tmp/$(basename "$deb")" >"$work/apt-install.log" 2>&1 ||
    { tail -n 30 "$work/apt-install.log"; echo "deb-check: the package did not install" >&2; exit 1; }
sed -n '/^Recommended packages:/,/^[0-9]* upgraded/p' "$work/apt-install.log"
without_cups() { ! in_root dpkg-query -W -f='${Status}\n' libcups2 2>/dev/null | grep -q "install ok installed"; }
without_cups || fail "libcups2 was installed, though only recommended"

for f in /usr/games/lexaton /usr/games/lexaton-start /usr/share/games/lexaton/LEXATON.OV0 \
         /usr/share/games/lexaton/LEXATON.DIC /usr/share/applications/lexaton.desktop \
         /usr/share/icons/hicolor/48x48/apps/lexaton.png /usr/share/man/man6/lexaton.6.gz \
         /usr/share/metainfo/lexaton.metainfo.xml /usr/share/doc/lexaton/copyright; do
    [ -e "$root$f" ] || fail "$f is not installed"
done
in_root dpkg -L lexaton | grep -q headless && fail "the scripted runner is in the player's package"
version=$(in_root /usr/games/lexaton --version) || fail "lexaton --version failed"
echo "$version"

# Without a display the game says so in one line and ends.
in_root useradd -m player
as_player_cmd=("${in_root_cmd[@]}" setpriv --reuid=player --regid=player --init-groups env HOME=/home/player)
as_player() { "${as_player_cmd[@]}" "$@"; }
errors=$(as_player timeout 20 /usr/games/lexaton-start 2>&1); status=$?
[ "$status" != 0 ] && [ "$status" != 124 ] || fail "without a display the game did not end with an error (status $status)"
[ "$(printf '%s\n' "$errors" | wc -l)" = 1 ] || fail "without a display it said more than one line: $errors"
echo "without a display: $errors (status $status)"

# Under Xvfb, from the starter, as the desktop entry starts it.
echo "== the game under Xvfb"
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    xvfb xauth xdotool x11-apps >>"$work/apt.log" 2>&1 || { tail -n 20 "$work/apt.log"; exit 1; }
without_cups || fail "libcups2 came with the X tools: the game would not play without it here"
# A player on record with a word found for the first master word
# (INSTEAD), so that the game can print at once.
folder="$root/home/player/.local/share/lexaton"
as_player sh -c 'mkdir -p ~/.local/share/lexaton && cd ~/.local/share/lexaton &&
    printf "AB\r\n" >LEXATON.PLR && printf "INSTEAD,DIET,\r\n" >AB.SCR' || fail "the player's files cannot be made"
# Xvfb picks a free display number and writes it to descriptor 3.
rm -f "$work/display"
"${in_root_cmd[@]}" Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 1 40); do [ -s "$work/display" ] && break; sleep 0.25; done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; echo "deb-check: Xvfb did not start" >&2; exit 1; }
display=":$(head -n 1 "$work/display")"
# The desktop entry's command, through a login shell's PATH (/etc/profile
# puts /usr/games there).
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/lexaton.desktop")
"${as_player_cmd[@]}" DISPLAY="$display" sh -lc "exec $exec_line" >"$work/game.out" 2>"$work/game.err" &
game=$!
window=""
for _ in $(seq 1 40); do
    window=$(in_root env DISPLAY="$display" xdotool search --name '^LEXATON$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.5
done
[ -n "$window" ] || fail "no LEXATON window appeared"
sleep 6  # the title sequence and the roster's first screen
kill -0 "$game" 2>/dev/null || fail "the game ended by itself"
# shot NAME: the screen as NAME.png where netpbm (or ImageMagick) is at
# hand, else as NAME.xwd; the file's name in $shot.
shot() {
    in_root env DISPLAY="$display" xwd -root -silent >"$work/$1.xwd" 2>/dev/null
    shot="$work/$1.xwd"
    if command -v xwdtopnm >/dev/null 2>&1 && xwdtopnm "$work/$1.xwd" 2>/dev/null | pnmtopng >"$work/$1.png" 2>/dev/null; then
        shot="$work/$1.png"
    elif command -v convert >/dev/null 2>&1 && convert "xwd:$work/$1.xwd" "$work/$1.png" 2>/dev/null; then
        shot="$work/$1.png"
    fi
}
shot screen; screen=$shot
for f in "$root"/usr/share/games/lexaton/LEXATON.*; do
    [ -e "$folder/${f##*/}" ] || fail "the player's game folder lacks ${f##*/}"
done

# Played: 1 chooses AB, C and Enter the first master word with its word
# found, S, Y and P print, which finds no printer (the notice shows for
# two seconds and the question comes back), C cancels, Q and Y quit. The
# game empties the keyboard before each question, so each key waits for it.
press() { in_root env DISPLAY="$display" xdotool key "$1"; sleep "$2"; }
if [ -n "$window" ]; then
    in_root env DISPLAY="$display" xdotool windowfocus --sync "$window"
    press 1 2; press c 2; press Return 2; press s 1.5; press y 1.5; press p 0.5
    shot printer
    sleep 4
    press c 1.5; press q 1.5; press y 0
fi
status=""
for _ in $(seq 1 30); do
    kill -0 "$game" 2>/dev/null || { wait "$game"; status=$?; break; }
    sleep 0.5
done
if [ -z "$status" ]; then
    fail "the game did not end after the printout and the quit"
    kill "$game" && wait "$game" 2>/dev/null
fi
game=""
[ -z "$status" ] || [ "$status" = 0 ] || fail "the game ended with status $status, not 0"
[ "$(head -n 1 "$folder/AB.SCR" 2>/dev/null | tr -d '\r')" = "INSTEAD,DIET," ] ||
    fail "the word found is no longer in AB.SCR after the printout and the quit"
echo "played without libcups2 up to the printout and the quit: status ${status:-none} (the printer's notice: $shot)"
echo "standard error of the game: $(cat "$work/game.err")"
[ "$(wc -l <"$work/game.err")" -le 1 ] || fail "the game wrote more than one line to standard error"

if [ "$failures" -gt 0 ]; then echo "deb-check: $failures failures"; exit 1; fi
echo "deb-check: the package installs on a fresh Debian 12 root and the game starts from it (screen: $screen)"
