#!/bin/bash
# The Windows programs under Wine, against the same programs built for this
# machine: what the Windows build does must be what the Linux one does,
# byte for byte.
#
#   tests/windows/wine_test.sh WINDOWS_FOLDER HOST_BUILD SOURCE_DIR WORK_DIR [TEST_PROGRAMS]
#
# WINDOWS_FOLDER holds the Windows programs and data files (make windows:
# build/windows/LEXATON), HOST_BUILD a build for this machine with its
# lexaton-headless and its data files (dist), WORK_DIR the Wine prefix and
# the runs (kept from one run to the next: a new prefix takes seconds),
# TEST_PROGRAMS the folder of lexaton-files-test.exe and
# lexaton-print-test.exe (the host's file services and the spooler's piece
# on their own; the Windows build folder).
#
# - the host's file services answer as they should (lexaton-files-test.exe:
#   replaces, kinds, errors, read-only files, names, the lock);
# - the data tool builds the same game folder, also in a folder named in
#   other scripts, where the first replay gives the same files too;
# - each replay of tests/replays gives the same shots, sound.log,
#   printer.txt, exit status and game folder;
# - a run cut before any of its file operations leaves the game folder the
#   Linux runner's cut leaves there;
# - the window opens and shows the game, plays a game typed through
#   xdotool to the runner's saved word, and a second copy (the window or
#   the runner) is refused with the "already running" screen and status,
#   the window's picture of it the runner's shot, pixel for pixel;
# - a printout goes through Wine's spooler to a real CUPS queue (a private
#   print server) with the runner's printed text, and a missing printer
#   takes nothing;
# - the installer installs for this user with a Start-menu entry, the
#   starter makes the players' folder and starts the game in it, and the
#   uninstaller keeps that folder.
set -u
windows=$(realpath "$1")
host=$(realpath "$2")
source=$(realpath "$3")
work=$(realpath -m "$4")
test_programs=${5:+$(realpath "$5")}
print_test=${test_programs:+$test_programs/lexaton-print-test.exe}
mkdir -p "$work"
runs=$work/runs
rm -rf "$runs"
mkdir -p "$runs"

export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEARCH=win64
# No sound card here: Wine's sound drivers would only complain, and the
# runner plays nothing; no browser or .NET runtime asked for at start, and
# no menu entries written into the user's desktop for the prefix.
export WINEDLLOVERRIDES="winealsa.drv,winepulse.drv,mscoree,mshtml,winemenubuilder.exe=d"
export SDL_AUDIODRIVER=dummy

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
pass() { echo "ok: $*"; }

# Seconds since a moment of date +%s.%N.
since() { awk -v a="$1" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }'; }

# A path of this machine as a Windows program names it (Wine's Z: is /).
winpath() { printf 'Z:%s' "$(realpath -m "$1" | sed 's|/|\\|g')"; }

# Gives the window the keyboard, and waits (up to 10 s) until it has it.
focus() {
    for _ in $(seq 50); do
        xdotool windowfocus "$1" 2>/dev/null
        sleep 0.2
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
    done
    return 1
}

# Waits (up to 30 s) until the window shows the colour "R G B" somewhere:
# the screen that draws it is up.
shows() {
    local window=$1 colour=$2
    for _ in $(seq 150); do
        xwd -id "$window" -silent 2>/dev/null | xwdtopnm 2>/dev/null | ppmhist -noheader 2>/dev/null |
            awk '{ print $1, $2, $3 }' | grep -qx "$colour" && return 0
        sleep 0.2
    done
    return 1
}

# A virtual X server for the window, there before Wine starts (Wine's
# desktop takes the display it finds then), and one wine server for every
# run; both ended at the end.
xvfb=""
if command -v Xvfb >/dev/null; then
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(head -n1 "$work/display")"
fi
unset WAYLAND_DISPLAY
wineserver -k 2>/dev/null
wineserver -p 2>/dev/null
trap 'wineserver -k 2>/dev/null; [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null' EXIT
started=$(date +%s.%N)
wine cmd /c exit >/dev/null 2>&1
echo "wine ready in $(since $started) s"

# --- The host's file services on their own ----------------------------------
if [ -n "$test_programs" ]; then
    mkdir -p "$runs/files"
    wine "$test_programs/lexaton-files-test.exe" "$(winpath "$runs/files")" >"$runs/files.log" 2>&1
    status=$?
    if [ $status = 0 ]; then
        pass "the host's file services: replaces, kinds, errors, read-only files, names and the lock"
    else
        fail "the host's file services (status $status): $(tr -d '\r' <"$runs/files.log" | grep FAILED)"
    fi
