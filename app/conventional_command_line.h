#pragma once

#include <ostream>
#include <string>
#include <vector>

// The command line a person types: brindlemark compile|run|test|import|decompile|help ...,
// --help, --version. Any other first argument still names a command file.
bool is_conventional_command_line(const std::vector<std::string>& arguments);

// Carries the command out; the exit code (0 done, 1 failed, 2 usage error).
int run_conventional_command_line(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
