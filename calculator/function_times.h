#pragma once

#include <cstdint>

#include "calculator/decimal.h"
#include "calculator/function_accuracy.h"
#include "calculator/functions.h"

// A function's time on the calculator, in macro cycles, from the step's fetch
// to the next step's (the function at one step, the next in the step after).
// The digit loops behind the functions take a number of turns of the ring
// that depends on the digits: for √ on the root's, for the others on the
// argument's decade and sign, measured on the simulator.
// The MK-54's (short_ring) have a table of their own; the arguments it
// answers at once take the MK-61's time.
std::uint32_t function_macro_cycles(FunctionCore core, const Decimal& x, AngleMode mode, bool short_ring = false);

// √: the root is found digit by digit, each digit by as many subtractions of
// odd numbers as its value; each subtraction costs three and a half macro
// cycles, and the whole is a whole number of turns of the ring.
std::uint32_t square_root_macro_cycles(const Decimal& x, bool short_ring = false);
