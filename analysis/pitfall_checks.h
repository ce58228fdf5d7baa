#pragma once

#include "analysis/analysis_input.h"

// The calculator's pitfalls, from what each code does and the paths of the
// steps: steps never reached, a run past the last step, a jump into a
// number's digits, more nested calls than the return stack holds, a loop
// counter written inside its loop, an indirect step that changes a register
// the program also reads, a division by 0 or a root or logarithm of a
// negative number typed just before.
void check_pitfalls(const AnalysisInput& input, Findings& found);
