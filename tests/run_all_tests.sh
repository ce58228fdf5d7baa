#!/usr/bin/env bash
# Installs the packages the tests need when they are missing, then builds and
# runs the tests, stage by stage; each stage prints its time at its end.
#   bash tests/run_all_tests.sh [STAGE]...     all stages when none is named
#     native    the native build: unit, end-to-end and terminal tests, the package,
#               each benchmark for a few iterations (a smoke check, no figure)
#     sanitize  the unit and end-to-end tests built with the address and
#               undefined-behaviour sanitizers
#     windows   the Windows build cross-compiled with MinGW-w64, its tests under Wine
#     web       the web page built with Emscripten, tested in headless Chromium
#     vscode    the VS Code extension: grammar, client and .vsix
#     fuzz      each fuzzer replays its corpus, then runs a fixed number of new
#               inputs from a fixed seed, all fuzzers at once
#   JOBS  parallel build and test jobs (default: the number of cores)
# One stage runs in the foreground. Several run side by side under one make,
# whose JOBS job slots their builds share, each stage's output in
# build-logs/STAGE.log; a stage that fails shows the end of its log.
# The result depends only on the commit: no stage runs for a time.
# tests/fuzz_explore.sh fuzzes for a time, from random seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
all_stages=(native sanitize windows web vscode fuzz)

# Within the stages' make the builds take their job slots from it.
if [ -n "${BRINDLEMARK_SHARED_SLOTS:-}" ]; then
    build_jobs=()
else
    build_jobs=(-j "$jobs")
fi
build() { cmake --build "$1" "${build_jobs[@]}" "${@:2}"; }

logged=false
if [ "${1:-}" = --logged ]; then
    logged=true
    shift
fi
stages=("$@")
[ "${#stages[@]}" -gt 0 ] || stages=("${all_stages[@]}")
for stage in "${stages[@]}"; do
    if [[ " ${all_stages[*]} native_program " != *" $stage "* ]]; then
        echo "usage: bash tests/run_all_tests.sh [$(IFS='|' && echo "${all_stages[*]}") ...]" >&2
        exit 2
    fi
done

native_configure() { cmake -S . -B build -DBRINDLEMARK_BENCHMARKS=ON -DBRINDLEMARK_WERROR=ON; }

# The native build's program, which the Windows and web stages compare with;
# within the stages' make it is built before them.
stage_native_program() {
    native_configure > /dev/null
    build build --target brindlemark
}
need_native_program() { [ -n "${BRINDLEMARK_SHARED_SLOTS:-}" ] || stage_native_program; }

stage_native() {
    native_configure
    build build
    ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs"
    # A benchmark that stops building or crashes is caught; its figures mean nothing here.
    build/bench/brindlemark_benchmarks --benchmark_min_time=0.001 > build/bench/smoke.log 2>&1 ||
        { cat build/bench/smoke.log; return 1; }
    echo "benchmarks: each ran a few iterations (build/bench/smoke.log)"
}

stage_sanitize() {
    CXX=clang++ cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DBRINDLEMARK_SANITIZE=ON -DBRINDLEMARK_TOOLS=OFF -DBRINDLEMARK_WERROR=ON
    build build-sanitize
    ctest --test-dir build-sanitize --output-on-failure --no-tests=error -j "$jobs"
}

stage_windows() {
    need_native_program
    # A Wine of its own, and no display: a message box then returns at once.
    export WINEPREFIX="$PWD/build-windows/wine" WINEDEBUG=-all
    unset DISPLAY WAYLAND_DISPLAY
    cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
        -DBRINDLEMARK_NATIVE_EXECUTABLE="$PWD/build/brindlemark" -DBRINDLEMARK_TOOLS=OFF -DBRINDLEMARK_WERROR=ON
    build build-windows
    wineboot --init > /dev/null 2>&1 || true
    ctest --test-dir build-windows --output-on-failure --no-tests=error
}

stage_web() {
    need_native_program
    mkdir -p build-web
    emcmake cmake -S . -B build-web -DBRINDLEMARK_WEB=ON -DCMAKE_BUILD_TYPE=Release > build-web/configure.log 2>&1 ||
        { cat build-web/configure.log; return 1; }
    build build-web
    mkdir -p build-web/node
    cp tests/web/package.json tests/web/package-lock.json tests/web/page_test.mjs build-web/node/
    (cd build-web/node && npm ci --no-audit --no-fund --loglevel=error)
    node build-web/node/page_test.mjs "$PWD/build-web/web/brindlemark.html" "$PWD/build-web/screenshots" \
        "$PWD/tests/data" "$PWD/build/brindlemark"
}

stage_vscode() {
    # The npm packages go into the build folder, never into the tree.
    bash tests/lsp/vscode_package_test.sh "$PWD/build/vscode-extension"
}

