#!/usr/bin/env bash
# patchtool show --canonical against GNU Guile's reader on the 100,000-entry
# uninstall log of bench/sexpr_io, each as a whole process (start, read,
# and for patchtool print and write, exit), in turn, several rounds; prints
# the medians and their ratio. Goal: patchtool 20 times faster.
#
# Usage: bench/patchtool_show/run.sh BUILD_DIR [ROUNDS]
# (build first: cmake --build BUILD_DIR --target patchtool sexpr_io_make_log;
#  Guile: apt-get install guile-3.0)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:?usage: run.sh BUILD_DIR [ROUNDS]}" && pwd)"
rounds="${2:-7}"
work="$build/bench-patchtool-show"
mkdir -p "$work"
log="$work/uninst.log"
patchtool="$build/tools/patchtool/patchtool"
guile_read="$here/../sexpr_io/guile_read.scm"

"$build/bench/sexpr_io/sexpr_io_make_log" "$log" >/dev/null
"$patchtool" show --canonical "$log" >"$work/canonical"
cmp -s "$log" "$work/canonical" || { echo "show --canonical changed the log" >&2; exit 1; }

# Wall-clock seconds of one run of the command.
seconds() {
    local TIMEFORMAT=%R
    { time "$@" >/dev/null 2>&1; } 2>&1
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

seconds "$patchtool" show --canonical "$log" >/dev/null  # warm the file cache
ours=() theirs=()
for _ in $(seq "$rounds"); do
    ours+=("$(seconds "$patchtool" show --canonical "$log")")
    theirs+=("$(seconds guile-3.0 --no-auto-compile "$guile_read" "$log" 1)")
done
ours_s="$(printf '%s\n' "${ours[@]}" | median)"
guile_s="$(printf '%s\n' "${theirs[@]}" | median)"
echo "patchtool show --canonical: median ${ours_s} s of ${rounds} runs (${ours[*]})"
echo "guile read:                 median ${guile_s} s of ${rounds} runs (${theirs[*]})"
awk -v o="$ours_s" -v g="$guile_s" 'BEGIN { printf "patchtool is %.1f times faster (goal: 20)\n", g / o }'
