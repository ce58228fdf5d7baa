#pragma once

#include <string>

#include "platform/session.h"

// Takes the program out of a C3 file, binary or text form, into Status line 0
// as a code string. 0 when found; otherwise Status line 1 says why and the
// result is the batch exit code (3 or 4).
int read_c3_file(const std::string& path, Session& session);
