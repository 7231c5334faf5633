#!/bin/bash
# The files the desktop and the Debian package read: the desktop entry and
# the software centres' description pass their validators, the manual page
# formats without a warning and names every variable of the environment the
# game reads, every release number agrees with the build's,
# the licences named in the metainfo, the copyright file, COPYING and the
# README agree, and the package's copyright file carries every notice of the
# sources word for word.
#
#   tests/desktop/check_files.sh SOURCE_DIR VERSION
set -uo pipefail
source=$1 version=$2
desktop="$source/data/desktop"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

missing=""
for tool in desktop-file-validate appstreamcli man; do
    command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
done
if [ -n "$missing" ]; then
    echo "SKIPPED: not installed:$missing (Debian packages desktop-file-utils, appstream, man-db)"
    exit 77
fi

out=$(desktop-file-validate "$desktop/lexaton.desktop" 2>&1) && [ -z "$out" ] ||
    fail "desktop-file-validate: $out"
out=$(appstreamcli validate --no-net "$desktop/lexaton.metainfo.xml" 2>&1) ||
    fail "appstreamcli validate: $out"
# What lintian runs on a manual page.
out=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$desktop/lexaton.6" 2>&1 >/dev/null)
[ -z "$out" ] || fail "the manual page: $out"

# Every variable of the environment that the game or its starter reads,
# and the two by which the printing library picks the print queue, is
# named in the manual page's ENVIRONMENT section.
# (Read from the page's source, between its ENVIRONMENT heading and the next
# one: the rendering is checked above, and reading the names back out of
# man's rendered text once missed one on a freshly made machine.)
environment=$(sed -n '/^\.SH ENVIRONMENT$/,/^\.SH /{/^\.SH /!p}' "$desktop/lexaton.6")
read_vars=$( (grep -rhoE 'getenv\("[A-Za-z_]+"\)' "$source"/{shell,lists,players,words,game,toolkit,platform} |
                sed 's/.*("\(.*\)")/\1/'
             grep -oE '\$\{?[A-Z][A-Z_]*' "$desktop/lexaton-start.in" | tr -d '${'
             echo LPDEST; echo PRINTER) | sort -u)
[ -n "$environment" ] || fail "the manual page has no ENVIRONMENT section"
for var in $read_vars; do
    printf '%s\n' "$environment" | grep -qw -- "$var" || fail "the manual page's ENVIRONMENT does not name $var"
done

# One release number everywhere.
changelog=$(sed -n '1s/^lexaton (\([^)]*\)).*/\1/p' "$source/debian/changelog")
[ "$changelog" = "$version" ] || fail "debian/changelog is at $changelog, the build at $version"
release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$desktop/lexaton.metainfo.xml" | head -n 1)
[ "$release" = "$version" ] || fail "the metainfo's latest release is $release, the build $version"
grep -q "^\.TH LEXATON 6 \"[^\"]*\" \"LEXATON $version\"" "$desktop/lexaton.6" ||
    fail "the manual page is not of LEXATON $version"

# One licence everywhere: the metainfo's project and metadata licences (SPDX)
# are those the copyright file (DEP-5 short names) gives the project and the
# metainfo file, and COPYING and the README name the project's.
dep5_licence() {
    awk -v want="$1" '
        /^Files:/ { files = $0; sub(/^Files: */, "", files) }
        /^License:/ && files == want { sub(/^License: */, ""); print; exit }
        /^$/ { files = "" }' "$source/debian/copyright"
}
short_name() { case $1 in *-or-later) echo "${1%.0-or-later}+" ;; *-only) echo "${1%.0-only}" ;; *) echo "$1" ;; esac; }
project=$(sed -n 's|.*<project_license>\(.*\)</project_license>.*|\1|p' "$desktop/lexaton.metainfo.xml")
metadata=$(sed -n 's|.*<metadata_license>\(.*\)</metadata_license>.*|\1|p' "$desktop/lexaton.metainfo.xml")
[ -n "$project" ] && [ "$(dep5_licence '*')" = "$(short_name "$project")" ] ||
    fail "the metainfo's project_license '$project' is not the copyright file's '$(dep5_licence '*')' for Files: *"
[ -n "$metadata" ] && [ "$(dep5_licence data/desktop/lexaton.metainfo.xml)" = "$(short_name "$metadata")" ] ||
    fail "the metainfo's metadata_license '$metadata' is not the copyright file's" \
         "'$(dep5_licence data/desktop/lexaton.metainfo.xml)' for the metainfo"
for file in COPYING README.md; do
    grep -q "^SPDX-License-Identifier: $project\$" "$source/$file" || fail "$file does not name the licence $project"
done

# The copyright file holds each notice as a licence text: every line
# indented by one blank, an empty line written as " .".
in_copyright() {
    awk '
        FNR == NR { text = text $0 "\n"; next }
        { line = $0; sub(/[ \t]+$/, "", line); want = want (line == "" ? " ." : " " line) "\n" }
        END {
            sub(/( \.\n)+$/, "", want)
            n = split(text, lines, "\n"); text = ""
            for (i = 1; i < n; i++) { l = lines[i]; sub(/[ \t]+$/, "", l); text = text l "\n" }
            exit index(text, want) ? 0 : 1
        }' "$source/debian/copyright" "$1"
}
for notice in data/words/SCOWL-COPYRIGHT data/look/font-NOTICE.txt data/cellfont/LICENSE; do
    in_copyright "$source/$notice" || fail "debian/copyright does not carry $notice word for word"
done

if [ "$failures" -gt 0 ]; then echo "$failures failures"; exit 1; fi
echo "desktop entry, metainfo, manual page and copyright file are sound"