fi

# --- The data tool ----------------------------------------------------------
wine "$windows/lexaton-data.exe" game --source "$(winpath "$source/data")" --out "$(winpath "$runs/data")" \
    >"$runs/data.log" 2>&1
if [ $? -ne 0 ]; then
    fail "lexaton-data.exe game: $(cat "$runs/data.log")"
elif diff -r "$host/dist" "$runs/data" >"$runs/data.diff"; then
    pass "lexaton-data.exe builds the same game folder"
else
    fail "lexaton-data.exe builds another game folder: $(head -c 400 "$runs/data.diff")"
fi

# --- The replays ------------------------------------------------------------
start_time="2026-01-01 09:00:00"
for script in "$source"/tests/replays/*.script; do
    name=$(basename "$script" .script)
    r=$runs/$name
    mkdir -p "$r"
    cp -r "$host/dist" "$r/linux-game"
    cp -r "$host/dist" "$r/windows-game"
    "$host/lexaton-headless" --script "$script" --dir "$r/linux-game" --out "$r/linux-out" --start "$start_time" \
        >"$r/linux.log" 2>&1
    linux_status=$?
    began=$(date +%s.%N)
    wine "$windows/lexaton-headless.exe" --script "$(winpath "$script")" --dir "$(winpath "$r/windows-game")" \
        --out "$(winpath "$r/windows-out")" --start "$start_time" >"$r/windows.log" 2>&1
    windows_status=$?
    took=$(since $began)
    if [ "$linux_status" != "$windows_status" ]; then
        fail "replay $name: exit status $windows_status under Wine, $linux_status on Linux"
    elif ! diff -r "$r/linux-out" "$r/windows-out" >"$r/out.diff"; then
        fail "replay $name: other shots or logs under Wine: $(head -c 400 "$r/out.diff")"
    elif ! diff -r "$r/linux-game" "$r/windows-game" >"$r/game.diff"; then
        fail "replay $name: another game folder under Wine: $(head -c 400 "$r/game.diff")"
    else
        pass "replay $name: the same $(ls "$r/windows-out" | wc -l) outputs and game folder (${took} s under Wine)"
    fi
done

# --- A folder named in other scripts ----------------------------------------
# The data tool and the runner in a folder whose name is no ASCII (UTF-16
# at every Windows call, UTF-8 in the programs): the same files again.
named=$runs/"Spielstand äöü ß 名前"
mkdir -p "$named"
wine "$windows/lexaton-data.exe" game --source "$(winpath "$source/data")" --out "$(winpath "$named/game")" \
    >"$runs/named-data.log" 2>&1
status=$?
wine "$windows/lexaton-headless.exe" --script "$(winpath "$source/tests/replays/first-game.script")" \
    --dir "$(winpath "$named/game")" --out "$(winpath "$named/out")" --start "$start_time" >"$runs/named.log" 2>&1
if [ $status = 0 ] && diff -r "$runs/first-game/linux-out" "$named/out" >/dev/null &&
    diff -r "$runs/first-game/linux-game" "$named/game" >/dev/null; then
    pass "the data tool and the first game in a folder named \"$(basename "$named")\": the same files"
else
    fail "in a folder named \"$(basename "$named")\": $(tr -d '\r' <"$runs/named-data.log") $(tr -d '\r' <"$runs/named.log")"
fi

# --- A run cut at every file operation ---------------------------------------
# The first game's replay (players added, words saved and restored) cut
# before each of its file operations in turn: each cut leaves the same game
# folder as the Linux runner's cut at the same operation, whose every file
# the crash tests show whole, old or new.
script=$source/tests/replays/first-game.script
cut=$runs/cut
mkdir -p "$cut"
cp -r "$host/dist" "$cut/whole"
"$host/lexaton-headless" --script "$script" --dir "$cut/whole" --out "$cut/whole-out" --start "$start_time" \
    --count-file-ops >"$cut/whole.log" 2>&1
operations=$(sed -n 's/^lexaton-headless: \([0-9]*\) file operations.*/\1/p' "$cut/whole.log")
if [ -z "$operations" ] || [ "$operations" -lt 2 ]; then
    fail "the first game counted no file operations: $(cat "$cut/whole.log")"
