// Any bytes as a C3 file: the reader never reads past the end, and a binary
// program comes out as at most 107 steps of upper-case hex digits.
#include <cstdint>
#include <string>

#include "exchange/c3_reader.h"
#include "exchange/code_converter.h"
#include "fuzz_check.h"
#include "platform/text_case.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto program = read_c3_program(bytes);
    if (!program) return 0;
    const bool binary = bytes.rfind("Calculators 3000", 0) == 0 &&
                        (bytes.size() == 16 || bytes[16] == '\r' || bytes[16] == '\n' || bytes[16] == '\0');
    if (binary) {
        FUZZ_CHECK(program->size() % 2 == 0 && program->size() <= 2 * 107);
        FUZZ_CHECK(program->find_first_not_of("0123456789ABCDEF") == std::string::npos);
    } else {
        FUZZ_CHECK(program->size() <= bytes.size());
    }
    // What the reader found goes on to the converter, as menu choice 7 does.
    const std::string codes = upper_case(*program);
    if (!codes.empty() && codes.size() % 2 == 0) convert_hex_codes(codes);
    return 0;
}
