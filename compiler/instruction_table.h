#pragma once

#include <cstdint>
#include <string_view>

#include "exchange/step_codes.h"

enum InstructionGroup {
    kDirectives = 0,
    kPlainKeys = 1,
    kFunctionKeys = 2,  // shown with the F prefix key
    kExtraKeys = 3,     // shown with the K prefix key
    kLoops = 4,         // L0 to L3
    kJumps = 5,         // tests, GOTO, GOSUB, IF(test)GOTO
    kRegisters = 6,     // RCL, STO
    kStructures = 7,
};

// What follows an instruction's word in the source.
enum class OperandKind { none, address, jump_target, register_operand, statement, directive };

// How an entry compiles: its step's prefix key, what follows the word, the step.
struct InstructionForm {
    Prefix prefix = Prefix::none;  // of the direct form
    OperandKind operand = OperandKind::none;
    std::uint8_t direct_code = 0;  // the step; for RCL and STO the high digit, the register added
    int indirect_digit = -1;       // the high digit of the K form with a register, or -1
};

InstructionForm instruction_form(int index);

enum class Test { x_less_than_zero, x_equals_zero, x_at_least_zero, x_not_zero };

// Statement kinds of the structures group.
enum class StatementKind {
    for_loop,
    next,
    do_loop,
    loop,
    repeat,
    until,
    while_exit,
    if_then,
    end_if,
    else_branch,
    sum,
    mul
};
struct StatementForm {
    StatementKind kind = StatementKind::for_loop;
    Test test = Test::x_less_than_zero;  // the calculator test that UNTIL, WHILE and IF(test)THEN compile as
};
StatementForm statement_form(int index);

// The built-in vocabulary. Entries are numbered from 1 (0 means "not found");
// the entries of one group are contiguous.
struct Instruction {
    std::string_view name;  // upper case, as the source spells it and the listing shows it
    int group;
    std::uint8_t code = 0;      // the step; for RCL and STO the step of register 0
    int indirect_digit = -1;    // the high digit of the K form through a register, or -1
    StatementForm statement{};  // what a structured statement compiles as
};

// Fills nothing (the table is built in) and gives the number of entries.
int load_instruction_table();
int instruction_count();
const Instruction& instruction(int index);

// The index of the entry named exactly word (no trimming, no case folding), or 0.
int find_instruction(std::string_view word);

// Entries other parts of the compiler build steps from.
int goto_entry();
int rcl_entry();
int sto_entry();
int plus_entry();
int times_entry();
int test_entry(Test test);
int loop_entry(int counter_register);  // L0 to L3
// IF(test)GOTO jumps when its test holds, so it compiles as the opposite calculator test; 0 for other entries.
int if_goto_test_entry(int index);
