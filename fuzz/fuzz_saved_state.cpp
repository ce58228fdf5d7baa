// Any text as a kept or shared calculator: a text refused changes nothing; one
// accepted reads back as it is written, and the calculator it gives shows,
// keys and runs without reading past a table or overflowing.
#include <cstdint>
#include <string>
#include <string_view>

#include "calculator/display.h"
#include "calculator/machine.h"
#include "calculator/saved_state.h"
#include "fuzz_check.h"

namespace {

void show(const Calculator& calculator) {
    FUZZ_CHECK(!display_positions(calculator).empty());
    FUZZ_CHECK(!number_display_text(calculator.x()).empty());
    for (int r = 0; r < kMemoryRegisters; ++r) FUZZ_CHECK(!number_display_text(calculator.register_value(r)).empty());
    (void)display_in_doubt(calculator);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Calculator calculator;
    calculator.press_code(7);
    const std::string before = saved_state_text(calculator);
    if (restore_saved_state(calculator, text)) {
        FUZZ_CHECK(saved_state_text(calculator) == before);
        return 0;
    }
    const std::string written = saved_state_text(calculator);
    Calculator again;
    FUZZ_CHECK(!restore_saved_state(again, written));
    FUZZ_CHECK(saved_state_text(again) == written);
    show(calculator);
    // The keys a person presses next: digits, the point, the sign, EE, an operation, a register.
    for (const std::uint8_t code : {0x05, 0x0A, 0x0B, 0x0C, 0x03, 0x0E, 0x10, 0x43, 0x63, 0x0D, 0x22}) {
        calculator.press_code(code);
        show(calculator);
    }
    calculator.run(2000);
    show(calculator);
    calculator.press_return();
    calculator.run(2000);
    show(calculator);
    return 0;
}
