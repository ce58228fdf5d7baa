#include "exchange/program_import.h"

#include "exchange/c3_reader.h"
#include "exchange/listing_reader.h"
#include "exchange/state_file.h"
#include "exchange/step_codes.h"
#include "platform/integer_reading.h"
#include "platform/text_case.h"

namespace {

ImportedSource failed(std::string error) {
    ImportedSource out;
    out.error = std::move(error);
    return out;
}

// The first step the model lacks, as "step 3: code 35 is not a key of the MK-54"; empty when none.
std::string missing_key(std::string_view upper, const ModelFacts& model) {
    for (std::size_t i = 0; i < upper.size() / 2; ++i) {
        const int high = hex_digit_value(upper[2 * i]), low = hex_digit_value(upper[2 * i + 1]);
        if (high < 0 || low < 0) break;
        const auto code = static_cast<std::uint8_t>(high * 16 + low);
        if (!model_has_code(model.model, code))
            return "step " + std::to_string(i) + ": code " + hex_code(code) + " is not a key of the " +
                   std::string(model.name);
        if (step_code(code).address_follows()) ++i;
    }
    return {};
}

}  // namespace

ImportedSource convert_codes_to_source(std::string_view codes, ConversionStyle style,
                                       std::optional<CalculatorModel> target) {
    const std::string upper = upper_case(codes);
    if (upper.empty()) return failed("no program steps");
    if (upper.size() % 2 != 0) return failed("the code string has an odd length");
    const ModelFacts& model = model_facts(target.value_or(CalculatorModel::mk61));
    if (upper.size() / 2 > static_cast<std::size_t>(model.steps))
        return failed(std::to_string(upper.size() / 2) + " steps, a program holds at most " +
                      std::to_string(model.steps) +
                      (is_small_model(model.model) ? " on the " + std::string(model.name) : ""));
    if (const std::string missing = missing_key(upper, model); !missing.empty()) return failed(missing);
    const Conversion conversion = convert_hex_codes(upper, style);
    if (!conversion.valid) return failed("bad step codes");
    ImportedSource out;
    out.source = conversion.source;
    if (target && *target != CalculatorModel::mk61)
        out.source = "; target: " + std::string(model.word) + std::string(style.line_end) + out.source;
    return out;
}

ImportedSource import_program(std::string_view bytes, bool named_c3, ImportFormat format, std::string_view line_end,
                              std::optional<CalculatorModel> target) {
    if (format == ImportFormat::automatic && is_state_file(bytes)) {
        std::string error;
        int line = 0;
        const auto state = read_state_file(bytes, error, &line);
        if (!state) {
            ImportedSource out = failed(error.substr(error.find(": ") + 2));
            out.line = line;
            out.column = 1;
            return out;
        }
        std::string codes;
        for (const std::uint8_t code : state->codes) codes += hex_code(code);
        return convert_codes_to_source(without_trailing_empty_cells(codes), ConversionStyle{line_end, false, {}},
                                       target ? target : std::optional<CalculatorModel>(state->model));
    }
    if (format == ImportFormat::c3 || (format == ImportFormat::automatic && (named_c3 || read_c3_program(bytes)))) {
        const auto program = read_c3_program(bytes);
        if (!program) return failed("no program in this C3 file");
        ImportedSource out = convert_codes_to_source(without_trailing_empty_cells(*program),
                                                     ConversionStyle{line_end, false, {}}, target);
        out.from_c3 = true;
        return out;
    }
    const ListingFormat listing = format == ImportFormat::keys  ? ListingFormat::key_names
                                  : format == ImportFormat::hex ? ListingFormat::hex_dump
                                                                : ListingFormat::automatic;
    const ListingReading reading = read_listing(bytes, listing);
    if (reading.error) {
        ImportedSource out = failed(reading.error->message);
        out.line = reading.error->line;
        out.column = reading.error->column;
        return out;
    }
    return convert_codes_to_source(code_string(reading.codes), ConversionStyle{line_end, false, reading.notes}, target);
}