else
    bad=0
    began=$(date +%s.%N)
    for n in $(seq 1 "$operations"); do
        rm -rf "$cut/linux" "$cut/windows"
        cp -r "$host/dist" "$cut/linux"
        cp -r "$host/dist" "$cut/windows"
        "$host/lexaton-headless" --script "$script" --dir "$cut/linux" --out "$cut/linux-out" \
            --start "$start_time" --crash-at "$n" >/dev/null 2>&1
        wine "$windows/lexaton-headless.exe" --script "$(winpath "$script")" --dir "$(winpath "$cut/windows")" \
            --out "$(winpath "$cut/windows-out")" --start "$start_time" --crash-at "$n" >"$cut/windows.log" 2>&1
        status=$?
        if [ $status != 137 ] || ! diff -r "$cut/linux" "$cut/windows" >"$cut/diff"; then
            fail "cut at file operation $n: status $status, $(head -c 300 "$cut/diff") $(head -c 300 "$cut/windows.log")"
            bad=1
            break
        fi
    done
    took=$(since $began)
    [ $bad = 0 ] && pass "the first game cut at each of its $operations file operations leaves Linux's folder (${took} s)"
fi

# --- The window -------------------------------------------------------------
if [ -z "$xvfb" ] || ! command -v xdotool >/dev/null || ! command -v xwd >/dev/null; then
    fail "the window's tests need Xvfb, xdotool and xwd (make deps-windows)"
