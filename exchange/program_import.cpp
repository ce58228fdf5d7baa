#include "exchange/program_import.h"

#include "exchange/c3_reader.h"
#include "exchange/listing_reader.h"
#include "exchange/step_codes.h"
#include "platform/text_case.h"

namespace {

ImportedSource failed(std::string error) {
    ImportedSource out;
    out.error = std::move(error);
    return out;
}

}  // namespace

ImportedSource convert_codes_to_source(std::string_view codes, ConversionStyle style) {
    const std::string upper = upper_case(codes);
    if (upper.empty()) return failed("no program steps");
    if (upper.size() % 2 != 0) return failed("the code string has an odd length");
    if (upper.size() / 2 > static_cast<std::size_t>(kProgramSteps))
        return failed(std::to_string(upper.size() / 2) + " steps, a program holds at most 105");
    const Conversion conversion = convert_hex_codes(upper, style);
    if (!conversion.valid) return failed("bad step codes");
    ImportedSource out;
    out.source = conversion.source;
    return out;
}

ImportedSource import_program(std::string_view bytes, bool named_c3, ImportFormat format, std::string_view line_end) {
    if (format == ImportFormat::c3 || (format == ImportFormat::automatic && (named_c3 || read_c3_program(bytes)))) {
        const auto program = read_c3_program(bytes);
        if (!program) return failed("no program in this C3 file");
        ImportedSource out =
            convert_codes_to_source(without_trailing_empty_cells(*program), ConversionStyle{line_end, false, {}});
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
    return convert_codes_to_source(code_string(reading.codes), ConversionStyle{line_end, false, reading.notes});
}
