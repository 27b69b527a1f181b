#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR): the TARGETs given
# (e.g. tamblor veskin), or everything, tests included, without any.
#
#   scripts/build.sh [TARGET...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DWINDOWS_BUILD_DIR="${WINDOWS_BUILD_DIR:-$root/build-win}" >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
