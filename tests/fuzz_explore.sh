#!/usr/bin/env bash
# Explores with every fuzzer at once, each from random seeds, for SECONDS each
# (default 600): what the fixed-seed runs of the test script do not reach.
# An input that fails is copied into fuzz/corpus/TARGET/, named for what it
# found (kind and place, then a hash of the input), and the fuzzer starts
# again with a new seed until its time is up. Commit such an input with its
# fix: from then on every test run replays it. The inputs found on the way
# stay in build-fuzz/explore/TARGET/, where the next exploration goes on.
#   bash tests/fuzz_explore.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || { echo "usage: bash tests/fuzz_explore.sh [SECONDS]" >&2; exit 2; }

build_log=$(mktemp)
bash tests/fuzz_build.sh > "$build_log" 2>&1 || { cat "$build_log"; exit 1; }
rm -f "$build_log"

# A file name for what the log reports: kind_file_line (or kind alone), a-z 0-9 _ only.
finding_name() {
    local log=$1 kind place
    if grep -q 'invariant broken at' "$log"; then
        kind=invariant_broken
        place=$(grep -o -m1 'invariant broken at [^:]*:[0-9]*' "$log" | sed 's/invariant broken at //; s/.*\///')
    elif grep -q 'runtime error:' "$log"; then
        kind=$(grep -o -m1 'runtime error: [a-z -]*' "$log" | sed 's/runtime error: //')
        place=$(grep -o -m1 '[^ /]*:[0-9]*:[0-9]*: runtime error' "$log" | cut -d: -f1,2)
    elif grep -q 'SUMMARY: AddressSanitizer' "$log"; then
        kind=$(grep -o -m1 'SUMMARY: AddressSanitizer: [a-z-]*' "$log" | sed 's/.*: //')
        place=$(grep -o -m1 'SUMMARY: AddressSanitizer: [a-z-]* [^ ]*' "$log" | sed 's/.* //; s/.*\///' | cut -d: -f1,2)
    elif grep -q 'detected memory leaks' "$log"; then
        kind=leak
    elif grep -q 'ALARM: working on the last Unit' "$log"; then
        kind=timeout
    elif grep -q 'out-of-memory' "$log"; then
        kind=out_of_memory
    else
        kind=crash
    fi
    echo "${kind}${place:+_$place}" | tr 'A-Z' 'a-z' | tr -c 'a-z0-9\n' '_' | sed 's/__*/_/g; s/_$//'
}

# One fuzzer, run again from a new seed after each finding, until its time is up.
explore() {
    local target=$1 work=build-fuzz/explore/$1 until=$((SECONDS + seconds)) runs=0 found=0
    mkdir -p "$work/corpus"
    while [ "$SECONDS" -lt "$until" ]; do
        rm -rf "$work/artifact"
        mkdir -p "$work/artifact"
        local status=0
        "build-fuzz/fuzz/fuzz_$target" -seed=$((RANDOM * 32768 + RANDOM + 1)) -max_total_time=$((until - SECONDS)) \
            -print_final_stats=1 -artifact_prefix="$work/artifact/" "$work/corpus" "fuzz/corpus/$target" \
            > "$work/log" 2>&1 || status=$?
        runs=$((runs + $(grep -o 'number_of_executed_units: [0-9]*' "$work/log" | grep -o '[0-9]*$' || echo 0)))
        [ "$status" -eq 0 ] && continue
        local input
        input=$(find "$work/artifact" -type f | head -1)
        if [ -z "$input" ]; then
            cp "$work/log" "$work/failed.log"
            echo "fuzz_$target stopped without an input (exit $status): see $work/failed.log"
            break
        fi
        local name
        name=$(finding_name "$work/log")
        # The same kind at the same place is one finding, however many inputs reach it.
        if ! ls "fuzz/corpus/$target/$name"_* > /dev/null 2>&1; then
            cp "$input" "fuzz/corpus/$target/${name}_$(sha1sum "$input" | cut -c1-8)"
            cp "$work/log" "$work/${name}.log"
            found=$((found + 1))
        fi
    done
    echo "fuzz_$target: $runs inputs in $seconds s, $found new findings"
}

echo "exploring with every fuzzer for $seconds s, each from random seeds"
pids=()
for fuzzer in build-fuzz/fuzz/fuzz_*; do
    [ -f "$fuzzer" ] && [ -x "$fuzzer" ] || continue
    explore "${fuzzer##*/fuzz_}" &
    pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done
git status --short fuzz/corpus
