#!/usr/bin/env bash
# Benchmark of the data file path against GNU Guile's reader on one large
# uninstall log. Usage: bench/sexpr_io/run.sh BUILD_DIR [WORK_DIR]
# (build first: cmake --build BUILD_DIR --target sexpr_io_bench sexpr_io_make_log)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:?usage: run.sh BUILD_DIR [WORK_DIR]}"
work="${2:-$build/bench-sexpr-io}"
mkdir -p "$work"
log="$work/uninst.log"

"$build/bench/sexpr_io/sexpr_io_make_log" "$log"
ours="$("$build/bench/sexpr_io/sexpr_io_bench" "$log" 5)"
echo "$ours"
guile="$(guile-3.0 --no-auto-compile "$here/guile_read.scm" "$log" 3)"
echo "$guile"

read_s="$(awk '$1 == "read_seconds" {print $2}' <<<"$ours")"
write_s="$(awk '$1 == "write_seconds" {print $2}' <<<"$ours")"
guile_s="$(awk '$1 == "guile_read_seconds" {print $2}' <<<"$guile")"
awk -v r="$read_s" -v w="$write_s" -v g="$guile_s" 'BEGIN {
  printf "reading: %.1f times faster than Guile (goal: 20)\n", g / r
  printf "writing/reading time: %.2f (goal: below 1)\n", w / r
}'
cmp -s "$log" "$log.out" && echo "saved text equals the generated text" || echo "saved text differs from the generated text"
