#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calculator/machine.h"

// A key pressed in automatic mode, as the run command names it.
struct KeyPress {
    enum class Kind { code, run_stop, return_to_start, go_to } kind;
    std::uint8_t code = 0;  // the step code the key does, for Kind::code
    int address = 0;        // for Kind::go_to
};

// The key words of a command line, as the source language names them:
// digits, ".", "/-/", "EE", "ENTER", "CX", "X<>Y", "STO r", "RCL r", "RTN",
// "R/S", function words ("SIN", "FRAC", ...); a number word such as "10",
// "-2.5" or "1.5E-3" is keyed digit by digit. Nothing on a word it does not
// know: bad_word names it.
std::optional<std::vector<KeyPress>> parse_keys(const std::vector<std::string>& words, std::string& bad_word);

// The register a word names: 0 to 9, A to E (either case), 10 to 14.
std::optional<int> parse_register_word(const std::string& word);
