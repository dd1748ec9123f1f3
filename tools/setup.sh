#!/usr/bin/env bash
# Installs what KELT needs to build, run and test on a fresh Debian 12 machine.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config zlib1g-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libbenchmark-dev clang clang-format libclang-rt-dev nlohmann-json3-dev
  fonts-dejavu-core fonts-liberation fonts-comic-neue
  xvfb x11-apps imagemagick strace time valgrind
  # Man pages, icons, the checks of the installed files, and the .deb.
  scdoc librsvg2-bin desktop-file-utils appstream man-db groff-base file dpkg-dev lintian
  # A decimal-comma locale (de_DE.UTF-8) for the test that numbers ignore the locale.
  locales-all
  # The Windows build of the core and kelt-cli, run under Wine.
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest wine wine64
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
