#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/session.h"

inline constexpr int kExitBadCodeLength = 5;
inline constexpr int kExitBadCode = 6;
inline constexpr int kExitCantCreateText = 7;

// The most steps a code string may hold.
inline constexpr int kConverterSteps = 106;

// What a code string becomes: a source text with a register name for each
// register used and a numbered label for each jump target.
struct Conversion {
    bool valid = false;           // false: a character that is no digit, a jump without its address, too long
    std::string source;           // lines ended with CR LF
    std::vector<int> registers;   // used, ascending
    int label_count = 0;
};

// Converts an upper-cased code string of even, non-zero length.
Conversion convert_hex_codes(std::string_view codes);

// Converts the code string in Status line 0 (upper-cased in place) and writes
// the source to destination. Status line 1 says how it went; the result is the
// batch exit code (0, 5, 6 or 7). Nothing is created unless the codes are good.
int convert_codes_to_source(const std::string& destination, Session& session);
