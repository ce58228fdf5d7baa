#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "exchange/calculator_models.h"

// Random whole programs for comparing the model with the microcode-level
// simulator: numbers typed in steps, the stack, arithmetic, the K operations,
// direct and indirect registers through every register, loops, subroutines,
// jumps (the wrap-around past A4 too), tests, stops and errors mid-program.
struct RandomProgram {
    std::vector<std::uint8_t> codes;
    std::string angle;                                   // radians, degrees or grads
    std::vector<std::pair<int, std::string>> registers;  // a register and the keys that type its value
    int runs = 1;                                        // how often R/S is pressed
    bool function_core = false;                          // a code among its steps goes through a function core
    CalculatorModel model = CalculatorModel::mk61;       // the scripts name any other model
};

// Which codes a program is made of.
enum class ProgramMix {
    exact,           // every code but those that go through a function core
    with_functions,  // the function cores among them
    without_logic,   // exact, and no logical operations: arithmetic on their digits above 9 is not modelled
};

RandomProgram random_program(std::mt19937& random, ProgramMix mix);

// The reference driver's script (tools/reference/reference_driver.c): the
// registers typed, B/O, then R/S as often as the program asks for, with the
// display and the state at each stop.
// A run limit other than 0 bounds each run (machine cycles for the driver,
// steps for the model).
std::string run_script(const RandomProgram& program, long run_limit = 0);

// The same set-up, then the program one step at a time (the step key ПП in
// automatic mode), with the display and the state after each step.
std::string step_script(const RandomProgram& program, int steps);

// "codes 01 40 ... | R1 = 5 . 2 | degrees | 2 runs"
std::string describe(const RandomProgram& program);

// The lines of a driver's or the model's output as both can be compared: the
// simulator's way of writing the error word and the digit 13 made the model's.
std::vector<std::string> comparable_lines(const std::string& output);
