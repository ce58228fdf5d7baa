#include "calculator/key_run.h"

#include "calculator/display.h"

KeysRun press_keys(Calculator& calculator, const std::vector<KeyPress>& keys, std::uint64_t budget) {
    KeysRun result;
    for (const KeyPress& key : keys) {
        result.ends_at_stop = false;
        switch (key.kind) {
            case KeyPress::Kind::code: calculator.press_code(key.code); break;
            case KeyPress::Kind::return_to_start: calculator.press_return(); break;
            case KeyPress::Kind::go_to: calculator.press_goto(key.address); break;
            case KeyPress::Kind::run_stop: {
                const std::uint64_t before = calculator.steps_executed();
                const std::uint64_t left = budget > before ? budget - before : 0;
                const StopReason reason = calculator.run(left);
                if (reason == StopReason::budget) {
                    result.end = KeysEnd::budget;
                    result.message = "the program is still running after " + std::to_string(budget) + " steps";
                    return result;
                }
                if (reason == StopReason::unsupported) {
                    result.end = KeysEnd::unsupported;
                    result.message = calculator.unsupported_message();
                    return result;
                }
                result.stops.push_back(KeysStop{display_text(calculator), display_in_doubt(calculator)});
                result.ends_at_stop = true;
                continue;
            }
        }
    }
    return result;
}
