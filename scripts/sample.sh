#!/usr/bin/env bash
# Set-up, build, then the updater applied to the bundled sample product.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
# Only what the sample runs: the two programs, not the test suites.
"$root/scripts/build.sh" tamblor veskin
exec "$root/examples/run-sample.sh" "$build"
