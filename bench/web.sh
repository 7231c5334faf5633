#!/bin/bash
# The page's figures beside the desktop's (bench/web_figures.py says how
# each is taken), in Debian's headless chromium, on the page make web built.
#
#   bench/web.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
page=$here/../build/web
[ -f "$page/index.html" ] || { echo "no page in $page (make web builds it)" >&2; exit 2; }
exec /usr/bin/python3 "$here/web_figures.py" "$page"
