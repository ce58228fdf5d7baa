#pragma once

#include <string>

// The command line that starts a program on Windows: the program path in
// double quotes (unless it already begins with one), then, when there is an
// argument, a blank and the argument, quoted when it holds a blank and does
// not begin with a quote, so that a path with blanks stays one file name.
std::string program_command_line(const std::string& program, const std::string& argument);

// The argument alone, quoted by the same rule.
std::string quoted_argument(const std::string& argument);
