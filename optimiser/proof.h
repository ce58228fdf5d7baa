#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "analysis/locations.h"
#include "calculator/keys.h"
#include "calculator/machine.h"
#include "optimiser/declared_inputs.h"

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

// Each run of the original is followed this many steps at most.
inline constexpr std::uint64_t kProofStepsPerRun = 20000;
// Where the source declares its inputs it says its runs end for them: they are followed further.
inline constexpr std::uint64_t kDeclaredProofStepsPerRun = 1000000;

struct ProofOutcome {
    bool same = true;
    std::string difference;  // the first, when not the same
    int runs = 0;            // inputs run on both
    int stops = 0;           // stops compared
    // Runs of the original that reached the bound before their last R/S:
    // what comes after it is not compared, so the proof is not complete.
    int runs_cut = 0;
    std::uint64_t steps_per_run = kProofStepsPerRun;
};

ProofOutcome compare_on_model(const std::vector<std::uint8_t>& original, const ProvedProgram& optimised,
                              LocationSet scratch, const std::vector<ProofInput>& inputs,
                              std::uint64_t steps_per_run = kProofStepsPerRun);

// Inputs made up for a program: numbers typed at the start and at each stop,
// registers set or left at zero, runs from step 00 and from the given entry
// addresses, in each angle mode. The numbers include what a person can key in
// at the ends of the range (9.9999999E99, 1E-99, where arithmetic soon leaves
// what the display shows), negative zero and digits above 9 (K ИНВ by hand,
// then STO). The same every time. Where the source declares inputs, those
// are drawn from their ranges instead (their ends, 0 and -0 among them where
// the range holds them); registers it does not declare are set as above.
std::vector<ProofInput> generated_inputs(const std::vector<int>& entry_addresses, int count,
                                         const InputDeclaration& declared = {});
