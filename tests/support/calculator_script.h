#pragma once

#include <string>

// Runs a script of the reference driver's commands (angle, code, key, run,
// idle, display, state) on the model and gives what the driver would print
// for it, line for line, so that both can be compared.
std::string run_calculator_script(const std::string& script);
