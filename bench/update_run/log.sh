#!/usr/bin/env bash
# The whole update of an installation whose uninstall log is large, against
# GNU Guile merely reading the same log (guile_read.scm of bench/sexpr_io),
# each round one run of each, side by side:
#   100,000 entries sorted (as the updater writes them), 100,000 shuffled
#   (installation order) and 1,000,000 shuffled.
# The patch is one small file whose folder and name the log holds already,
# so that a sorted log is written back byte for byte (checked). Before each
# run the installation gets its log back as generated (not timed).
# Goals: tamblor at most 1/8 of Guile's time on 100,000 entries, sorted or
# shuffled; shuffled at most 1.5 x sorted; 1,000,000 at most 13 x 100,000;
# peak memory at most 10 x the log file. Then bad input, tamblor alone:
# entries in reverse order and one entry repeated, 100,000 and 1,000,000
# times, whose cost must grow no faster (at most 13 x).
#
# Usage: bench/update_run/log.sh BUILD_DIR [ROUNDS]
# (build first: cmake --build BUILD_DIR --target tamblor update_run_make_log;
#  needs guile-3.0 and /usr/bin/time; about 1 GB under /tmp, deleted at the end)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/measure.sh"
start_bench log.sh 5 "$@"
guile_read="$here/../sexpr_io/guile_read.scm"
installed="install/drive_c/Games/Example Corp/Sample"

run_tamblor() {
    cp "$2/uninst.log" "$2/$installed/uninst.log"
    run_timed "$1" sh -c 'echo y | WINEPREFIX="$1" "$2"' _ "$2/install" "$2/patch/tamblor"
}
run_guile() { run_timed "$1" guile-3.0 --no-auto-compile "$guile_read" "$2/uninst.log" 1; }

for c in "100000 sorted" "100000 shuffled" "1000000 shuffled"; do
    set -- $c
    name="$2-$1"
    data="$work/$name"
    "$build/bench/update_run/update_run_make_log" "$data" "$1" "$2" > /dev/null
    cp "$build/updater/tamblor" "$data/patch/"
    for ((i = 0; i < rounds; ++i)); do
        if ((i % 2 == 0)); then
            run_tamblor "$work/$name.tamblor" "$data"; run_guile "$work/$name.guile" "$data"
        else
            run_guile "$work/$name.guile" "$data"; run_tamblor "$work/$name.tamblor" "$data"
        fi
    done
    if [[ $2 == sorted ]]; then
        cmp -s "$data/uninst.log" "$data/$installed/uninst.log" &&
            echo "$name: the log is written back byte for byte" ||
            { echo "$name: the log written back differs"; exit 1; }
    fi
    bytes="$(stat -c %s "$data/uninst.log")"
    t="$(median 1 "$work/$name.tamblor")"; g="$(median 1 "$work/$name.guile")"
    tk="$(median 2 "$work/$name.tamblor")"; gk="$(median 2 "$work/$name.guile")"
    time_ratio="$(ratio_median 1 "$work/$name.tamblor" "$work/$name.guile")"
    memory="$(awk -v k="$tk" -v b="$bytes" 'BEGIN { printf "%.2f", k * 1024 / b }')"
    echo "$name: log $bytes bytes; tamblor $t s, $tk KiB; Guile reading $g s, $gk KiB (medians of $rounds)"
    echo "$name: tamblor / Guile time = $time_ratio, goal at most 0.125: $(verdict "$time_ratio" 0.125)"
    echo "$name: tamblor / Guile peak memory = $(awk -v a="$tk" -v b="$gk" 'BEGIN { printf "%.2f", a / b }')"
    echo "$name: tamblor peak memory / log file = $memory, goal at most 10: $(verdict "$memory" 10)"
    rm -rf "$data"
done

ratio_of() { awk -v a="$(median 1 "$work/$1.tamblor")" -v b="$(median 1 "$work/$2.tamblor")" 'BEGIN { printf "%.2f", a / b }'; }
shuffled="$(ratio_of shuffled-100000 sorted-100000)"
growth="$(ratio_of shuffled-1000000 shuffled-100000)"
guile_growth="$(awk -v a="$(median 1 "$work/shuffled-1000000.guile")" -v b="$(median 1 "$work/shuffled-100000.guile")" 'BEGIN { printf "%.2f", a / b }')"
memory_growth="$(awk -v a="$(median 2 "$work/shuffled-1000000.tamblor")" -v b="$(median 2 "$work/shuffled-100000.tamblor")" 'BEGIN { printf "%.2f", a / b }')"
echo "shuffled / sorted (100,000), tamblor = $shuffled, goal at most 1.5: $(verdict "$shuffled" 1.5)"
echo "1,000,000 / 100,000 (shuffled), tamblor time = $growth, goal at most 13: $(verdict "$growth" 13); Guile: $guile_growth"
echo "1,000,000 / 100,000 (shuffled), tamblor peak memory = $memory_growth"

for how in reverse same; do
    for entries in 100000 1000000; do
        name="$how-$entries"
        data="$work/$name"
        "$build/bench/update_run/update_run_make_log" "$data" "$entries" "$how" > /dev/null
        cp "$build/updater/tamblor" "$data/patch/"
        for ((i = 0; i < rounds; ++i)); do run_tamblor "$work/$name.tamblor" "$data"; done
        rm -rf "$data"
    done
    growth="$(ratio_of "$how-1000000" "$how-100000")"
    echo "$how: tamblor $(median 1 "$work/$how-100000.tamblor") s and $(median 1 "$work/$how-1000000.tamblor") s;" \
        "1,000,000 / 100,000 = $growth, goal at most 13: $(verdict "$growth" 13)"
done
