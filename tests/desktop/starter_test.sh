#!/bin/bash
# The installed game and its starter: `cmake --install` into a prefix of
# its own, then lexaton-start run as a player would, release after release.
# The game itself is replaced by a stand-in that notes where it was started,
# so no window is needed.
#
#   tests/desktop/starter_test.sh CMAKE BUILD_DIR VERSION
set -uo pipefail
cmake=$1 build=$2 version=$3

work=$(mktemp -d /tmp/lexaton-starter-XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

prefix="$work/prefix"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; exit 1; }

# The layout of a native install.
for f in bin/lexaton bin/lexaton-start libexec/lexaton/lexaton-data share/applications/lexaton.desktop \
         share/man/man6/lexaton.6 share/man/man6/lexaton-start.6 share/metainfo/lexaton.metainfo.xml \
         share/lexaton/LEXATON.DIC share/lexaton/LEXATON.JFT share/lexaton/LEXATON.OV0 share/lexaton/LEXATON.OV7; do
    [ -e "$prefix/$f" ] || fail "$f is not installed"
done
for size in 16 24 32 48 64 128 256; do
    [ -s "$prefix/share/icons/hicolor/${size}x$size/apps/lexaton.png" ] || fail "no ${size}x$size icon"
done
[ "$(ls "$prefix/share/lexaton")" = "$(ls "$build/dist")" ] || fail "share/lexaton is not the built data files"

# The stand-in game.
cat >"$prefix/bin/lexaton" <<'EOF'
#!/bin/sh
pwd >"$RAN"
EOF
export HOME="$work/home" RAN="$work/ran"
unset XDG_DATA_HOME
game="$HOME/.local/share/lexaton"
share="$prefix/share/lexaton"
start() { rm -f "$RAN"; "$prefix/bin/lexaton-start" "$@"; }

# --help and --version answer; anything else is refused and nothing starts.
[ "$(start --version)" = "lexaton-start $version" ] || fail "--version does not say $version"
start --help | grep -q "usage: lexaton-start" || fail "--help gives no usage"
start --fullscreen 2>/dev/null; [ $? = 2 ] || fail "an unknown option is not refused with status 2"
start --help extra 2>/dev/null; [ $? = 2 ] || fail "an argument after --help is not refused"
[ -e "$RAN" ] && fail "the game started after an option"

# The first start: the game folder, made and filled, is where the game runs.
start || fail "the first start failed"
[ "$(cat "$RAN" 2>/dev/null)" = "$game" ] || fail "the game did not start in $game"
for f in "$share"/LEXATON.*; do
    cmp -s "$f" "$game/${f##*/}" || fail "${f##*/} was not copied"
done

# The player's files.
printf 'AB \r\n' >"$game/LEXATON.PLR"
printf 'progress\r\n' >"$game/AB.SCR"
cp "$game/LEXATON.PLR" "$work/roster" && cp "$game/AB.SCR" "$work/progress"

# A new release: its files arrive; the unedited dictionary is replaced.
printf 'new directions\r\n' >"$share/LEXATON.OV7"
printf 'release 2 dictionary' >"$share/LEXATON.DIC"
start || fail "the start after a release failed"
cmp -s "$share/LEXATON.OV7" "$game/LEXATON.OV7" || fail "a new release's directions did not arrive"
cmp -s "$share/LEXATON.DIC" "$game/LEXATON.DIC" || fail "an unedited dictionary was not updated"

# The player edits the dictionary (the game writes it in place); the next
# release keeps the player's.
printf 'the player added words' >"$game/LEXATON.DIC"
printf 'release 3 dictionary' >"$share/LEXATON.DIC"
start || fail "the start after an edit failed"
[ "$(cat "$game/LEXATON.DIC")" = "the player added words" ] || fail "an edited dictionary was replaced"
start || fail "a second start after an edit failed"
[ "$(cat "$game/LEXATON.DIC")" = "the player added words" ] || fail "an edited dictionary was replaced later"

