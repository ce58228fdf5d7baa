#pragma once

#include <cstdint>
#include <string>

#include "compiler/compilation.h"
#include "platform/session.h"

// Batch exit codes that a compile ends with, besides the compile error.
inline constexpr int kExitOk = 0;
inline constexpr int kExitCantOpenSource = 8;
inline constexpr int kExitCantCreateListing = 9;
inline constexpr int kExitCantWriteC3 = 11;

// Compiles the source file into the listing file and, when asked, a C3 file.
// Reports through the Status lines; gives the batch exit code (0, 8, 9, 11, or
// 10 + 256 x line after a compile error, once the message box is closed).
int compile_program(const std::string& source_path, const std::string& listing_path,
                    const std::string& c3_path, Session& session);

// Reads and compiles every word of the source held by c, then runs the end
// checks. 0 on success; otherwise Status line 1 says why.
int compile_source(Compilation& c);

// The number that "ERROR at line " reports: LF bytes read plus the line base.
std::int64_t line_number(const Compilation& c);

// The code characters of every step, in order, as a C3 file holds them.
std::string program_characters(const Compilation& c);
