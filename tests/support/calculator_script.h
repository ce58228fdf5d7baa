#pragma once

#include <string>

// Runs a script of the reference driver's commands (angle, code, key, run,
// idle, display, state) on the model and gives what the driver would print
// for it, line for line, so that both can be compared. The key GOSUB (ПП in
// automatic mode) runs one step. Two commands are the model's own, for
// reports: "steps" prints the steps run so far and how many of them went
// through a function core; after "trace" each step a run takes prints its
// cell and code and then the state, each line after "trace ". "cycles" gives
// the macro cycles of the last run as the driver's second number. A run the
// model cannot follow on prints "unsupported" and what it says of the stop.
std::string run_calculator_script(const std::string& script);
