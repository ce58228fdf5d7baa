#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "exchange/calculator_models.h"

// The calculator's time of each step of a program as a listing can show it,
// before any run: exact where it depends only on the code and where the step
// sits, a range where it depends on what the run brings (the argument of a
// function, the number being typed, a test's outcome, a register's value,
// the address a return goes to).
struct StepTimeRange {
    std::uint32_t least = 0, most = 0;  // macro cycles
};

// The range of the step at a cell of the program (105 cells at most) on the model.
StepTimeRange listing_step_time(std::span<const std::uint8_t> program, int cell, CalculatorModel model);

// "0.23 s", or "0.86-1.25 s" for a range.
std::string step_time_range_text(const StepTimeRange& range);
