#!/usr/bin/env bash
# Both benchmarks of the update run, whole runs of the real program side by
# side with their references, reported as ratios against the goals:
#   patch.sh  the many-small-files and few-large-files patches, against
#             cp -a followed by sync
#   log.sh    logs of 100,000 entries sorted and shuffled and of 1,000,000
#             shuffled, against GNU Guile reading the same log; then logs in
#             reverse order and of one entry repeated
# Usage: bench/update_run/run.sh BUILD_DIR [ROUNDS]
# (build first: cmake --build BUILD_DIR --target tamblor update_run_make_data update_run_make_log;
#  needs guile-3.0 and /usr/bin/time from Debian's "time")
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/patch.sh" "$@"
"$here/log.sh" "$@"
