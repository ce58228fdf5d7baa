#pragma once

#include <optional>
#include <string>

#include "calculator/machine.h"
#include "exchange/state_file.h"

// The readable state file and the calculator model: what a run leaves, and a
// calculator set up as the file says.
StateFile state_of(const Calculator& calculator, const std::string& source);
// A calculator of the file's model holding its program, values, angle and start.
Calculator calculator_from(const StateFile& state);
