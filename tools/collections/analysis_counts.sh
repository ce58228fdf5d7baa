#!/usr/bin/env bash
# Developer check, not a test: imports every program of the public collections
# (fetch them yourself; they stay out of the project), compiles it and counts
# the findings of each kind that compile prints; with -v it prints them too.
#   bash tools/collections/analysis_counts.sh [-v] build/brindlemark FOLDER_OR_FILE...
set -u
verbose=0
[ "${1:-}" = -v ] && { verbose=1; shift; }
exe=$(realpath "$1"); shift
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
total=0
for item in "$@"; do
    for file in $( [ -d "$item" ] && find "$item" -name '*.pmk' -o -name '*.mkl' -o -name '*.hex' | sort || echo "$item"); do
        total=$((total + 1))
        name=$(basename "$file")
        case "$name" in
            *.txt) cp "$file" "$scratch/$name" ;;
            *) "$exe" import "$file" -o "$scratch/$name.txt" 2> /dev/null || { echo "not read: $name"; continue; }
               name="$name.txt" ;;
        esac
        "$exe" compile "$scratch/$name" -o /dev/null 2>&1 | grep -E ': (warning|note): ' | sed "s#^$scratch/##" \
            >> "$scratch/findings"
    done
done
touch "$scratch/findings"
[ "$verbose" = 1 ] && cat "$scratch/findings"
sed -n 's/.*\[\([a-z0-9-]*\)\]$/\1/p' "$scratch/findings" | sort | uniq -c
echo "$total programs, $(wc -l < "$scratch/findings") findings"
