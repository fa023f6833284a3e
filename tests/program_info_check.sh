#!/bin/sh
# Every program answers exactly --help and --version on standard output with status 0, and the
# menu runtime reads any other command line for its option letters.
# Arguments: the product version, then the programs (the menu runtime WFRN among them).
set -eu
version=$1
shift
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "program info check: $*" >&2; exit 1; }

for program in "$@"; do
  name=$(basename "$program")
  for word in --help --version; do
    status=0
    PC_CONSOLE=headless "$program" "$word" </dev/null >"$scratch/out" 2>"$scratch/err" || status=$?
    [ "$status" -eq 0 ] || fail "$name $word ended with status $status: $(cat "$scratch/err")"
    [ ! -s "$scratch/err" ] || fail "$name $word wrote on standard error: $(cat "$scratch/err")"
    [ -s "$scratch/out" ] || fail "$name $word printed nothing"
  done
  PC_CONSOLE=headless "$program" --version >"$scratch/out"
  [ "$(cat "$scratch/out")" = "$name (geoquiz) $version" ] || fail "$name --version says: $(cat "$scratch/out")"
  PC_CONSOLE=headless "$program" --help >"$scratch/out"
  grep -q "^usage: .*$name" "$scratch/out" || fail "$name --help has no usage line"
done

# With anything after it, --version is a command tail like any other: the runtime starts (here
# outside its home folder, so it shows the home check and fails), and prints no version.
for program in "$@"; do
  [ "$(basename "$program")" = WFRN ] || continue
  printf '<snap:home>x' >"$scratch/keys"
  (cd "$scratch" && PC_CONSOLE=headless PC_KEYS="$scratch/keys" PC_SNAPDIR="$scratch" \
    "$program" --version d </dev/null >"$scratch/out" 2>&1) || true
  ! grep -q "$version" "$scratch/out" || fail "WFRN --version d printed the version"
  grep -q 'from its home directory' "$scratch/home.txt" || fail "WFRN --version d did not start the runtime"
done
echo "program info check: passed"
