#pragma once

#include "analysis/analysis_input.h"

// What the language lets through though it is rarely what its author meant:
// register names that can never be used, addresses past the last step, a
// second ELSE, "$" numbers the calculator keys otherwise, labels no word can
// reach or none uses, a program longer than the memory.
void check_language(const AnalysisInput& input, Findings& found);

// Hints for a compile error: the register name meant, the IF written with blanks.
void hint_at_compile_error(const AnalysisInput& input, Findings& found);

// What the calculator does with the digits of a "$" number word: nothing when it keeps them all.
std::string dropped_digits_note(std::string_view word, const std::vector<Step>& steps);