# A dictionary the player deleted comes back.
rm "$game/LEXATON.DIC"
start || fail "the start without a dictionary failed"
cmp -s "$share/LEXATON.DIC" "$game/LEXATON.DIC" || fail "a missing dictionary was not copied"

# The player's files are never touched.
cmp -s "$work/roster" "$game/LEXATON.PLR" || fail "the roster was changed"
cmp -s "$work/progress" "$game/AB.SCR" || fail "a progress file was changed"

# While a game plays in the folder (here this script holds its lock, as the
# game does), nothing there is brought up to date; the game is started all
# the same, to say that it is already running.
printf 'release 4 directions\r\n' >"$share/LEXATON.OV7"
cp "$game/LEXATON.OV7" "$work/directions"
exec 8<"$game"
flock -n 8 || fail "the test could not lock the game folder"
start || fail "the start beside a running game failed"
[ "$(cat "$RAN" 2>/dev/null)" = "$game" ] || fail "the game was not started beside a running one"
cmp -s "$work/directions" "$game/LEXATON.OV7" || fail "a file was brought up to date under a running game"
ls "$game" | grep -q '\.new$' && fail "a copy was left in the game folder"
exec 8<&-
start || fail "the start after the game ended failed"
cmp -s "$share/LEXATON.OV7" "$game/LEXATON.OV7" || fail "the directions did not arrive once the game had ended"

# A game folder as an older starter left it, its dictionary named by the
# cksum in .LEXATON.DIC.installed: still known as the installed copy, so a
# new release replaces it, and the older mark goes; an edited one stays.
for edited in no yes; do
    old="$work/older-$edited/lexaton"
    mkdir -p "$old"
    cp "$share"/LEXATON.* "$old/"
    printf 'release 1 dictionary' >"$old/LEXATON.DIC"
    cksum <"$old/LEXATON.DIC" >"$old/.LEXATON.DIC.installed"
    [ $edited = yes ] && printf 'release 1 dictionary and the player\047s words' >"$old/LEXATON.DIC"
    cp "$old/LEXATON.DIC" "$work/older-dictionary"
    XDG_DATA_HOME="$work/older-$edited" start || fail "the start in an older starter's folder failed"
    if [ $edited = no ]; then
        cmp -s "$share/LEXATON.DIC" "$old/LEXATON.DIC" || fail "an older starter's unedited dictionary was not updated"
        [ -e "$old/.LEXATON.DIC.installed" ] && fail "an older starter's mark was left"
    else
        cmp -s "$work/older-dictionary" "$old/LEXATON.DIC" || fail "an edited dictionary of an older starter's folder was replaced"
    fi
done