else
    game=$runs/window-game
    cp -r "$host/dist" "$game"
    began=$(date +%s.%N)
    (cd "$game" && exec wine "$windows/lexaton.exe" >"$runs/window.log" 2>&1) &
    window_pid=$!
    first=$(timeout 30 xdotool search --sync --onlyvisible --name '^LEXATON' 2>/dev/null | head -n1)
    if [ -z "$first" ]; then
        fail "lexaton.exe opened no window: $(cat "$runs/window.log")"
    else
        echo "lexaton.exe: a window $(since $began) s after the start (Wine's start included)"
        # The first start asks for a player: the roster's dialog on the
        # title screen, its heading in black on cyan.
        if shows "$first" "85 255 255"; then
            pass "lexaton.exe shows the game in its window"
        else
            xwd -id "$first" -silent | xwdtopnm 2>/dev/null | pnmtopng >"$runs/window.png"
            fail "lexaton.exe's window shows no roster dialog (its picture: $runs/window.png)"
        fi

        # A second runner in the folder the window plays in.
        wine "$windows/lexaton-headless.exe" --script "$(winpath "$source/tests/windows/running.script")" \
            --dir "$(winpath "$game")" --out "$(winpath "$runs/second-out")" --start "$start_time" \
            >"$runs/second.log" 2>&1
        status=$?
        if [ $status = 7 ] && grep -q "LEXATON is already running in" "$runs/second.log"; then
            pass "a second copy (the runner) in the window's folder is refused with status 7"
        else
            fail "a second runner in the window's folder: status $status, $(cat "$runs/second.log")"
        fi
        # The same screen as on Linux where another process holds the
        # folder, but for the line that names the folder (row 13).
        cp -r "$host/dist" "$runs/linux-running"
        (
            exec 9<"$runs/linux-running"
            flock -n 9 || exit 1
            "$host/lexaton-headless" --script "$source/tests/windows/running.script" --dir "$runs/linux-running" \
                --out "$runs/linux-second-out" --start "$start_time" >/dev/null 2>&1
        )
        without_row_13() { head -c $((640 * 14 * 12)) "$1"; tail -c +$((640 * 14 * 13 + 1)) "$1"; }
        if [ -e "$runs/second-out/running.page" ] && [ -e "$runs/linux-second-out/running.page" ] &&
            cmp -s <(without_row_13 "$runs/second-out/running.page") \
                <(without_row_13 "$runs/linux-second-out/running.page"); then
            pass "the \"already running\" screen says what it says on Linux"
        else
            fail "the \"already running\" screen differs from Linux's (the folder's line aside)"
        fi

        # A second window: refused after a key, with status 7.
        (cd "$game" && exec wine "$windows/lexaton.exe" >"$runs/window2.log" 2>&1) &
        second_pid=$!
        second=""
        for _ in $(seq 100); do
            second=$(xdotool search --onlyvisible --name '^LEXATON' 2>/dev/null | grep -vx "$first" | head -n1)
            [ -n "$second" ] && break
            sleep 0.2
        done
        if [ -z "$second" ]; then
            fail "the second lexaton.exe showed no window"
        else
            focus "$second"
            sleep 1
            # Its picture is the runner's shot of that screen (the same
            # folder named), as the window scales it.
            xwd -id "$second" -silent 2>/dev/null | xwdtopnm >"$runs/second-window.ppm" 2>/dev/null
            pngtopnm "$runs/second-out/running.png" >"$runs/running.ppm" 2>/dev/null
            if python3 "$source/tests/windows/same_picture.py" "$runs/second-window.ppm" "$runs/running.ppm" \
                >"$runs/same-picture.log" 2>&1; then
                pass "the second window shows the runner's \"already running\" shot, pixel for pixel"
            else
                fail "the second window's picture is not the runner's shot: $(cat "$runs/same-picture.log")"
            fi
            xdotool key Return
            for _ in $(seq 50); do kill -0 $second_pid 2>/dev/null || break; sleep 0.2; done
        fi
        status=timeout
        if kill -0 $second_pid 2>/dev/null; then
            kill $second_pid 2>/dev/null
            wait $second_pid 2>/dev/null
        else
            wait $second_pid
            status=$?
        fi
        if [ $status = 7 ]; then
            pass "a second window in the same folder is refused with status 7"
        else
            fail "the second window ended with status $status"
        fi
        # The window plays a game to a saved word, its keys typed through
        # xdotool: the player's files it leaves are the runner's.
        kill $window_pid 2>/dev/null
        wait $window_pid 2>/dev/null
        wine taskkill /f /im lexaton.exe >/dev/null 2>&1
        sw=$runs/saved-word
        mkdir -p "$sw"
        cp -r "$host/dist" "$sw/linux"
        cp -r "$host/dist" "$sw/windows"
        script=$source/tests/windows/saved-word.script
        "$host/lexaton-headless" --script "$script" --dir "$sw/linux" --out "$sw/linux-out" --start "$start_time" \
            >/dev/null 2>&1
        (cd "$sw/windows" && exec wine "$windows/lexaton.exe" >"$sw/window.log" 2>&1) &
        window_pid=$!
        played=$(timeout 30 xdotool search --sync --onlyvisible --name '^LEXATON' 2>/dev/null | head -n1)
        # Typed once the first start's roster dialog (black on cyan) has
        # been up a few seconds: keys typed within a second of its coming
        # were lost here, every time (the start-up's last steps take them).
        shows "$played" "85 255 255"
        sleep 4
        focus "$played"
        while read -r verb what; do
            case "$verb" in
            type)
                # A key a character: xdotool's own typing remaps keys in a
                # way Wine does not follow.
                for ((i = 0; i < ${#what}; i++)); do xdotool key "${what:i:1}"; sleep 0.15; done ;;
            key)
                case "$what" in
                Enter) what=Return ;; Space) what=space ;; Esc) what=Escape ;;
                ?) what=$(tr 'A-Z' 'a-z' <<<"$what") ;;
                esac
                xdotool key "$what" ;;
            *) continue ;;
            esac
            sleep 0.15
        done <"$script"
        for _ in $(seq 100); do kill -0 $window_pid 2>/dev/null || break; sleep 0.2; done
        status=timeout
        if kill -0 $window_pid 2>/dev/null; then
            xwd -id "$played" -silent 2>/dev/null | xwdtopnm 2>/dev/null | pnmtopng >"$sw/window.png"
            kill $window_pid 2>/dev/null
            wine taskkill /f /im lexaton.exe >/dev/null 2>&1
            wait $window_pid 2>/dev/null
        else
            wait $window_pid
            status=$?
        fi
        if [ $status = 0 ] && cmp -s "$sw/linux/AB.SCR" "$sw/windows/AB.SCR" &&
            cmp -s "$sw/linux/LEXATON.PLR" "$sw/windows/LEXATON.PLR"; then
            pass "the window plays a game through xdotool to a saved word: the runner's player files"
        else
            fail "the window's game: status $status, player files differ from the runner's ($sw)"
        fi
    fi
    kill $window_pid 2>/dev/null
    wait $window_pid 2>/dev/null
    wine taskkill /f /im lexaton.exe >/dev/null 2>&1
fi

