#!/usr/bin/env bash
# Builds the programs, then plays the title sequence and the quiz with the shipped data.
# Both read their files from the current folder, so they run in a play folder that holds links
# to the programs and to the data files.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${CMAKE_ARGS:-} >/dev/null
# The console host keeps the title and the quiz in one window; a build without it still plays,
# each program in a window of its own.
targets=(title quiz)
ninja -C "$build" -t targets all | grep -q '^pchost:' && targets+=(pchost)
ninja -C "$build" "${targets[@]}"
play="$build/play"
mkdir -p "$play"
for program in title quiz; do
  ln -sfn "$(realpath "$build/bin/$program")" "$play/$program"
done
for file in POINTER CITY names.pic quiz.pic TERRAPIN.PIC; do
  if [ ! -e "data/$file" ]; then
    echo "play.sh: the data file data/$file is missing" >&2
    exit 1
  fi
  ln -sfn "$(realpath "data/$file")" "$play/$file"
done
cd "$play"
exec ./title
