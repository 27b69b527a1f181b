#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ (or
# $FUZZ_BUILD_DIR) and runs each for a few seconds ($FUZZ_SECONDS, default
# 5) from a copy of its seed corpus. A crash, a leak or a hang fails the
# run; what the fuzzer found stays in the work folder it names.
#
#   scripts/fuzz.sh [TARGET...]     (default: every folder of fuzz/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-5}

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for dir in "$root"/fuzz/*/; do
        [ -f "$dir/CMakeLists.txt" ] && targets+=("$(basename "$dir")")
    done
fi

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_FUZZERS=ON -DBUILD_TESTING=OFF >/dev/null
build_targets=()
for t in "${targets[@]}"; do build_targets+=(--target "fuzz_$t"); done
cmake --build "$build" -j"$(nproc)" "${build_targets[@]}"

work=$(mktemp -d "${TMPDIR:-/tmp}/tamblor-fuzz-XXXXXX")
failed=()
for t in "${targets[@]}"; do
    # New inputs go to the work copy: the seed corpus stays as committed.
    mkdir -p "$work/$t/corpus"
    cp "$root/fuzz/$t/corpus/"* "$work/$t/corpus/"
    echo "== fuzz_$t for ${seconds}s"
    if ! "$build/fuzz/$t/fuzz_$t" "$work/$t/corpus" -max_total_time="$seconds" -max_len=8192 \
            -timeout=10 -artifact_prefix="$work/$t/" -print_final_stats=1 \
            >"$work/$t/log.txt" 2>&1; then
        tail -n 40 "$work/$t/log.txt"
        echo "fuzz_$t failed; its input and log are in $work/$t/" >&2
        failed+=("$t")
    else
        grep -E '^stat::number_of_executed_units' "$work/$t/log.txt" || true
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz targets that failed: ${failed[*]}" >&2
    exit 1
fi
rm -rf "$work"
