#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
#   scripts/deps.sh        the build, the programs and their tests
#   scripts/deps.sh web    also the web page's build (emscripten) and its tests (a headless browser)
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libpng-dev zlib1g-dev libtermkey-dev libunibilium-dev libsixel-dev
  libvterm-dev
  tmux xvfb xdotool openbox sox faketime
  scdoc man-db desktop-file-utils
  clang libclang-rt-14-dev clang-format
)
web_packages=(emscripten node-acorn chromium python3 python3-websocket)
[ "${1:-}" = web ] && packages+=("${web_packages[@]}")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
