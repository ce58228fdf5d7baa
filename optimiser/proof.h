#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "analysis/locations.h"
#include "calculator/keys.h"
#include "calculator/machine.h"

// Runs two programs on the calculator model with the same inputs and
// compares every stop: the display, the stack, X1 and the registers, less
// what the source declares scratch.

// One input: the angle switch, registers set before, then keys pressed.
struct ProofInput {
    AngleMode angle = AngleMode::radians;
    std::vector<std::pair<int, Decimal>> registers;
    std::vector<KeyPress> keys;
};

// A program as the model runs it, and where its steps went: the address in
// it of each address of the original program (-1 where no step begins).
struct ProvedProgram {
    std::vector<std::uint8_t> codes;
    std::vector<int> address_map;
};

struct ProofOutcome {
    bool same = true;
    std::string difference;  // the first, when not the same
    int runs = 0;            // inputs run on both
    int stops = 0;           // stops compared
};

ProofOutcome compare_on_model(const std::vector<std::uint8_t>& original, const ProvedProgram& optimised,
                              LocationSet scratch, const std::vector<ProofInput>& inputs);

// Inputs made up for a program: numbers typed at the start and at each stop,
// registers set or left at zero, runs from step 00 and from the given entry
// addresses. The same every time.
std::vector<ProofInput> generated_inputs(const std::vector<int>& entry_addresses, int count);
