#!/bin/sh
# Installs the build as a package would (DESTDIR, a prefix with a blank in it) and checks the
# installed product: every file and its listing in install_manifest.txt, the manual pages, the
# desktop entries and icons, --help and --version, the game launcher playing the title and the
# quiz, and the menu launcher setting up its home folder and showing the demo menus.
# Arguments: the cmake program, the build folder, the product version.
set -eu
cmake=$1 build=$2 version=$3
stage=$(mktemp -d)
manifest=$build/install_manifest.txt
# cmake --install rewrites the build's manifest: the one of an earlier install is put back.
[ -e "$manifest" ] && cp -p "$manifest" "$stage/manifest.before"
restore() {
  if [ -e "$stage/manifest.before" ]; then cp -p "$stage/manifest.before" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$stage"
}
trap restore EXIT
fail() { echo "install check: $*" >&2; exit 1; }

prefix="/opt/world quiz"
DESTDIR=$stage/dest "$cmake" --install "$build" --prefix "$prefix" >"$stage/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$stage/install.log")"
root=$stage/dest$prefix

# The files.
for f in bin/geoquiz bin/wfrn bin/menuc libexec/geoquiz/quiz libexec/geoquiz/title libexec/geoquiz/WFRN \
         share/geoquiz/quiz share/geoquiz/title; do
  [ -x "$root/$f" ] || fail "$f is missing or not a program"
done
for f in share/geoquiz/POINTER share/geoquiz/CITY share/geoquiz/names.pic share/geoquiz/quiz.pic \
         share/geoquiz/TERRAPIN.PIC share/geoquiz/menus/MENU.WFM share/geoquiz/menus/TOOLS.WFM \
         share/geoquiz/menus/demo.menu share/man/man6/geoquiz.6 share/man/man1/wfrn.1 share/man/man1/menuc.1 \
         share/doc/geoquiz/README.md share/doc/geoquiz/NOTICE share/doc/geoquiz/docs/menu-source.md \
         share/applications/geoquiz.desktop share/applications/wayfinder.desktop; do
  [ -f "$root/$f" ] || fail "$f is not installed"
done
[ -L "$root/share/geoquiz/quiz" ] || fail "share/geoquiz/quiz is not a link to the program"
for name in geoquiz wayfinder; do
  for size in 16 22 24 32 48 64 128 256; do
    icon=$root/share/icons/hicolor/${size}x${size}/apps/$name.png
    [ -f "$icon" ] || fail "the $size-pixel icon $name.png is not installed"
    # The PNG header's width, a 4-byte number at byte 16.
    width=$(od -An -tu1 -j16 -N4 "$icon" | awk '{print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4}')
    [ "$width" -eq "$size" ] || fail "$icon is $width pixels wide"
  done
done

# The manifest lists exactly what was installed, files and links (without DESTDIR).
(cd "$stage/dest" && find . -type f -o -type l) | sed 's/^\.//' | sort >"$stage/installed"
sort "$manifest" >"$stage/listed"
cmp -s "$stage/installed" "$stage/listed" ||
  fail "install_manifest.txt differs from the files installed: $(diff "$stage/listed" "$stage/installed")"

# The manual pages: no warnings, a NAME section, the version.
for page in man6/geoquiz.6 man1/wfrn.1 man1/menuc.1; do
  warnings=$(MANWIDTH=80 man -l --warnings "$root/share/man/$page" 2>&1 >"$stage/page")
  [ -z "$warnings" ] || fail "man -l $page warns: $warnings"
  grep -q '^NAME' "$stage/page" || fail "$page has no NAME section"
  grep -q "geoquiz $version" "$stage/page" || fail "$page does not name version $version"
done

# The desktop entries start the launchers under the prefix (quoted, for the blank), and are clean.
grep -qx "Exec=\"$prefix/bin/geoquiz\"" "$root/share/applications/geoquiz.desktop" ||
  fail "geoquiz.desktop does not start $prefix/bin/geoquiz: $(grep Exec "$root/share/applications/geoquiz.desktop")"
grep -qx "Exec=\"$prefix/bin/wfrn\"" "$root/share/applications/wayfinder.desktop" ||
  fail "wayfinder.desktop does not start $prefix/bin/wfrn"
