#!/usr/bin/env bash
# Set-up, the Linux and the Windows builds, then the whole test suite: the
# Linux tests, and the Windows programs end to end under Wine (a fresh
# prefix, its own Xvfb per test); last, each fuzz target for a few seconds
# (scripts/fuzz.sh; the suite has replayed their corpora already).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
"$root/scripts/setup-wine.sh"
"$root/scripts/build-windows.sh"
"$root/scripts/build.sh"
# The Wine tests must run here, not be skipped for want of a Windows build.
REQUIRE_WINE_TESTS=1 ctest --test-dir "$build" --output-on-failure -j2
"$root/scripts/fuzz.sh"
