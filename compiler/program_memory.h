#pragma once

#include <string>

#include "compiler/compilation.h"

// Prefix kinds of emit_step.
inline constexpr int kPrefixF = 0;
inline constexpr int kPrefixK = 1;
inline constexpr int kNoPrefix = -1;
inline constexpr int kNoRegister = -1;

// Appends one step. entry >= 1 is an instruction (keys: prefix, name, a blank,
// the register digit); entry <= 0 is the address step for address -entry. A
// non-empty code_override replaces the entry's code, followed by the register.
void emit_step(Compilation& c, int entry, int prefix, int register_value, const std::string& code_override);

// Appends a step with its code and keys as given. A full memory takes nothing
// and marks the compilation, which then fails at this word.
void append_step(Compilation& c, std::string code, std::string keys);

// Five characters: the address step's code in the first two, its keys in the
// last three. 42 gives "424 2"; 100 to 104 give "-0. 0" to "-4. 4".
std::string format_address(int address);

// Rewrites an earlier address step once its label is known.
void overwrite_address_step(Compilation& c, int step, int address);
