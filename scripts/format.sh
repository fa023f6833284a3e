#!/usr/bin/env bash
# Formats the C++ sources with the repository's .clang-format.
#   scripts/format.sh            formats every tracked source in place
#   scripts/format.sh FILE...    formats the named files
#   scripts/format.sh --check    lists the files that differ and exits 1 when any does
# Generated files (their first lines say "do not edit") are left as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
if [ "${1:-}" = --check ]; then check=1; shift; fi
if [ $# -gt 0 ]; then files=("$@"); else mapfile -t files < <(git ls-files '*.cpp' '*.h'); fi
status=0
for f in "${files[@]}"; do
  case "$f" in *.cpp|*.h) ;; *) continue ;; esac
  [ -f "$f" ] || continue
  head -n 3 "$f" | grep -qi "do not edit" && continue
  if [ $check = 1 ]; then
    if ! clang-format --style=file "$f" | cmp -s - "$f"; then echo "not formatted: $f"; status=1; fi
  else
    clang-format --style=file -i "$f"
  fi
done
exit $status
