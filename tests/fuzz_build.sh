#!/usr/bin/env bash
# Builds the fuzzers in build-fuzz: clang with the address and undefined-behaviour
# sanitizers and libFuzzer's coverage, and no tests (the sanitizer test build
# runs them without the coverage's cost).
set -euo pipefail
cd "$(dirname "$0")/.."
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRINDLEMARK_SANITIZE=ON \
    -DBRINDLEMARK_FUZZERS=ON -DBRINDLEMARK_TESTS=OFF -DBRINDLEMARK_WERROR=ON
# The test script passes its own (nothing when a make shares out the job slots).
cmake --build build-fuzz ${FUZZ_BUILD_JOBS--j "${JOBS:-$(nproc 2>/dev/null || echo 2)}"}
