#!/usr/bin/env bash
# Builds the web page of the title and the quiz with emscripten into build/web (a folder of
# static files that any web server can serve), then serves it on 127.0.0.1 and prints the URL.
#   scripts/web.sh            builds and serves (PORT, default 8019)
#   scripts/web.sh --build    only builds
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh web
# The JavaScript optimizer of emscripten needs the system's acorn. Release (-O3) rather than
# -Os: the page's programs run in half the time for about 30 kB more download (docs/benchmarks.md).
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
tree=${WEB_BUILD_DIR:-build/web-build}
out=${WEB_DIR:-build/web}
mkdir -p "$out"
out=$(realpath "$out")
emcmake cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWITH_TESTS=OFF -DWITH_SDL=OFF \
  -DWEB_OUTPUT_DIR="$out" >/dev/null
ninja -C "$tree" title quiz webpage
[ "${1:-}" = --build ] && exit 0
port=${PORT:-8019}
echo "The quiz is at http://127.0.0.1:$port/ (Ctrl+C ends the server)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out"
