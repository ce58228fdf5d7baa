#pragma once

#include <string_view>

// The built-in vocabulary. Entries are numbered from 1 (0 means "not found");
// the entries of one group are contiguous, and other parts of the compiler
// reach some of them as group start plus offset.
struct Instruction {
    std::string_view name;  // upper case, as the source spells it and the listing shows it
    std::string_view code;  // meaning depends on the group
    int group;
};

enum InstructionGroup {
    kDirectives = 0,
    kPlainKeys = 1,
    kFunctionKeys = 2,    // shown with the F prefix key
    kExtraKeys = 3,       // shown with the K prefix key
    kLoops = 4,           // L0 to L3
    kJumps = 5,           // tests, GOTO, GOSUB, IF(test)GOTO
    kRegisters = 6,       // RCL, STO
    kStructures = 7,
};

// Offsets inside groups that other entries and statements rely on.
inline constexpr int kPlusOffset = 13;      // group 1 "+"
inline constexpr int kTimesOffset = 14;     // group 1 "*"
inline constexpr int kGotoOffset = 4;       // group 5 "GOTO"
inline constexpr int kReciprocalTestDistance = 6;  // IF(test)GOTO to the test it compiles as
inline constexpr int kRclOffset = 0;        // group 6
inline constexpr int kStoOffset = 1;

// Fills nothing (the table is built in) and gives the number of entries.
int load_instruction_table();
int instruction_count();
const Instruction& instruction(int index);
int group_start(int group);
// The index of the entry named exactly word (no trimming, no case folding), or 0.
int find_instruction(std::string_view word);
