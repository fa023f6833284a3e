#!/usr/bin/env bash
# Regenerates the shipped data from the pinned packages: data/CITY, data/POINTER, the outline
# table quiz/OutlineData.inc, and (when a build folder is given) the three pictures.
# Usage: tools/data/regenerate.sh [folder holding the built makepictures, e.g. build/bin]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
cd "$here"
npm ci --no-audit --no-fund --silent
node countries/build.js "$root/data"
node outlines/build.js "$root/quiz/OutlineData.inc"
if [ $# -ge 1 ]; then
  for picture in "names names.pic" "quiz quiz.pic" "title TERRAPIN.PIC"; do
    set -- "$1" $picture
    (cd "$root/data" && PC_CONSOLE=headless "$1/makepictures" "$2" "$3")
  done
fi
