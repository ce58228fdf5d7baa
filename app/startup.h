#pragma once

#include <string>
#include <vector>

// The whole run, from the start sequence to the exit code: no argument opens
// the interactive menu, one argument (the command file) runs batch mode.
int run_brindlemark(const std::vector<std::string>& arguments);

// The same, with any exception turned into a message on standard error and
// an exit code of its own: nothing escapes to main.
int run_brindlemark_safely(const std::vector<std::string>& arguments);
