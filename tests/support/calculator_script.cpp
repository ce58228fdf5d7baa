#include "support/calculator_script.h"

#include <cstdio>
#include <map>
#include <sstream>
#include <vector>

#include "calculator/code_table.h"
#include "calculator/display.h"
#include "calculator/machine.h"

namespace {

// Steps a run may take before the script says it is still running.
constexpr std::uint64_t kRunBudget = 100'000;

// The physical keys the reference driver names, as what they do here.
const std::map<std::string, int> kKeyCodes{
    {"0", 0x00},     {"1", 0x01}, {"2", 0x02}, {"3", 0x03}, {"4", 0x04},   {"5", 0x05},  {"6", 0x06},
    {"7", 0x07},     {"8", 0x08}, {"9", 0x09}, {".", 0x0A}, {"/-/", 0x0B}, {"EE", 0x0C}, {"CX", 0x0D},
    {"ENTER", 0x0E}, {"+", 0x10}, {"-", 0x11}, {"*", 0x12}, {"/", 0x13},   {"XY", 0x14},
};

// F and K change what the next key means; STO and RCL take a register key.
struct KeyState {
    char prefix = 0;       // 'F' or 'K'
    int register_of = 0;   // 0x40 STO, 0x60 RCL, 0xB0 K STO, 0xD0 K RCL waiting for their register
    int goto_digits = -1;  // GOTO waiting for its two digits: the digits so far
    int goto_address = 0;
};

int register_key(const std::string& key) {
    static const std::map<std::string, int> registers{{"0", 0},  {"1", 1},    {"2", 2},   {"3", 3},   {"4", 4},
                                                      {"5", 5},  {"6", 6},    {"7", 7},   {"8", 8},   {"9", 9},
                                                      {".", 10}, {"/-/", 11}, {"EE", 12}, {"CX", 13}, {"ENTER", 14}};
    const auto found = registers.find(key);
    return found == registers.end() ? -1 : found->second;
}

// F with a key: its function code.
int function_code(const std::string& key) {
    static const std::map<std::string, int> functions{
        {"0", 0x15}, {"1", 0x16}, {"2", 0x17},  {"3", 0x18}, {"4", 0x19},    {"5", 0x1A},
        {"6", 0x1B}, {"7", 0x1C}, {"8", 0x1D},  {"9", 0x1E}, {"+", 0x20},    {"-", 0x21},
        {"*", 0x22}, {"/", 0x23}, {"XY", 0x24}, {".", 0x25}, {"ENTER", 0x0F}};
    const auto found = functions.find(key);
    return found == functions.end() ? -1 : found->second;
}

// K with a key: its code, as the calculator's keyboard has them.
int extra_code(const std::string& key) {
    static const std::map<std::string, int> extras{
        {"0", 0x54},  {"1", 0x55}, {"2", 0x56},   {"3", 0x33},  {"4", 0x31},  {"5", 0x32},    {"6", 0x30},
        {"7", 0x34},  {"8", 0x35}, {"9", 0x36},   {"+", 0x26},  {"-", 0x27},  {"*", 0x28},    {"/", 0x29},
        {"XY", 0x2A}, {".", 0x37}, {"/-/", 0x38}, {"EE", 0x39}, {"CX", 0x3A}, {"ENTER", 0x3B}};
    const auto found = extras.find(key);
    return found == extras.end() ? -1 : found->second;
}

std::string value_line(const char* name, const Decimal& value) {
    char text[64];
    if (value.hexadecimal)
        std::snprintf(text, sizeof text, "%s %c %08X %d", name, value.negative ? '-' : '+', value.nibbles,
                      value.exponent);
    else
        std::snprintf(text, sizeof text, "%s %c %08u %d", name, value.negative ? '-' : '+', value.mantissa,
                      value.exponent);
    return text;
}

// X Y Z T X1 and R0..RE, a line each, each line after the prefix.
void print_state(std::ostream& out, const Calculator& calculator, const char* prefix) {
    // The driver reads X with its mantissa normalised, a zero with its sign.
    const Decimal& x = calculator.x();
    const Decimal read = x.hexadecimal || x.mantissa == 0 ? x : normalized(x);
    out << prefix << value_line("X", read) << "\n"
        << prefix << value_line("Y", calculator.y()) << "\n"
        << prefix << value_line("Z", calculator.z()) << "\n"
        << prefix << value_line("T", calculator.t()) << "\n"
        << prefix << value_line("X1", calculator.last_x()) << "\n";
    for (int r = 0; r < model_facts(calculator.model()).registers; ++r) {
        const std::string name = std::string("R") + "0123456789ABCDE"[r];
        out << prefix << value_line(name.c_str(), calculator.register_value(r)) << "\n";
    }
}

// The model a "model mk54" line names, wherever it stands; the MK-61 without one.
CalculatorModel script_model(const std::string& script) {
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string command, word;
        if (words >> command >> word && command == "model")
            if (const auto model = model_named(word)) return *model;
    }
    return CalculatorModel::mk61;
}

