#!/usr/bin/env bash
# Set-up, build, the whole test suite, then the Windows cross build of the
# portable core (nothing POSIX-only may reach it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
ctest --test-dir "$build" --output-on-failure -j2
cross=$root/build-mingw
cmake -S "$root" -B "$cross" -G Ninja -DCORE_ONLY=ON \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$cross" -j"$(nproc)"
echo "Windows cross build of the core and the resources: ok"
