#!/bin/sh
# Installs the build into a scratch prefix, checks the layout and plays the installed launcher on
# the headless console: the title, then the quiz up to its closing screen.
# Arguments: the cmake program, the build folder, the shipped data folder.
set -eu
cmake=$1 build=$2 data=$3
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
root=$stage/usr
"$cmake" --install "$build" --prefix "$root" >/dev/null

fail() { echo "install check: $*" >&2; exit 1; }
for f in bin/geoquiz libexec/geoquiz/quiz libexec/geoquiz/title share/geoquiz/quiz share/geoquiz/title; do
  [ -x "$root/$f" ] || fail "$f is missing or not a program"
done
entry=$root/share/applications/geoquiz.desktop
grep -qx "Exec=$root/bin/geoquiz" "$entry" || fail "$entry does not start $root/bin/geoquiz"
grep -qx "Type=Application" "$entry" || fail "$entry is not an application entry"

# Every shipped data file is installed as it is; a picture not shipped yet gets a stand-in, so
# that the launcher can still be played.
for f in POINTER CITY names.pic quiz.pic TERRAPIN.PIC; do
  if [ -e "$data/$f" ]; then
    cmp -s "$data/$f" "$root/share/geoquiz/$f" || fail "share/geoquiz/$f differs from data/$f"
  else
    echo "install check: data/$f is not shipped yet; a stand-in is used" >&2
    { printf '\375\000\270\000\000\000\100'; head -c 16384 /dev/zero; } > "$root/share/geoquiz/$f"
  fi
done

# Started from elsewhere, the launcher runs the programs in the data folder.
printf '%s' '1Ann<Enter>611<Esc>y' > "$stage/keys"
cd /
status=0
PC_CONSOLE=headless PC_KEYS="$stage/keys" PC_TRACE="$stage/trace" PC_SNAPDIR= "$root/bin/geoquiz" \
  </dev/null >/dev/null 2>"$stage/errors" || status=$?
[ "$status" -eq 0 ] || fail "the launcher ended with status $status: $(cat "$stage/errors")"
grep -q '"op":"exec","program":"quiz"' "$stage/trace" || fail "the title did not hand over to the quiz"
grep -q '"op":"print","row":10,"col":9,"text":"M"' "$stage/trace" || fail "the quiz did not reach its closing screen"
echo "install check: passed"
