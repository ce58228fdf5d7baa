#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compiler/compilation.h"
#include "compiler/compile_driver.h"

// A compiled program as the optimiser works on it: instructions with their
// jump targets named by instruction, not by address, so that steps can be
// removed and replaced and the addresses worked out again afterwards.

// Where an address step points: an instruction, the end, the address step of
// an instruction (run as an instruction of its own), or a byte kept as it is.
struct Target {
    enum class Kind { instruction, end, operand, fixed } kind = Kind::end;
    int id = -1;            // the instruction, for Kind::instruction and Kind::operand
    std::uint8_t byte = 0;  // the address byte itself, for Kind::fixed

    bool operator==(const Target& other) const {
        if (kind != other.kind) return false;
        if (kind == Kind::instruction || kind == Kind::operand) return id == other.id;
        return kind == Kind::end || byte == other.byte;
    }
};

struct ProgramInstruction {
    int id = 0;
    std::uint8_t code = 0;
    bool has_operand = false;
    Target target;
    int line = 0;                     // the source line it came from
    Step step;                        // as the listing shows it
    Step operand;                     // the address step, for has_operand
    bool fixed_operand_step = false;  // the address step's byte is kept as compiled
    bool synthetic = false;           // added by the optimiser, not compiled from the source

    int size() const { return has_operand ? 2 : 1; }
};

struct PlacedLabel {
    std::string name;
    Target target;
    bool user = false;  // written in the source (automatic labels are not shown)
};

struct Program {
    std::vector<ProgramInstruction> instructions;
    std::vector<PlacedLabel> labels;
    // Instructions a person may start the program at by hand (GOTO NN R/S),
    // besides step 00: the labels of the source that no jump names, and the
    // addresses the checks type.
    std::vector<int> entry_ids;
    // The steps' addresses must all stay where they are: jumps whose target is
    // computed, or that land inside an instruction. Empty when steps may move.
    std::string fixed_reason;
    int next_id = 0;

    bool addresses_fixed() const { return !fixed_reason.empty(); }
    int position_of(int id) const;                // -1 when no instruction has it
    int position_of(const Target& target) const;  // the end is the instruction count
    int address_of_position(int position) const;
    int length() const;  // in steps

    // The instruction at position as a target (the end past the last one).
    Target target_at(int position) const;
    // Removes an instruction; what jumped to it, was labelled or started
    // there now names the instruction after it.
    void remove(int position);
    // The jumps to the instruction.
    int references_to(int id) const;
    // A start by hand at the instruction at address.
    void add_entry_at(int address);
    // Gives the instruction another code, with the keys the compiler writes for it.
    void recode(int position, std::uint8_t code);
    // A new instruction before position.
    void insert(int position, std::uint8_t code, int line);
};

// The compiler's steps read as instructions.
Program read_program(const CompileResult& compiled);

// The steps and labels of the program, with every address worked out.
struct LaidOut {
    std::vector<Step> steps;
    std::vector<Label> labels;   // in the order of the compiled labels
    std::vector<int> addresses;  // of each instruction
};
LaidOut lay_out(const Program& program);

// A step made by the optimiser: the keys as the compiler writes them.
Step instruction_step(std::uint8_t code, int line);
// The step codes of the program, for the calculator.
std::vector<std::uint8_t> program_codes(const LaidOut& laid_out);
