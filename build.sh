#!/usr/bin/env bash
# Sets up a Debian 12 machine for Paneweaver, builds it, and then starts the tool, runs the whole
# test suite or makes the Debian package:
#   ./build.sh run       install what is missing, build, start the tool
#   ./build.sh test      install what is missing, check that every C++ source is formatted by
#                        .clang-format, build, run every test; build again with the
#                        address and undefined-behaviour sanitizers and run every test again;
#                        make the package and check it
#   ./build.sh package   install what is missing, make build-package/paneweaver_VERSION_ARCH.deb
set -euo pipefail
cd "$(dirname "$0")"

# Each package is here for something that uses it.
build_packages=(cmake make g++ pkg-config qt6-base-dev libgif-dev
                libssl-dev                            # SHA-256 for the record of written files
                fonts-wine)                           # the window's typeface
package_packages=(dpkg-dev file)                      # cpack's dpkg-shlibdeps, and its ELF check
# PACKAGE:COMMAND where a command on the PATH, from wherever it came, serves as well.
test_packages=(clang-format                          # the check of the sources' format
               libgtest-dev                           # the unit tests
               libbenchmark-dev                       # the benchmark, built with the tests
               xvfb:xvfb-run xauth xdotool            # the real window on an X server
               dbus at-spi2-core python3-pyatspi      # the window on the accessibility bus
               chromium:chromium nodejs:node npm:npm  # the page sets in a browser
               default-jre-headless:java              # the Nu Html Checker on the modern pages
               lintian)                               # the package check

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
  echo "Installing:" $missing
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -q
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends $missing
}

# Fails, naming each place, when a C++ source differs from what .clang-format makes of it.
check_format() {
  find app batch bench core generate io look tests ui widgets \
    \( -name 'build*' -o -name node_modules \) -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format --dry-run --Werror
}

# build DIR CMAKE_OPTION...
build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" "$@"
  cmake --build "$dir" -j"$(nproc)"
}

# Prints the path of the package it makes. The programs get Debian's hardening flags (stack
# protector, _FORTIFY_SOURCE, RELRO with BIND_NOW) as cache values: CMake reads CXXFLAGS and
# LDFLAGS only when it makes a build folder, and CPPFLAGS never. Qt compiles everything with
# -fPIC, so -pie alone makes the programs position independent.
make_package() {
  local cppflags cxxflags ldflags
  cppflags=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS)
  cxxflags=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS)
  ldflags=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS)
  build build-package -DCMAKE_BUILD_TYPE=Release -DPANEWEAVER_TESTS=OFF -DPANEWEAVER_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$cppflags $cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags -pie" >&2
  rm -f build-package/paneweaver_*.deb
  (cd build-package && cpack >&2)
  ls build-package/paneweaver_*.deb
}

case "${1:-}" in
  run)
    install_packages "${build_packages[@]}"
    build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPANEWEAVER_TESTS=OFF -DPANEWEAVER_BENCH=OFF
    exec build/bin/paneweaver
    ;;
  test)
    install_packages "${build_packages[@]}" "${package_packages[@]}" "${test_packages[@]}"
    check_format || { echo "Unformatted sources: run clang-format -i on them." >&2; exit 1; }
    build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPANEWEAVER_TESTS=ON -DPANEWEAVER_BENCH=ON
    # No package's install script runs: vnu-jar's would download a Java runtime when none is found.
    (cd tests/browser && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
    ctest --test-dir build --output-on-failure
    build build-asan -DCMAKE_BUILD_TYPE=Debug -DPANEWEAVER_SANITIZE=ON -DPANEWEAVER_TESTS=ON -DPANEWEAVER_BENCH=OFF
    ctest --test-dir build-asan --output-on-failure
    deb=$(make_package)
    tests/package/check_package.sh "$deb"
    ;;
  package)
    install_packages "${build_packages[@]}" "${package_packages[@]}"
    make_package
    ;;
  *)
    echo "usage: $0 run|test|package" >&2
    exit 2
    ;;
esac
