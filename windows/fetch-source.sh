#!/bin/sh
# fetch-source.sh WORK PACKAGE...
# Fetches and unpacks Debian source packages into WORK/src with a private
# apt configuration under WORK/apt: the deb-src lines are made from this
# machine's own apt sources (its Debian mirror), and nothing of the
# machine's apt configuration is changed.
set -eu
work=$1
shift
apt=$work/apt
mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/parts" "$work/src"
list=$apt/sources.list
: >"$list"
# One-line sources: each deb line becomes a deb-src line.
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$list"
done
# deb822 sources: each stanza of type deb is copied as a deb-src stanza.
for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*(^|[ \t])deb([ \t]|\n|$)/ {
             sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >"$apt/parts/$(basename "$f")"
done
if [ ! -s "$list" ] && [ -z "$(cat "$apt"/parts/*.sources 2>/dev/null)" ]; then
    echo "fetch-source.sh: no deb line in this machine's apt sources" >&2
    exit 1
fi
private_apt() {
    apt-get -q -o Dir::Etc::SourceList="$list" -o Dir::Etc::SourceParts="$apt/parts" \
        -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" \
        -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= "$@"
}
private_apt update >"$apt/update.log" 2>&1 || { cat "$apt/update.log" >&2; exit 1; }
cd "$work/src"
for package in "$@"; do
    private_apt source "$package" >"$apt/source-$package.log" 2>&1 ||
        { cat "$apt/source-$package.log" >&2; exit 1; }
done
