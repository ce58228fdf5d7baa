#pragma once

#include <ostream>
#include <string>
#include <vector>

// brindlemark run PROGRAM [KEY]...   |   brindlemark run --codes HEX [KEY]...
// Runs the program on the calculator model; the final display on out, the
// trace and messages on err. Gives the exit code.
int run_command(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// brindlemark test FILE...: every check written beside the source,
// "; check: KEYS => DISPLAY [R1=8 ...]", failures as FILE:LINE: lines.
int test_command(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

extern const char* const kRunUsage;
extern const char* const kTestUsage;
