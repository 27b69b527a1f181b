#!/usr/bin/env bash
# Configures and builds the programs and tests into build/ (or $BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DWINDOWS_BUILD_DIR="${WINDOWS_BUILD_DIR:-$root/build-win}" >/dev/null
cmake --build "$build" -j"$(nproc)"
