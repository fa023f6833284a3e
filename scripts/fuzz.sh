#!/usr/bin/env bash
# Builds every fuzz target with clang (libFuzzer, ASan, UBSan) and runs each from its seed corpus
# for FUZZ_SECONDS (default 60). A crash leaves its input in build-fuzz/findings/.
# FUZZ_SEED (default 1) fixes the mutation sequence, so that a run here and the same run on another
# machine try the same inputs and a finding can be replayed; FUZZ_SEED=0 explores with a fresh
# random seed, as longer runs meant to find new faults should.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
seconds=${FUZZ_SECONDS:-60}
seed=${FUZZ_SEED:-1}
build=${FUZZ_BUILD_DIR:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DFUZZ=ON -DWITH_TESTS=OFF -DWITH_SDL=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWARNINGS_AS_ERRORS=ON >/dev/null
ninja -C "$build" $(cut -d= -f1 "$build/fuzz-targets.txt" | grep .)
mkdir -p "$build/findings"
failed=0
while IFS='=' read -r target corpus; do
  [ -n "$target" ] || continue
  work="$build/corpus/$target"
  mkdir -p "$work"
  echo "fuzzing $target for ${seconds}s (seed $seed)"
  if ! "$build/bin/$target" -seed="$seed" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
        -artifact_prefix="$build/findings/$target-" "$work" "$corpus" >"$build/$target.log" 2>&1; then
    echo "FINDING in $target: see $build/$target.log and $build/findings/"
    tail -n 30 "$build/$target.log"
    failed=1
  fi
done < "$build/fuzz-targets.txt"
exit $failed
