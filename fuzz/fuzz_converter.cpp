// Any code string: the converter never indexes past its tables, and a source it
// writes without "?" codes and with every used label defined compiles back to
// the same steps.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/compilation.h"
#include "compiler/compile_driver.h"
#include "exchange/code_converter.h"
#include "exchange/step_codes.h"
#include "fuzz_check.h"
#include "platform/text_case.h"

namespace {

int digit_value(char ch) {
    const auto hex = std::string_view("0123456789ABCDEF").find(ch);
    if (hex != std::string_view::npos) return static_cast<int>(hex);
    const auto display = std::string_view("0123456789-LCRE ").find(ch);
    return display == std::string_view::npos ? -1 : static_cast<int>(display);
}

bool is_jump(int high, int low) { return step_code(static_cast<std::uint8_t>(high * 16 + low)).address_follows(); }

// Each step's meaning: an instruction by its two digits, an address by its value.
std::vector<int> step_meanings(std::string_view codes) {
    std::vector<int> meanings;
    bool address_next = false;
    for (std::size_t i = 0; i + 1 < codes.size(); i += 2) {
        const int high = digit_value(codes[i]), low = digit_value(codes[i + 1]);
        meanings.push_back(address_next ? 1000 + high * 10 + low : high * 16 + low);
        address_next = !address_next && is_jump(high, low);
    }
    return meanings;
}

bool every_used_label_is_defined(const std::string& source) {
    std::set<std::string> used, defined;
    for (std::size_t at = 0; (at = source.find("Label", at)) != std::string::npos; ++at) {
        std::size_t end = at + 5;
        while (end < source.size() && source[end] >= '0' && source[end] <= '9') ++end;
        const std::string name = source.substr(at, end - at);
        (end < source.size() && source[end] == ':' ? defined : used).insert(name);
    }
    for (const auto& name : used)
        if (!defined.count(name)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string codes = upper_case(std::string(reinterpret_cast<const char*>(data), size));
    if (codes.empty() || codes.size() % 2 != 0) return 0;
    const Conversion conversion = convert_hex_codes(codes);
    if (!conversion.valid) return 0;
    FUZZ_CHECK(codes.size() <= 2 * kConverterSteps);
    if (conversion.source.find('?') != std::string::npos || !every_used_label_is_defined(conversion.source)) return 0;

    Compilation c(conversion.source);
    FUZZ_CHECK(compile_source(c) == 0);
    std::string compiled;
    for (const Step& step : c.program) compiled += step.code;
    FUZZ_CHECK(step_meanings(compiled) == step_meanings(codes));
    return 0;
}
