#!/usr/bin/env bash
# Builds the reference driver against the microcode-level MK-61 simulator.
# The simulator is never part of this project: fetch it yourself and give the
# folder that holds its calc.c, calc.h, ik13.c, ir2.c and ROM files.
#   MK61_SIMULATOR=/path/to/mk-61/firmware bash tools/reference/build_driver.sh [--mk54] [OUTPUT]
# --mk54 builds the simulator as the MK-54 (98 steps, 14 registers), which the
# differential compares with `--target mk54`.
# Then the model is compared with it (CONTRIBUTING: "Compare the model with the calculator"):
#   build/tools/brindlemark_reference_check --driver OUTPUT
set -euo pipefail
: "${MK61_SIMULATOR:?set MK61_SIMULATOR to the firmware folder of the simulator}"
here=$(cd "$(dirname "$0")" && pwd)
model=()
if [[ ${1:-} == --mk54 ]]; then
    model=(-DMK_54)
    shift
fi
output=${1:-$PWD/mk61-reference-driver}
cc -O2 "${model[@]}" -I"$MK61_SIMULATOR" -o "$output" "$here/reference_driver.c" \
    "$MK61_SIMULATOR/calc.c" "$MK61_SIMULATOR/ik13.c" "$MK61_SIMULATOR/ir2.c"
echo "built $output"