grep -qx "StartupWMClass=geoquiz" "$root/share/applications/geoquiz.desktop" || fail "geoquiz.desktop has no class"
grep -qx "Icon=geoquiz" "$root/share/applications/geoquiz.desktop" || fail "geoquiz.desktop has no icon"
validation=$(desktop-file-validate "$root/share/applications/geoquiz.desktop" \
             "$root/share/applications/wayfinder.desktop" 2>&1) || fail "desktop-file-validate: $validation"
[ -z "$validation" ] || fail "desktop-file-validate: $validation"

# --help and --version of every installed program.
for program in bin/geoquiz bin/wfrn bin/menuc libexec/geoquiz/quiz libexec/geoquiz/title libexec/geoquiz/WFRN; do
  name=$(basename "$program")
  for word in --help --version; do
    PC_CONSOLE=headless "$root/$program" "$word" </dev/null >"$stage/out" 2>"$stage/err" ||
      fail "$name $word failed: $(cat "$stage/err")"
    [ -s "$stage/out" ] && [ ! -s "$stage/err" ] || fail "$name $word printed nothing, or on standard error"
  done
  [ "$(PC_CONSOLE=headless "$root/$program" --version)" = "$name (geoquiz) $version" ] ||
    fail "$name --version says $("$root/$program" --version)"
done

# Started from elsewhere, the game launcher runs the title, then the quiz, in the data folder.
printf '%s' '1Ann<Enter>611<Esc>y' >"$stage/keys"
status=0
(cd / && PC_CONSOLE=headless PC_KEYS="$stage/keys" PC_TRACE="$stage/trace" PC_SNAPDIR= "$root/bin/geoquiz" \
  </dev/null >/dev/null 2>"$stage/errors") || status=$?
[ "$status" -eq 0 ] || fail "the launcher ended with status $status: $(cat "$stage/errors")"
grep -q '"op":"exec","program":"quiz"' "$stage/trace" || fail "the title did not hand over to the quiz"
grep -q '"op":"print","row":10,"col":9,"text":"M"' "$stage/trace" || fail "the quiz did not reach its closing screen"

# The menu launcher sets up a home folder of links and shows the demo menus there; its first
# item plays the title and the quiz through the launch batch, and the menu comes back after.
home=$stage/home/wayfinder
mkdir -p "$stage/snaps"
printf '%s' 'x<snap:menu><Enter><wait:3>1Ann<Enter>611<Esc>y<snap:back>' >"$stage/keys"
status=0
(cd / && HOME=$stage/home XDG_DATA_HOME=$stage/home PC_CONSOLE=headless PC_KEYS="$stage/keys" \
  PC_TRACE="$stage/menutrace" PC_SNAPDIR="$stage/snaps" PC_IDLE_LIMIT=1 "$root/bin/wfrn" \
  </dev/null >/dev/null 2>"$stage/errors") || status=$?
[ "$status" -eq 3 ] || fail "wfrn ended with status $status: $(cat "$stage/errors")"
[ -L "$home/WFRN" ] || fail "wfrn did not link WFRN into $home"
for f in MENU.WFM TOOLS.WFM title quiz POINTER CITY TERRAPIN.PIC; do
  [ -e "$home/$f" ] || fail "wfrn did not put $f into its home folder"
done
grep -q 'Wayfinder Demo' "$stage/snaps/menu.txt" || fail "wfrn did not show the demo menu: $(cat "$stage/snaps/menu.txt")"
grep -q '"op":"exec","program":"quiz"' "$stage/menutrace" || fail "the menu's first item did not play the title"
grep -q '"op":"print","row":10,"col":9,"text":"M"' "$stage/menutrace" || fail "the quiz started from the menu did not end"
grep -q '1  Geography quiz' "$stage/snaps/back.txt" || fail "the menu did not come back after the quiz"

# wfrn --setup keeps the menus a folder has, and adds only the program.
own=$stage/own
mkdir -p "$own"
printf 'mine' >"$own/MENU.WFM"
"$root/bin/wfrn" --setup "$own" >/dev/null || fail "wfrn --setup $own failed"
[ "$(cat "$own/MENU.WFM")" = mine ] || fail "wfrn --setup replaced the folder's MENU.WFM"
[ -L "$own/WFRN" ] && [ ! -e "$own/TOOLS.WFM" ] || fail "wfrn --setup did not add just the program"
echo "install check: passed"
