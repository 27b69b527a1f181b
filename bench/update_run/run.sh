#!/usr/bin/env bash
# Benchmarks of the update run. Usage: bench/update_run/run.sh BUILD_DIR [RUNS]
# (build first: cmake --build BUILD_DIR --target tamblor update_run_make_data update_run_log_bench)
#
# (a) tamblor applying a patch of 5,000 files of 4 KiB in 200 folders plus
#     10 files of 20 MiB to an installation, against `cp -a` of the same
#     tree into an equal copy of that installation; the goal is at most 1.25
#     times cp -a's wall time. Each round starts both from fresh copies; the
#     order alternates; the medians are compared.
# (b) load plus save of a 100,000-entry uninstall log (goal: under 0.3 s),
#     the text rewritten byte for byte.
# The data (about 0.7 GB at the peak) lives under /tmp and is deleted at the end.
set -euo pipefail
build="$(cd "${1:?usage: run.sh BUILD_DIR [RUNS]}" && pwd)"
runs="${2:-3}"
work="$(mktemp -d /tmp/update-run-bench-XXXXXX)"
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT

"$build/bench/update_run/update_run_make_data" "$work/data"
cp "$build/updater/tamblor" "$work/data/patch/"
cat "$work"/data/patch/files/big/* "$work"/data/patch/files/data/*/* > /dev/null  # warm the cache

now() { date +%s.%N; }
fresh() { rm -rf "$1"; cp -a "$work/data/install" "$1"; sync; }

time_tamblor() {
    fresh "$work/a"
    local start end
    start=$(now)
    echo y | WINEPREFIX="$work/a" "$work/data/patch/tamblor" > /dev/null 2> "$work/tamblor.err"
    end=$(now)
    grep -q "アップデートを完了しました" "$work/tamblor.err" || { cat "$work/tamblor.err"; exit 1; }
    echo "$end - $start" | bc
}

time_cp() {
    fresh "$work/b"
    local start end
    start=$(now)
    cp -a "$work/data/patch/files/." "$work/b/drive_c/Games/Sample/"
    end=$(now)
    echo "$end - $start" | bc
}

t_list=(); c_list=()
for ((i = 0; i < runs; ++i)); do
    if ((i % 2 == 0)); then
        t_list+=("$(time_tamblor)"); c_list+=("$(time_cp)")
    else
        c_list+=("$(time_cp)"); t_list+=("$(time_tamblor)")
    fi
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
t=$(median "${t_list[@]}"); c=$(median "${c_list[@]}")
echo "tamblor seconds: ${t_list[*]} (median $t)"
echo "cp -a seconds:   ${c_list[*]} (median $c)"
awk -v t="$t" -v c="$c" 'BEGIN { printf "tamblor / cp -a: %.2f (goal: at most 1.25)\n", t / c }'
diff -r "$work/a/drive_c/Games/Sample/data" "$work/b/drive_c/Games/Sample/data" > /dev/null &&
    diff -r "$work/a/drive_c/Games/Sample/big" "$work/b/drive_c/Games/Sample/big" > /dev/null &&
    echo "both installations hold the same patched files"
rm -rf "$work/a" "$work/b"

mkdir -p "$work/log"
"$build/bench/update_run/update_run_log_bench" "$work/log" 5
