#!/usr/bin/env bash
# Installs what the build, the tests and the sample need on Debian 12.
# Installs only what is missing, so a second run is quick.
set -euo pipefail

# clang and its run-time libraries (libFuzzer, the sanitizers) build the
# fuzz targets that the test run drives for a few seconds each.
packages=(cmake ninja-build g++ pkg-config zlib1g-dev libgtest-dev libgmock-dev
          g++-mingw-w64-i686 libz-mingw-w64-dev strace clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
