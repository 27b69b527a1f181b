#!/usr/bin/env bash
# Set-up, build, then the updater applied to the bundled sample product.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
exec "$root/examples/run-sample.sh" "$build"