# New inputs each fuzzer runs after replaying its corpus: about half a minute
# each on one core of the machine the README measures on.
declare -A fuzz_runs=([c3_reader]=1000000 [calculator]=8000 [compile]=25000 [converter]=900000
                      [listing_reader]=300000 [lsp]=3000 [saved_state]=100000 [settings]=25000
                      [state_file]=100000)

# One fuzzer from seed 1: its corpus (the inputs that ever failed among them), then its new inputs.
replay_and_fuzz() {
    local target=$1 corpus=fuzz/corpus/$1 work=build-fuzz/runs/$1
    rm -rf "$work"
    mkdir -p "$work/new"
    local replayed
    replayed=$(find "$corpus" -type f | wc -l)
    # libFuzzer counts the replayed inputs, and one empty input, among its runs.
    "build-fuzz/fuzz/fuzz_$target" -seed=1 -runs=$((replayed + 1 + fuzz_runs[$target])) -print_final_stats=1 \
        -artifact_prefix="$work/" "$work/new" "$corpus" > "$work/log" 2>&1
}

stage_fuzz() {
    FUZZ_BUILD_JOBS="${build_jobs[*]}" bash tests/fuzz_build.sh
    local fuzzer target pids=() targets=() failed=0
    for fuzzer in build-fuzz/fuzz/fuzz_*; do
        [ -f "$fuzzer" ] && [ -x "$fuzzer" ] || continue
        target=${fuzzer##*/fuzz_}
        [ -n "${fuzz_runs[$target]:-}" ] || { echo "fuzz_$target has no count of runs in $0"; return 1; }
        replay_and_fuzz "$target" &
        pids+=($!)
        targets+=("$target")
    done
    for i in "${!pids[@]}"; do
        target=${targets[$i]}
        if wait "${pids[$i]}" && grep -q 'number_of_executed_units: [1-9]' "build-fuzz/runs/$target/log"; then
            echo "fuzz_$target: $(grep -o 'number_of_executed_units: [0-9]*' "build-fuzz/runs/$target/log"), no finding"
        else
            cat "build-fuzz/runs/$target/log"
            echo "fuzz_$target found a problem or ran nothing: its log and input are in build-fuzz/runs/$target;"
            echo "  the input goes into fuzz/corpus/$target, named for what it found, with the fix"
            failed=$((failed + 1))
        fi
    done
    echo "fuzzers: $((${#targets[@]} - failed)) passed, $failed failed"
    [ "$failed" -eq 0 ] && [ "${#targets[@]}" -eq "${#fuzz_runs[@]}" ]
}

# One stage in the foreground, its time at its end.
run_stage() {
    local stage=$1
    current=$stage
    stage_started=$SECONDS
    echo "== $stage"
    "stage_$stage"
    echo "== $stage: $((SECONDS - stage_started)) s"
    current=""
}

# One stage of the stages' make: its output in its log, its time (or its log's end) here.
run_logged_stage() {
    local stage=$1 log=build-logs/$1.log status=0
    mkdir -p build-logs
    BRINDLEMARK_SHARED_SLOTS=1 bash "$0" "$stage" > "$log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        tail -n 150 "$log"
        echo "== $stage: failed, its whole output is in $log"
        return "$status"
    fi
    tail -n 1 "$log"
}

# The stages side by side: the Windows and web stages and the native tests after
# the native program, all builds within the same JOBS slots.
run_stages_together() {
    mkdir -p build-logs
    {
        echo ".PHONY: native_program ${stages[*]}"
        echo "all: ${stages[*]}"
        echo "native_program:"
        printf '\t+@bash %s --logged native_program\n' "$0"
        for stage in "${stages[@]}"; do
            case $stage in
                native | windows | web) echo "$stage: native_program" ;;
                *) echo "$stage:" ;;
            esac
            printf '\t+@bash %s --logged %s\n' "$0" "$stage"
        done
    } > build-logs/stages.mk
    make --no-print-directory -k -j "$jobs" -f build-logs/stages.mk all
}

current=""
stage_started=$SECONDS
trap 'status=$?; [ "$status" -eq 0 ] || [ -z "$current" ] || echo "== $current: failed after $((SECONDS - stage_started)) s"' EXIT

if $logged; then
    run_logged_stage "${stages[0]}"
elif [ "${#stages[@]}" -eq 1 ]; then
    [ -n "${BRINDLEMARK_SHARED_SLOTS:-}" ] || bash tests/install_missing_packages.sh
    run_stage "${stages[0]}"
else
    started=$SECONDS
    bash tests/install_missing_packages.sh
    status=0
    run_stages_together || status=$?
    echo "== ${stages[*]}: $((SECONDS - started)) s$([ "$status" -eq 0 ] || echo ", failed")"
    exit "$status"
fi
