#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "exchange/calculator_models.h"
#include "exchange/code_converter.h"

// A C3 file or a published listing as a source text, as import writes it: the
// listing's comments and labels kept, a C3 file's own step count (its trailing
// empty cells left out), no register names made up. The command line and the
// page open files through it.

enum class ImportFormat { automatic, c3, keys, hex };

struct ImportedSource {
    std::string source;       // when there is no error
    std::string error;        // why there is no source
    std::optional<int> line;  // where a listing's error is, with column
    int column = 0;
    bool from_c3 = false;
};

// A target other than the MK-61: the steps must fit its memory and keys, and
// the source names it in its first line ("; target: mk54"), so that compile
// and run take it.
ImportedSource import_program(std::string_view bytes, bool named_c3, ImportFormat format, std::string_view line_end,
                              std::optional<CalculatorModel> target = std::nullopt);

// A code string as a source text; the error when it holds no program.
ImportedSource convert_codes_to_source(std::string_view codes, ConversionStyle style,
                                       std::optional<CalculatorModel> target = std::nullopt);
