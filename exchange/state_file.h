#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/calculator_models.h"

// The readable state file (.mks, UTF-8): a program with its registers, stack,
// angle mode and start address, for one model of the family. Its lines:
//
//   ; brindlemark state
//   model: MK-54
//   source: prog.txt            (optional)
//   angle: degrees
//   start: 05
//   X: + 50000000 0             (sign, the eight digits as kept, exponent)
//   Y: ... Z: ... T: ... X1: ...
//   R0: ... to the model's last register
//   program:
//   00. 6 8   ИП 8              (address, the code's two digits, the keys; A0. for 100)
//
// Blank lines and lines starting with ';' after the first are comments.

// A value as the calculator keeps it: eight digits that may each be 0 to F.
struct KeptValue {
    bool negative = false;
    std::uint32_t nibbles = 0;
    int exponent = 0;
};

struct StateFile {
    CalculatorModel model = CalculatorModel::mk61;
    std::string source;                // the source's name; empty when none is known
    std::string angle = "radians";     // radians, degrees or grads
    int start = 0;                     // the counter value the program goes on from
    std::array<KeptValue, 5> stack{};  // X, Y, Z, T, X1
    std::vector<KeptValue> registers;  // the model's registers, R0 first
    std::vector<std::uint8_t> codes;   // the program memory, as many steps as the model has
};

// Whether bytes start as a state file does.
bool is_state_file(std::string_view bytes);

std::string state_file_text(const StateFile& state);

// The state a text holds; on failure nothing, and error says which line and
// why ("line 7: ..."); error_line, where given, gets the line.
std::optional<StateFile> read_state_file(std::string_view text, std::string& error, int* error_line = nullptr);
