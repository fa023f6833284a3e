#!/usr/bin/env bash
# Regenerates the shipped data from the pinned packages: data/CITY, data/POINTER, the outline
# table quiz/OutlineData.inc with the world's projection and the map test's reference places,
# and (when a build folder is given) the three pictures.
# Usage: tools/data/regenerate.sh [folder holding the built makepictures, e.g. build/bin]
set -euo pipefail
# The build folder may be given relative to where the script is started.
bin=""
[ $# -ge 1 ] && bin="$(cd "$1" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
cd "$here"
npm ci --no-audit --no-fund --silent
node countries/build.js "$root/data"
node outlines/build.js "$root/quiz/OutlineData.inc"
if [ -n "$bin" ]; then
  for picture in "names names.pic" "quiz quiz.pic" "title TERRAPIN.PIC"; do
    set -- $picture
    (cd "$root/data" && PC_CONSOLE=headless "$bin/makepictures" "$1" "$2")
  done
fi