# --- The installer and the starter -----------------------------------------
# LEXATON-setup.exe installs for this user alone, without asking (/S): the
# programs and data files in %LOCALAPPDATA%\Programs\LEXATON, a Start-menu
# entry; the starter makes the player's %APPDATA%\LEXATON with the data
# files and starts the game there; uninstalling takes the program away and
# leaves the players' folder.
setup=$(dirname "$windows")/LEXATON-setup.exe
if [ ! -e "$setup" ] || [ -z "$xvfb" ]; then
    fail "the installer's test needs $setup and Xvfb"
else
    unix_of() { winepath -u "$(wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r')" 2>/dev/null; }
    local_data=$(unix_of LOCALAPPDATA)
    roaming=$(unix_of APPDATA)
    installed=$local_data/Programs/LEXATON
    menu=$roaming/Microsoft/Windows/Start\ Menu/Programs/LEXATON.lnk
    players=$roaming/LEXATON
    rm -rf "$installed" "$players" "$menu"
    wine "$setup" /S >"$runs/setup.log" 2>&1
    status=$?
    if [ $status = 0 ] && [ -e "$installed/lexaton.exe" ] && [ -e "$installed/lexaton-start.exe" ] &&
        cmp -s "$installed/LEXATON.OV0" "$host/dist/LEXATON.OV0" && [ -e "$menu" ]; then
        pass "LEXATON-setup.exe installs the programs and data for this user, with a Start-menu entry"
    else
        fail "the installer: status $status, $(ls "$installed" 2>&1 | head -n 3)"
    fi
    wine "$installed/lexaton-start.exe" >"$runs/start.log" 2>&1
    status=$?
    window=$(timeout 30 xdotool search --sync --onlyvisible --name '^LEXATON' 2>/dev/null | head -n1)
    made=yes
    for file in "$host"/dist/LEXATON.*; do cmp -s "$file" "$players/$(basename "$file")" || made=no; done
    if [ $status = 0 ] && [ -n "$window" ] && [ $made = yes ]; then
        pass "lexaton-start.exe makes %APPDATA%\\LEXATON with the data files and starts the game"
    else
        fail "the starter: status $status, window '$window', data files copied: $made"
    fi
    wine taskkill /f /im lexaton.exe >/dev/null 2>&1
    printf 'A player\r\n' >"$players/AB.SCR"
    wine "$installed/uninstall.exe" /S >"$runs/uninstall.log" 2>&1
    for _ in $(seq 100); do [ -e "$installed/lexaton.exe" ] || break; sleep 0.1; done
    if [ ! -e "$installed/lexaton.exe" ] && [ ! -e "$menu" ] && [ -e "$players/AB.SCR" ] &&
        [ -e "$players/LEXATON.DIC" ]; then
        pass "uninstalling takes the program and its menu entry away and keeps the players' folder"
    else
        fail "the uninstaller: program left: $(ls "$installed" 2>&1 | head -n 2); players' folder: $(ls "$players" 2>&1 | head -n 2)"
    fi
fi

# --- Printing through the spooler ------------------------------------------
# A print server of the test's own on a free loopback port, its one queue
# the default, writing what it is sent into a file (the text as sent: a
# filter that passes it on); Wine's spooler finds it through CUPS_SERVER.
if [ -z "$print_test" ]; then
    echo "(no TEST_PROGRAMS given: printing not tried)"
elif ! [ -x /usr/sbin/cupsd ]; then
    fail "printing needs cupsd (make deps-windows)"
