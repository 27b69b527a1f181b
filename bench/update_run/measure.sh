# Helpers of the update benchmarks: whole processes timed side by side.
# Sourced by patch.sh and log.sh. Needs /usr/bin/time (Debian package
# "time") for the peak memory.

# start_bench SCRIPT_NAME DEFAULT_ROUNDS BUILD_DIR [ROUNDS]: sets `build`,
# `rounds` and a scratch folder `work` under /tmp, removed on exit.
start_bench() {
    build="$(cd "${3:?usage: $1 BUILD_DIR [ROUNDS]}" && pwd)"
    rounds="${4:-$2}"
    work="$(mktemp -d "/tmp/${1%.sh}-bench-XXXXXX")"
    trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
}

# run_timed OUT_FILE COMMAND...: runs COMMAND (its output discarded) and
# appends "wall_seconds peak_kib" to OUT_FILE. Fails when COMMAND fails.
run_timed() {
    local out="$1" mem
    shift
    mem="$(mktemp)"
    local start=$EPOCHREALTIME
    /usr/bin/time -f '%M' -o "$mem" "$@" > /dev/null 2>&1 || { echo "failed: $*" >&2; rm -f "$mem"; return 1; }
    local end=$EPOCHREALTIME
    echo "$(bc <<< "$end - $start") $(tail -n 1 "$mem")" >> "$out"
    rm -f "$mem"
}

# median COLUMN FILE: the median of one column.
median() {
    awk -v c="$1" '{print $c}' "$2" | sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'
}

# ratio_median COLUMN FILE_A FILE_B: the median of the ratios A/B, run by run.
ratio_median() {
    paste "$2" "$3" | awk -v c="$1" -v n="$(head -n 1 "$2" | wc -w)" '{print $c / $(c + n)}' |
        sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'
}

# verdict VALUE LIMIT: "met" when VALUE is at most LIMIT, "NOT met" otherwise.
verdict() {
    awk -v v="$1" -v l="$2" 'BEGIN { print (v <= l) ? "met" : "NOT met" }'
}
