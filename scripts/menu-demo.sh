#!/usr/bin/env bash
# Builds the programs, then runs the demo menus in this terminal. The menu runtime reads its
# files from its home folder, so the demo runs in a folder that holds the programs, the compiled
# menus and the quiz's data files.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${CMAKE_ARGS:-} >/dev/null
ninja -C "$build" WFRN menuc title quiz
home="$build/menu-demo"
mkdir -p "$home"
"$build/bin/menuc" -o "$home" data/menus/demo.menu
# Links, not copies: a program finds the window module and the console host beside its real
# place, the build's bin/.
for program in WFRN title quiz; do
  ln -sfn "$(realpath "$build/bin/$program")" "$home/$program"
done
for file in POINTER CITY names.pic quiz.pic TERRAPIN.PIC; do
  ln -sfn "$(realpath "data/$file")" "$home/$file"
done
cd "$home"
exec ./WFRN "$@"
