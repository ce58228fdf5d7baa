#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "calculator/machine.h"

// The whole of a calculator as text: every value it holds between two key
// presses (program memory, stack, registers, return stack, counter, angle
// switch, the number being keyed, the doubts beside the values, the random
// numbers' place), so that the page can keep it over a reload and carry it in
// a link. One "name value..." a line, in a fixed order, after a first line
// that names the format.
std::string saved_state_text(const Calculator& calculator);

// Puts the state a text describes into the calculator. When the text is not
// such a state, or holds a value the calculator cannot hold, the calculator
// is left as it was and the answer says which line and why.
std::optional<std::string> restore_saved_state(Calculator& calculator, std::string_view text);
