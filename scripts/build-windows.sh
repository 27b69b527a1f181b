#!/usr/bin/env bash
# Cross-builds the Windows programs (tamblor.exe, veskin.exe) and the Win32
# backend's tests with mingw-w64 into build-win/ (or $WINDOWS_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${WINDOWS_BUILD_DIR:-$root/build-win}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$build" -j"$(nproc)"
