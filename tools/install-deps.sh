#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is
# missing. ./play and ./test call it; a new dependency is one more line in
# PACKAGES.
set -euo pipefail

PACKAGES=(
  build-essential
  cmake
  ninja-build
  lld
  pkg-config
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  nlohmann-json3-dev
  libcli11-dev
  libcurl4-openssl-dev
  libcpp-httplib-dev
  libstb-dev
  libopenal-dev
  libsdl2-dev
  libsdl2-ttf-dev
  libepoxy-dev
  librsvg2-dev
  libcairo2-dev
  fonts-comfortaa
  fonts-dejavu-core
  xvfb
  xauth
  libgl1-mesa-dri
  libglx-mesa0
  libegl-mesa0
  clang-14
  libfuzzer-14-dev
  valgrind
  emscripten
  node-acorn
  nodejs
  chromium
)

installed() {
  dpkg -s "$1" 2>/dev/null | grep -q '^Status: install ok installed'
}

missing=()
for package in "${PACKAGES[@]}"; do
  installed "$package" || missing+=("$package")
done
if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi
echo "Installing missing packages: ${missing[*]}" >&2
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
