#pragma once

#include <string>

#include "platform/session.h"

// The one command of a command file: its four lines, in the settings file's format.
struct BatchCommand {
    std::string source_path;   // line 1: the source to compile, or the text file to write
    std::string listing_path;  // line 2: the listing of command 2
    std::string number;        // line 3: the command number
    std::string fourth_line;   // line 4: command 2 the C3 file to write, 7 the C3 file to read, 8 the code string
    std::string file_path;     // the command file itself, which no command ever writes
    bool more_lines = false;   // text after the fourth line, which a command file never has
};

// False, and nothing changed, when the command file cannot be read.
bool load_batch_command(const std::string& path, BatchCommand& command);

// Why a command file that load_batch_command could not read is none, when one
// of its four lines is longer than a command file may be ("line 2 is longer
// than ..."); empty for any other cause.
std::string overlong_command_file_line(const std::string& path);

// Carries out the command (2 compile, 7 import from a C3 file, 8 convert a
// code string) and gives the exit code.
int run_batch(Session& session, const BatchCommand& command);

// The batch side of the commands.
int batch_compile(Session& session, const BatchCommand& command);
int batch_import_from_c3(Session& session, const BatchCommand& command);
int batch_convert_codes(Session& session, const BatchCommand& command);