// "timeout" as the driver says it; where the model cannot follow the
// calculator, a line of its own that the driver never prints.
void report_stop(std::ostream& out, const Calculator& calculator, StopReason reason) {
    if (reason == StopReason::budget) out << "timeout\n";
    if (reason == StopReason::unsupported) out << "unsupported " << calculator.unsupported_message() << "\n";
}

}  // namespace

std::string run_calculator_script(const std::string& script) {
    Calculator calculator(script_model(script));
    std::ostringstream out;
    long core_steps = 0;
    bool tracing = false;
    calculator.set_step_observer([&](int, int cell, std::uint8_t code) {
        core_steps += code_row(code).core != FunctionCore::none;
        if (!tracing) return;
        char head[32];
        std::snprintf(head, sizeof head, "trace %02d %02X\n", cell, code);
        out << head;
        print_state(out, calculator, "trace ");
    });
    // A key the model cannot follow the calculator on says so, as a run does.
    const auto press = [&](std::uint8_t code) {
        calculator.press_code(code);
        if (calculator.stop_reason() == StopReason::unsupported) report_stop(out, calculator, StopReason::unsupported);
    };
    KeyState keys;
    std::uint64_t run_start = 0;  // the macro cycles before the last run
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string command;
        if (!(words >> command)) continue;
        if (command == "angle") {
            std::string mode;
            words >> mode;
            calculator.set_angle_mode(mode[0] == 'd'   ? AngleMode::degrees
                                      : mode[0] == 'g' ? AngleMode::grads
                                                       : AngleMode::radians);
        } else if (command == "code") {
            std::vector<std::uint8_t> codes;
            for (std::string hex; words >> hex;)
                codes.push_back(static_cast<std::uint8_t>(std::stoi(hex, nullptr, 16)));
            calculator.load_program(codes.data(), static_cast<int>(codes.size()));
        } else if (command == "run") {
            // R/S; "timeout" when the program is still running after the budget, as the driver says it.
            std::uint64_t budget = kRunBudget;
            words >> budget;
            run_start = calculator.macro_cycles();
            report_stop(out, calculator, calculator.run(budget));
        } else if (command == "cycles") {
            // The driver's first number, its machine steps, has no counterpart here.
            out << "cycles 0 " << calculator.macro_cycles() - run_start << "\n";
        } else if (command == "trace") {
            tracing = true;
        } else if (command == "steps") {
            out << "steps " << calculator.steps_executed() << " cores " << core_steps << "\n";
        } else if (command == "key") {
            std::string key;
            words >> key;
            if (keys.goto_digits >= 0) {
                const auto found = kKeyCodes.find(key);
                const int digit = found != kKeyCodes.end() && found->second <= 9 ? found->second : 0;
                keys.goto_address = keys.goto_address * 10 + digit;
                if (++keys.goto_digits == 2) {
                    calculator.press_goto(keys.goto_address);
                    keys.goto_digits = -1;
                }
            } else if (keys.register_of != 0) {
                const int r = register_key(key);
                if (r >= 0) press(static_cast<std::uint8_t>(keys.register_of + r));
                keys.register_of = 0;
            } else if (keys.prefix == 'F') {
                keys.prefix = 0;
                if (const int code = function_code(key); code >= 0) press(static_cast<std::uint8_t>(code));
            } else if (keys.prefix == 'K') {
                keys.prefix = 0;
                if (key == "STO")
                    keys.register_of = 0xB0;
                else if (key == "RCL")
                    keys.register_of = 0xD0;
                else if (const int code = extra_code(key); code >= 0)
                    press(static_cast<std::uint8_t>(code));
            } else if (key == "F" || key == "K") {
                keys.prefix = key[0];
            } else if (key == "STO") {
                keys.register_of = 0x40;
            } else if (key == "RCL") {
                keys.register_of = 0x60;
            } else if (key == "GOTO") {
                keys.goto_digits = 0;
                keys.goto_address = 0;
            } else if (key == "RTN") {
                calculator.press_return();
            } else if (key == "RS") {
                report_stop(out, calculator, calculator.run(kRunBudget));
            } else if (key == "GOSUB") {
                calculator.press_step();
            } else if (const auto found = kKeyCodes.find(key); found != kKeyCodes.end()) {
                press(static_cast<std::uint8_t>(found->second));
            }
        } else if (command == "display") {
            const bool error = display_text(calculator) == "\xD0\x95\xD0\x93\xD0\x93\xD0\x9E\xD0\x93";  // ЕГГОГ
            out << "display " << (error ? std::string("ERROR") : display_positions(calculator)) << "\n";
        } else if (command == "state") {
            print_state(out, calculator, "");
        }
    }
    return out.str();
}
