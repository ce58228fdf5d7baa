#pragma once

#include <cstdint>
#include <string>

#include "compiler/compilation.h"
#include "compiler/instruction_table.h"

// A step that an instruction entry makes: the keys are its prefix key, its
// name, a blank and the register digit when it has one.
struct InstructionStep {
    int entry;
    Prefix prefix;
    std::uint8_t code;
    int register_digit = -1;  // 0 to 15, or -1 for none
};

// Appends one instruction step.
void emit_step(Compilation& c, const InstructionStep& step);
// The keys the compiler writes for a step of a code where no word of the
// source names it (a ?27 word, a step the optimiser makes): number keys bare,
// else as the code's first word would make it ("F SIN ", "STO 5"), else the
// calculator's keys for it ("K -"), else the code as a ?27 word.
std::string compiler_keys(std::uint8_t code);

// Appends the address step of a jump to address.
void emit_address_step(Compilation& c, int address);

// Appends a step with its code and keys as given. A full memory takes nothing
// and marks the compilation, which then fails at this word.
void append_step(Compilation& c, std::uint8_t code, std::string keys, StepKind kind = StepKind::instruction);

// Five characters: the address step's code in the first two, its keys in the
// last three. 42 gives "424 2"; 100 to 104 give "-0. 0" to "-4. 4".
std::string format_address(int address);

// Makes step the address step of a jump to address (its byte, dash and keys).
void set_address(Step& step, int address);

// Rewrites an earlier address step once its label is known.
void overwrite_address_step(Compilation& c, int step, int address);
