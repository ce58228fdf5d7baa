// Any text as a state file: one refused names a line; one accepted writes back
// as it read, and the calculator it sets up shows, runs and is kept again.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/state_files.h"
#include "calculator/display.h"
#include "exchange/state_file.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    int line = 0;
    const auto state = read_state_file(text, error, &line);
    if (!state) {
        FUZZ_CHECK(line >= 1 && error.starts_with("line " + std::to_string(line) + ": "));
        return 0;
    }
    const std::string written = state_file_text(*state);
    const auto again = read_state_file(written, error);
    FUZZ_CHECK(again && state_file_text(*again) == written);
    Calculator calculator = calculator_from(*state);
    FUZZ_CHECK(!display_positions(calculator).empty());
    calculator.run(2000);
    FUZZ_CHECK(!display_positions(calculator).empty());
    const std::string kept = state_file_text(state_of(calculator, state->source));
    FUZZ_CHECK(read_state_file(kept, error).has_value());
    return 0;
}
