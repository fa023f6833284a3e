#!/usr/bin/env bash
# Builds everything and runs every test: the test suite, the web page in a headless browser, the
# same suite under the address and undefined-behaviour sanitizers, and every fuzz target for
# FUZZ_SECONDS (default 60) each. QUICK=1 runs the test suite only.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh web
jobs=$(nproc)
# A test that hangs fails after this many seconds instead of holding the run until CI gives up.
timeout=${TEST_TIMEOUT:-900}

echo "== format"
scripts/format.sh --check

echo "== test suite"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWARNINGS_AS_ERRORS=ON >/dev/null
ninja -C build
ctest --test-dir build --output-on-failure -j "$jobs" --timeout "$timeout" "$@"
[ "${QUICK:-0}" = 1 ] && exit 0

echo "== web page"
scripts/web.sh --build
# Debian's Python, which has python3-websocket, whatever python3 is first in PATH.
WEB_DIR=build/web PROGRAM_DIR=build/bin DATA_DIR=data /usr/bin/python3 console/web/tests/web_test.py

echo "== test suite under the sanitizers"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON -DWARNINGS_AS_ERRORS=ON >/dev/null
ninja -C build-asan
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout "$((2 * timeout))" "$@"

echo "== fuzzing"
scripts/fuzz.sh
