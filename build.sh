#!/usr/bin/env bash
# Sets up a Debian 12 machine for Paneweaver, builds it, and then either starts the tool or runs
# the whole test suite:
#   ./build.sh run     install what is missing, build, start the tool
#   ./build.sh test    install what is missing, build, run every test
set -euo pipefail
cd "$(dirname "$0")"

build_packages=(cmake make g++ pkg-config qt6-base-dev libgl-dev libgtest-dev libgmock-dev
                libbenchmark-dev libgif-dev fonts-wine)
# PACKAGE:COMMAND where a command on the PATH, from wherever it came, serves as well.
test_packages=(xvfb:xvfb-run xauth xdotool x11-apps chromium:chromium nodejs:node npm:npm)

missing_packages() {
  local entry package command
  for entry in "$@"; do
    package=${entry%%:*}
    command=${entry#*:}
    [ "$command" != "$entry" ] && command -v "$command" >/dev/null 2>&1 && continue
    dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q '^install ok installed$' || echo "$package"
  done
}

install_packages() {
  local missing
  missing=$(missing_packages "$@")
  [ -z "$missing" ] && return 0
  echo "Installing: $missing"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -q
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q $missing
}

build() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build -j"$(nproc)"
}

case "${1:-}" in
  run)
    install_packages "${build_packages[@]}"
    build
    exec build/bin/paneweaver
    ;;
  test)
    install_packages "${build_packages[@]}" "${test_packages[@]}"
    build
    (cd tests/browser && npm ci --no-audit --no-fund --loglevel=error)
    ctest --test-dir build --output-on-failure
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
