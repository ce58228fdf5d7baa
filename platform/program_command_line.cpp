#include "platform/program_command_line.h"

std::string quoted_argument(const std::string& argument) {
    if (argument.find(' ') == std::string::npos || argument.front() == '"') return argument;
    return "\"" + argument + "\"";
}

std::string program_command_line(const std::string& program, const std::string& argument) {
    std::string command_line = !program.empty() && program.front() == '"' ? program : "\"" + program + "\"";
    if (!argument.empty()) command_line += " " + quoted_argument(argument);
    return command_line;
}
