#!/usr/bin/env bash
# Patches as users meet them: whole runs of tamblor against `cp -a` of the
# same files, both followed by `sync`, so that both pay for their data
# reaching the disk.
#   small  3,000 files of 4 KiB in 150 folders and four of 16 MiB, all new
#   large  four files of 64 MiB replacing older versions of them
# Each round gives both sides a fresh copy of the installation (not timed)
# and alternates their order; the figures are medians, the ratios medians
# of the ratios round by round. Goal: tamblor / cp at most 1.25.
#
# Usage: bench/update_run/patch.sh BUILD_DIR [ROUNDS]
# (build first: cmake --build BUILD_DIR --target tamblor update_run_make_data)
# Needs about 1 GB under /tmp; deleted at the end.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/measure.sh"
start_bench patch.sh 7 "$@"
installed=drive_c/Games/Sample

fresh() { rm -rf "$2"; cp -a "$1/install" "$2"; sync; }
run_tamblor() { run_timed "$1" sh -c 'echo y | WINEPREFIX="$1" "$2" && sync' _ "$2" "$3/patch/tamblor"; }
run_cp() { run_timed "$1" sh -c 'cp -a "$1/." "$2/" && sync' _ "$3/patch/files" "$2/$installed"; }

for shape in small large; do
    data="$work/$shape"
    "$build/bench/update_run/update_run_make_data" "$data" "$shape"
    cp "$build/updater/tamblor" "$data/patch/"
    find "$data/patch/files" -type f -exec cat {} + > /dev/null  # both read from the cache
    a="$work/$shape.tamblor"; b="$work/$shape.cp"
    for ((i = 0; i < rounds; ++i)); do
        fresh "$data" "$work/a"; fresh "$data" "$work/b"
        if ((i % 2 == 0)); then
            run_tamblor "$a" "$work/a" "$data"; run_cp "$b" "$work/b" "$data"
        else
            run_cp "$b" "$work/b" "$data"; run_tamblor "$a" "$work/a" "$data"
        fi
    done
    diff -r -x uninst.log "$work/a/$installed" "$work/b/$installed" > /dev/null ||
        { echo "$shape: the two installations differ"; exit 1; }
    ratio="$(ratio_median 1 "$a" "$b")"
    echo "$shape patch: tamblor $(median 1 "$a") s, cp -a + sync $(median 1 "$b") s (medians of $rounds)"
    echo "$shape patch: tamblor / (cp -a + sync) = $ratio, goal at most 1.25: $(verdict "$ratio" 1.25)"
    rm -rf "$work/a" "$work/b" "$data"
done
