#pragma once

#include <cstdint>
#include <vector>

#include "analysis/locations.h"
#include "analysis/program.h"

// Which locations may hold a value the display cannot show: one below 1E-99,
// which the display reads as 0, or one from 1E100 on, which it shows as
// ЕГГОГ. Arithmetic keeps both and goes on with them; a step that shows X
// turns the first into a true 0 and stops the program at the second. So such
// a step changes X, or stops, exactly where X may be of this kind.

// Per position (and the end, last): the locations that may hold such a value
// where the instruction starts, on every path from a start of the program.
// Registers and the stack at a start hold what any step of the program may
// have left there; X there is what the display showed.
std::vector<LocationSet> unshowable_locations(const Program& program, const std::vector<std::vector<int>>& successors,
                                              const std::vector<bool>& entry);

// The step shows X once it is done (on one of its ways at least): X then
// changes from a value below 1E-99 to 0, or the program stops at one too large.
bool shows_x(std::uint8_t code);

// X after the step's own work, before it is shown, may be such a value.
bool unshowable_x_after(std::uint8_t code, LocationSet before);

// Per position (and the end, last): the locations that may hold a negative
// zero where the instruction starts ({x} of -3 is -0). RCL recalls one as 0,
// so a register that holds X's -0 does not give X back.
std::vector<LocationSet> negative_zero_locations(const Program& program,
                                                 const std::vector<std::vector<int>>& successors,
                                                 const std::vector<bool>& entry);
