#!/usr/bin/env bash
# The Windows program and the native one, given the same command files in
# folders of their own, must write the same files byte for byte.
set -u
native=$(realpath "$1")
windows=$(realpath "$2")
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passes=0

prepare() {  # prepare FOLDER: the same inputs for both programs
    mkdir -p "$1"
    cp "$here"/examples/*.txt "$1/"
    cp "$here/tests/data/program_after_group.c3" "$1/binary.C3"
    printf 'SIN\r\nCOS\r\nFOO\r\n' > "$1/broken.txt"
}

commands() {  # the command files, one per job, written into FOLDER
    local n=0
    for example in "$here"/examples/*.txt; do
        name=$(basename "$example" .txt)
        n=$((n + 1)); printf '%s.txt\r\n%s.LST\r\n2\r\n%s.C3\r\n' "$name" "$name" "$name" > "$1/job$n.inf"
        n=$((n + 1)); printf '%s.back.txt\r\n\r\n7\r\n%s.C3\r\n' "$name" "$name" > "$1/job$n.inf"
    done
    n=$((n + 1)); printf 'broken.txt\r\nbroken.LST\r\n2\r\n\r\n' > "$1/job$n.inf"
    n=$((n + 1)); printf 'binary.txt\r\n\r\n7\r\nbinary.C3\r\n' > "$1/job$n.inf"
    n=$((n + 1)); printf 'codes.txt\r\n\r\n8\r\n53005700590058005A5L5B-05C005E0071r2A3B4C5D6E70F27 \r\n' > "$1/job$n.inf"
    n=$((n + 1)); printf 'lower.txt\r\n\r\n8\r\n05455d0050\r\n' > "$1/job$n.inf"
}

run_jobs() {  # run_jobs FOLDER PROGRAM...
    local folder=$1; shift
    for job in $(cd "$folder" && ls job*.inf | sort -V); do
        (cd "$folder" && "$@" "$job" >/dev/null 2>&1; echo "$job $?" >> exit-codes.txt)
    done
}

prepare "$work/native"; commands "$work/native"
prepare "$work/windows"; commands "$work/windows"
run_jobs "$work/native" "$native"
run_jobs "$work/windows" env WINEDEBUG=-all DISPLAY= wine "$windows"

for file in $(cd "$work/native" && ls | grep -v '^job'); do
    if cmp -s "$work/native/$file" "$work/windows/$file"; then
        passes=$((passes + 1))
    else
        failures=$((failures + 1)); echo "FAIL: $file differs"
    fi
done
produced=$(cd "$work/native" && ls *.LST *.C3 *.back.txt binary.txt codes.txt lower.txt 2>/dev/null | wc -l)
[ "$produced" -ge 12 ] || { failures=$((failures + 1)); echo "FAIL: only $produced files made"; }
echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
