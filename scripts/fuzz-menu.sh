#!/usr/bin/env bash
# Builds the menu file fuzz target with clang and runs it briefly on the shipped menu files.
# Usage: scripts/fuzz-menu.sh [seconds]   (default 30)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
mkdir -p "$build"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DWITH_TESTS=OFF -DWITH_SDL=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo > "$build/configure.log" 2>&1 || {
  cat "$build/configure.log"; exit 1; }
ninja -C "$build" menu_file_fuzzer
corpus="$build/menu-fuzz-corpus"
mkdir -p "$corpus"
cp "$root"/data/menus/*.WFM "$corpus"/
"$build/bin/menu_file_fuzzer" -max_total_time="$seconds" -max_len=8192 -print_final_stats=1 "$corpus"
