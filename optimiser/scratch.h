#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/locations.h"

// "; scratch: R7 R8 Y Z T": registers and stack levels whose values at the
// program's stops do not matter. A comment, so the source compiles everywhere
// unchanged.
struct ScratchDeclaration {
    LocationSet locations = 0;
    struct Declared {
        int location;
        int line;
        std::string word;  // as written
    };
    std::vector<Declared> declared;
    struct Problem {
        int line;
        std::string message;
    };
    std::vector<Problem> problems;  // names that are no register or stack level
};

ScratchDeclaration read_scratch_declaration(std::string_view source);

// The location a scratch word or a check's value name (R7, Y, X1, ...) names; X is none.
std::optional<int> scratch_location(const std::string& word);
