#pragma once

#include <string>

#include "compiler/compilation.h"

// Register operand values: 0 to 15 direct, kIndirect + r for "(r)".
inline constexpr int kIndirect = 1024;
inline constexpr int kMissingParenthesis = -1;
inline constexpr int kUnknownRegister = -2;
inline constexpr int kBadAddress = -7;

// A register by number (0 to 9, 10 to 14), letter (A to F) or "#reg" name,
// directly or in parentheses. Negative on error, with Status line 2 set.
int parse_register(Compilation& c, const std::string& word);

// A jump target: an absolute address, a label (0 and a pending reference when
// it is not defined yet), or an indirect register. Negative on error. A caller
// given an address emits exactly one step and then the address step.
int parse_address(Compilation& c, const std::string& word);
