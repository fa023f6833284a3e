#!/usr/bin/env bash
# Builds the menu file fuzz target with clang (libFuzzer, ASan, UBSan) and runs it briefly from
# its seed corpus. Usage: scripts/fuzz-menu.sh [seconds]   (default 30). scripts/fuzz.sh runs it
# together with every other fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
build="${FUZZ_BUILD_DIR:-build-fuzz}"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DFUZZ=ON -DWITH_TESTS=OFF -DWITH_SDL=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$build" fuzz_menufile
work="$build/corpus/fuzz_menufile"
mkdir -p "$work" "$build/findings"
"$build/bin/fuzz_menufile" -max_total_time="$seconds" -timeout=10 -max_len=8192 \
  -artifact_prefix="$build/findings/fuzz_menufile-" -print_final_stats=1 "$work" menu/fuzz/corpus/menufile