else
    p=$runs/cups
    mkdir -p "$p"/root/ppd "$p"/spool/tmp "$p"/cache "$p"/state "$p"/log "$p"/bin/filter "$p"/bin/backend "$p"/bin/daemon
    chmod 755 "$p" && chmod 1777 "$p/spool/tmp"
    ln -s /usr/lib/cups/daemon/cups-exec "$p/bin/daemon/cups-exec"
    printf '#!/bin/sh\nexec cat ${6:+"$6"}\n' >"$p/bin/filter/passthru"
    chmod 755 "$p/bin/filter/passthru"
    : >"$p/printed.txt"
    chmod 666 "$p/printed.txt"
    port=$(awk 'BEGIN { srand(); print 20000 + int(rand() * 20000) }')
    if [ "$(id -u)" = 0 ]; then user=lp group=lp system=root; else user=$(id -un) group=$(id -gn) system=$(id -gn); fi
    printf '%s\n' "Listen 127.0.0.1:$port" "Browsing No" "BrowseLocalProtocols none" "DefaultAuthType None" \
        "WebInterface No" "LogLevel warn" "<Location />" "  Order allow,deny" "  Allow all" "</Location>" \
        "<Policy default>" "  <Limit All>" "    Order deny,allow" "  </Limit>" "</Policy>" >"$p/root/cupsd.conf"
    printf '%s\n' "ServerRoot $p/root" "ServerBin $p/bin" "RequestRoot $p/spool" "TempDir $p/spool/tmp" \
        "CacheDir $p/cache" "StateDir $p/state" "AccessLog $p/log/access_log" "ErrorLog $p/log/error_log" \
        "PageLog $p/log/page_log" "Printcap $p/printcap" "FileDevice Yes" "User $user" "Group $group" \
        "SystemGroup $system" >"$p/root/cups-files.conf"
    printf '%s\n' "<DefaultPrinter Lexprint>" "DeviceURI file://$p/printed.txt" "State Idle" "Accepting Yes" \
        "Shared No" "</DefaultPrinter>" >"$p/root/printers.conf"
    printf '%s\n' '*PPD-Adobe: "4.3"' '*FormatVersion: "4.3"' '*FileVersion: "1.0"' '*LanguageVersion: English' \
        '*LanguageEncoding: ISOLatin1' '*PCFileName: "LEXTEST.PPD"' '*Manufacturer: "Test"' '*Product: "(Text)"' \
        '*ModelName: "Text file printer"' '*ShortNickName: "Text file printer"' '*NickName: "Text file printer"' \
        '*PSVersion: "(3010.000) 0"' '*LanguageLevel: "3"' '*ColorDevice: False' '*DefaultColorSpace: Gray' \
        '*FileSystem: False' '*Throughput: "1"' '*cupsFilter: "text/plain 0 passthru"' \
        '*OpenUI *PageSize: PickOne' '*DefaultPageSize: Letter' '*PageSize Letter: ""' '*CloseUI: *PageSize' \
        '*DefaultImageableArea: Letter' '*ImageableArea Letter: "0 0 612 792"' '*DefaultPaperDimension: Letter' \
        '*PaperDimension Letter: "612 792"' >"$p/root/ppd/Lexprint.ppd"
    /usr/sbin/cupsd -f -c "$p/root/cupsd.conf" -s "$p/root/cups-files.conf" &
    cupsd=$!
    for _ in $(seq 100); do (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break; sleep 0.1; done
    # The first game's printout as the Linux runner wrote it, its lines
    # sent as the window sends them: the queue must receive them as
    # written, each line ended CR LF as a Windows printer takes it, the
    # form feed last.
    printout=$runs/first-game/linux-out/printer.txt
    env -u LPDEST -u PRINTER CUPS_SERVER=127.0.0.1:$port wine "$print_test" "$(winpath "$printout")" \
        >"$runs/print.log" 2>&1
    status=$?
    for _ in $(seq 100); do [ -s "$p/printed.txt" ] && break; sleep 0.1; done
    sleep 0.5
    head -c -1 "$printout" | sed 's/$/\r/; $s/\r$//' >"$runs/print.expected"
    if [ $status != 0 ] || ! grep -q "ready 1" "$runs/print.log"; then
        fail "printing through Wine's spooler: status $status, $(tr -d '\r' <"$runs/print.log")"
    elif cmp -s "$runs/print.expected" "$p/printed.txt"; then
        pass "a printout reaches the CUPS queue through Wine's spooler with the runner's text"
    else
        fail "the CUPS queue received other bytes than the printout ($p/printed.txt)"
    fi
    : >"$p/printed.txt"
    env LPDEST=Nowhere CUPS_SERVER=127.0.0.1:$port wine "$print_test" "$(winpath "$printout")" >"$runs/print2.log" 2>&1
    status=$?
    sleep 1
    if [ $status = 1 ] && grep -q "ready 0" "$runs/print2.log" && ! [ -s "$p/printed.txt" ]; then
        pass "a printer that is not there is not ready and takes nothing"
    else
        fail "a missing printer: status $status, $(tr -d '\r' <"$runs/print2.log")"
    fi
    kill $cupsd 2>/dev/null
    wait $cupsd 2>/dev/null
fi

if [ $failures -gt 0 ]; then
    echo "$failures check(s) failed; the runs are in $runs"
    exit 1
fi
echo "every check passed"
