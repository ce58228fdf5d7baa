#pragma once

#include <string>
#include <vector>

#include "platform/session.h"

// Converts a code string and writes the source to destination. Status line 1
// says how it went; the result is the batch exit code (0, 5, 6 or 7). Nothing
// is created unless the codes are good, and the destination never replaces
// one of the inputs (the C3 file read, the command file).
int write_source_from_codes(const std::string& destination, const std::string& codes, Session& session,
                            const std::vector<std::string>& inputs = {});

// The same for the code string in Status line 0, which is upper-cased in place.
int convert_codes_to_source(const std::string& destination, Session& session,
                            const std::vector<std::string>& inputs = {});
