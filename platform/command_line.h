#pragma once

#include <string>
#include <string_view>
#include <vector>

// The arguments of a whole command line: words split at blanks, a word that
// begins with a double quote runs to the next one and may hold blanks, the
// quotes removed; the first word (the program's own name) is not an argument.
std::vector<std::string> split_command_line(std::string_view command_line);

// The program's arguments, as the platform hands them over.
std::vector<std::string> program_arguments(int argc, char** argv);