# A cut at any moment of a first start or of an update (the data tool ended
# just before each of its changes to a file in turn, as a power cut would
# end it: every change before it is on the disk): each file in the folder is
# whole, as it was or as installed, and the next start starts the game with
# every file as installed and the dictionary still known as the installed
# one. The tool is run as the starter runs it, with --crash-at added.
tool="$prefix/libexec/lexaton/lexaton-data"
mv "$tool" "$tool.real"
printf '#!/bin/bash\nexec -a "$0" "$0.real" "$@" ${CUT:+--crash-at "$CUT"}\n' >"$tool"
chmod +x "$tool"
cp -r "$share" "$work/release-a"
mkdir -p "$work/updated/lexaton"
XDG_DATA_HOME="$work/updated" start || fail "the start before the update failed"
cp "$work/roster" "$work/updated/lexaton/LEXATON.PLR"
printf 'release b directions\r\n' >"$share/LEXATON.OV7"
printf 'release b dictionary' >"$share/LEXATON.DIC"
for before in first-start update; do
    cut=1
    while :; do
        rm -rf "$work/cut" && mkdir -p "$work/cut"
        [ $before = update ] && cp -a "$work/updated/lexaton" "$work/cut/lexaton"
        CUT=$cut XDG_DATA_HOME="$work/cut" start 2>"$work/cut.err"
        status=$?
        [ $status = 0 ] && break
        grep -q "crash at file operation $cut" "$work/cut.err" || { fail "$before, cut $cut: $(cat "$work/cut.err")"; break; }
        [ -e "$RAN" ] && fail "$before, cut $cut: the game started after a cut"
        for f in "$work/cut/lexaton"/LEXATON.*; do
            name=${f##*/}
            # A copy on its way in is no file of the game's.
            [ -e "$f" ] && [ "${name%.new}" = "$name" ] || continue
            cmp -s "$f" "$share/$name" || { [ $before = update ] && cmp -s "$f" "$work/release-a/$name"; } ||
                { [ "$name" = LEXATON.PLR ] && cmp -s "$f" "$work/roster"; } ||
                fail "$before, cut $cut: $name is neither as it was nor as installed"
        done
        XDG_DATA_HOME="$work/cut" start || fail "$before, cut $cut: the next start failed"
        [ "$(cat "$RAN" 2>/dev/null)" = "$work/cut/lexaton" ] || fail "$before, cut $cut: the next start did not start the game"
        for f in "$share"/LEXATON.*; do
            cmp -s "$f" "$work/cut/lexaton/${f##*/}" || fail "$before, cut $cut: ${f##*/} is not as installed after the next start"
        done
        ls -a "$work/cut/lexaton" | grep -q '\.new$' && fail "$before, cut $cut: a copy was left in the game folder"
        printf 'release c dictionary' >"$share/LEXATON.DIC"
        XDG_DATA_HOME="$work/cut" start
        cmp -s "$share/LEXATON.DIC" "$work/cut/lexaton/LEXATON.DIC" ||
            fail "$before, cut $cut: the dictionary was no longer known as the installed one"
        printf 'release b dictionary' >"$share/LEXATON.DIC"
        cut=$((cut + 1))
        [ $cut -gt 500 ] && { fail "$before: no start ended without a cut"; break; }
    done
    [ $cut -gt 6 ] || fail "$before: only $cut steps were cut"
done
mv "$tool.real" "$tool"
cp "$work/release-a/LEXATON.OV7" "$work/release-a/LEXATON.DIC" "$share/"

# Without a home folder the starter says so in its own words.
errors=$(env -u HOME -u XDG_DATA_HOME "$prefix/bin/lexaton-start" 2>&1) && fail "a start without HOME succeeded"
[ "$errors" = "lexaton-start: there is no home folder (HOME is not set) to keep your players' words in; set HOME, or XDG_DATA_HOME to a folder for them" ] ||
    fail "a start without HOME says: $errors"
errors=$(HOME= XDG_DATA_HOME= "$prefix/bin/lexaton-start" 2>&1) && fail "a start with an empty HOME succeeded"
grep -q "^lexaton-start: there is no home folder" <<<"$errors" || fail "a start with an empty HOME says: $errors"
env -u HOME -u XDG_DATA_HOME "$prefix/bin/lexaton-start" --help | grep -q '\$HOME/.local/share/lexaton' ||
    fail "--help without HOME does not say where the folder goes"

# XDG_DATA_HOME names where the game folder goes.
XDG_DATA_HOME="$work/xdg" start || fail "the start with XDG_DATA_HOME failed"
[ "$(cat "$RAN" 2>/dev/null)" = "$work/xdg/lexaton" ] || fail "XDG_DATA_HOME was not followed"

# Without the installed data files the starter says so.
mv "$share" "$share.gone"
errors=$(start 2>&1) && fail "a start without the data files succeeded"
grep -q "not installed" <<<"$errors" || fail "a start without the data files says: $errors"

if [ "$failures" -gt 0 ]; then echo "$failures failures"; exit 1; fi
echo "the installed starter keeps to its rules"
