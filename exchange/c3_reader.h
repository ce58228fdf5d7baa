#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/session.h"

inline constexpr int kExitCantOpenC3 = 3;
inline constexpr int kExitNoProgram = 4;

// Takes the program out of a C3 file, binary or text form, into Status line 0
// as a code string. 0 when found; otherwise Status line 1 says why and the
// result is the batch exit code (3 or 4).
int read_c3_file(const std::string& path, Session& session);

// The program's code string in the bytes of a C3 file, or nothing. Progress
// lines go to console when there is one.
std::optional<std::string> read_c3_program(std::string_view bytes, UserInterface* console);
