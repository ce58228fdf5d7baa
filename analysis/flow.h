#pragma once

#include <cstdint>
#include <vector>

#include "analysis/locations.h"
#include "analysis/program.h"

// Where a program can go: the successors of each instruction, which
// instructions are reached, and what the return stack holds on the way.
//
// A program is started at step 00 (B/O R/S), at any label of the source
// (GOTO label R/S typed by hand), and again in either way from any of its stops.
// Positions are indexes into the program's instructions; the instruction
// count stands for the end of the program.
struct FlowAnalysis {
    std::vector<std::vector<int>> successors;
    std::vector<std::vector<int>> predecessors;
    std::vector<bool> reached;
    std::vector<bool> entry;  // step 00 or a label of the source
    // Every combination of instruction and return stack was followed: the
    // facts below hold for every run.
    bool exact = false;
    // A call may find the return stack full of returns of the run.
    bool may_overflow = false;
    // A return may take one left from a run abandoned at a stop.
    bool returns_into_abandoned_run = false;
    // Per instruction: bit d is set when it may run with d calls pending (exact only).
    std::vector<std::uint8_t> depths;
    // Per instruction: it only ever runs with the return stack as the
    // calculator starts it, every B/O going to step 01 (exact only).
    std::vector<bool> nothing_called;
    // Per instruction: in every run its return stack's last two cells are as
    // the calculator starts them, so a call there and its return leave the
    // stack as it was and fill no more than four cells (exact only).
    std::vector<bool> room_for_call;
    // B/O with nothing called goes to step 01: the instruction there, or -1.
    int step_01 = -1;
    bool returns_to_step_01 = false;  // some B/O may do that
    // Per instruction: it may stop the program (R/S, an error, X too large to show shown).
    std::vector<bool> may_stop;
    // Per instruction (and the end): the locations that may hold a value the
    // display cannot show where it starts (analysis/value_classes.h).
    std::vector<LocationSet> unshowable;
    // Per instruction (and the end): the locations that may hold a negative zero where it starts.
    std::vector<LocationSet> negative_zero;
    // Per instruction: a number may be being typed when it starts (after a
    // digit, at step 00, or after a stop, where a number typed by hand goes on).
    std::vector<bool> typing_possible;
};

FlowAnalysis analyse_flow(const Program& program);

// The instruction after position (the end when there is none).
inline int next_position(int position) { return position + 1; }
