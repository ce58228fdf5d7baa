#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "compiler/compile_driver.h"
#include "exchange/calculator_models.h"

// A program ready for the calculator, with what the trace shows of its source.
struct LoadedProgram {
    std::vector<std::uint8_t> codes;
    std::vector<int> lines;                           // the source line of each step; empty for codes
    std::vector<std::pair<int, std::string>> labels;  // address and name of the source's labels
    CalculatorModel model = CalculatorModel::mk61;    // the target given, or the one the source names
    std::vector<std::string> warnings;                // what the target's checks found, as FILE:LINE: lines
};

// A source file (compiled), a C3 file (by its .C3 name) or, with from_codes,
// a string of step codes. On failure nothing, and error holds the message
// ("prog.txt:3: error: unknown instruction FOO", "cannot open 'x.txt': ...").
// A target given runs it on that model; otherwise the one a source names ("; target: mk54"), or the MK-61.
std::optional<LoadedProgram> load_program_file(const std::string& path, std::string& error,
                                               std::optional<CalculatorModel> target = std::nullopt);
// The same from the file's bytes, read once by the caller; path names it in messages and tells a C3 file.
// unnamed is the model where neither the target nor the source names one.
std::optional<LoadedProgram> load_program_bytes(const std::string& path, const std::string& bytes, std::string& error,
                                                std::optional<CalculatorModel> target = std::nullopt,
                                                CalculatorModel unnamed = CalculatorModel::mk61);
// A file's bytes, or false with the message.
bool read_program_file(const std::string& path, std::string& bytes, std::string& error);
std::optional<LoadedProgram> load_program_codes(const std::string& codes, std::string& error,
                                                CalculatorModel model = CalculatorModel::mk61);
