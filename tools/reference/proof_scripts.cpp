#include "tools/reference/proof_scripts.h"

#include <cstdio>
#include <sstream>

#include "calculator/machine.h"
#include "exchange/step_codes.h"
#include "support/calculator_script.h"
#include "support/run_process.h"
#include "support/temporary_folder.h"

namespace {

// The driver's keys for the registers 0 to e after STO or RCL.
const char* const kRegisterKeys[15] = {"0", "1", "2", "3",   "4",  "5",  "6",    "7",
                                       "8", "9", ".", "/-/", "EE", "CX", "ENTER"};

// A number as the keys that type it: "-1.2345678E-5"; none for what no keys type.
std::optional<std::string> number_keys(const Decimal& value) {
    if (value.hexadecimal || (value.negative && value.is_zero())) return std::nullopt;
    const Decimal n = normalized(value);
    if (n.is_zero()) return "0";
    const std::string digits = std::to_string(n.mantissa);
    std::string word = n.negative ? "-" : "";
    word += digits.substr(0, 1) + "." + digits.substr(1);
    if (n.exponent != 0) word += "E" + std::to_string(n.exponent);
    return word;
}

const char* angle_word(AngleMode angle) {
    switch (angle) {
        case AngleMode::degrees: return "degrees";
        case AngleMode::grads: return "grads";
        case AngleMode::radians: return "radians";
    }
    return "radians";
}

}  // namespace

std::optional<std::string> driver_key_of(std::uint8_t code) {
    if (code <= 9) return std::string(1, static_cast<char>('0' + code));
    switch (code) {
        case Code::point: return ".";
        case Code::change_sign: return "/-/";
        case Code::enter_exponent: return "EE";
        case Code::clear_x: return "CX";
        case Code::enter: return "ENTER";
        case Code::add: return "+";
        case Code::subtract: return "-";
        case Code::multiply: return "*";
        case Code::divide: return "/";
        case Code::swap: return "XY";
        default: break;
    }
    const bool store = (code & 0xF0) == Code::store, recall = (code & 0xF0) == Code::recall;
    if ((store || recall) && (code & 15) < 15)
        return std::string(store ? "STO\nkey " : "RCL\nkey ") + kRegisterKeys[code & 15];
    return std::nullopt;
}

std::optional<std::string> proof_input_script(const std::vector<std::uint8_t>& codes, const ProofInput& input,
                                              const std::vector<int>* address_map, std::uint64_t run_steps) {
    std::ostringstream script;
    script << "angle " << angle_word(input.angle) << "\ncode";
    for (const std::uint8_t code : codes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02X", code);
        script << hex;
    }
    script << "\n";
    std::vector<KeyPress> keys;
    for (const auto& [r, value] : input.registers) {
        const auto word = number_keys(value);
        std::string bad;
        const auto typed = word ? parse_keys({*word, "STO", std::to_string(r)}, bad) : std::nullopt;
        if (!typed) return std::nullopt;
        keys.insert(keys.end(), typed->begin(), typed->end());
    }
    keys.push_back(
        KeyPress{KeyPress::Kind::code, Code::clear_x, 0});  // the number typed last is none of the registers'
    keys.insert(keys.end(), input.keys.begin(), input.keys.end());
    for (const KeyPress& key : keys) {
        switch (key.kind) {
            case KeyPress::Kind::code: {
                const auto name = driver_key_of(key.code);
                if (!name) return std::nullopt;
                script << "key " << *name << "\n";
                break;
            }
            case KeyPress::Kind::return_to_start: script << "key RTN\n"; break;
            case KeyPress::Kind::go_to: {
                const int address = address_map ? (*address_map)[static_cast<std::size_t>(key.address)] : key.address;
                script << "key GOTO\nkey " << address / 10 << "\nkey " << address % 10 << "\n";
                break;
            }
            case KeyPress::Kind::run_stop: script << "run " << run_steps << "\ndisplay\nstate\n"; break;
        }
    }
    return script.str();
}

std::optional<ProofInput> quick_proof_input(const std::vector<std::uint8_t>& codes, ProofInput input,
                                            std::uint64_t steps) {
    Calculator calculator;
    calculator.load_program(codes.data(), static_cast<int>(codes.size()));
    calculator.set_angle_mode(input.angle);
    for (const auto& [r, value] : input.registers) calculator.set_register(r, value);
    std::vector<KeyPress> kept;
    for (const KeyPress& key : input.keys) {
        kept.push_back(key);
        if (key.kind == KeyPress::Kind::code) calculator.press_code(key.code);
        if (key.kind == KeyPress::Kind::return_to_start) calculator.press_return();
        if (key.kind == KeyPress::Kind::go_to) calculator.press_goto(key.address);
        if (key.kind != KeyPress::Kind::run_stop) continue;
        const StopReason reason = calculator.run(steps);
        if (reason == StopReason::budget || reason == StopReason::unsupported) return std::nullopt;
        // Past the program's end, or on from an error display, the two programs are no longer compared.
        if (reason == StopReason::error ||
            Calculator::cell_of(calculator.program_counter()) >= static_cast<int>(codes.size()))
            break;
    }
    input.keys = kept;
    return input;
}

std::string comparable_driver_output(const std::string& output, LocationSet scratch) {
    std::istringstream lines(output);
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (line.starts_with("display") && line.find("ERR0R") != std::string::npos) line = "display ERROR";
        const std::string name = line.substr(0, line.find(' '));
        bool skip = false;
        for (const int l : {kY, kZ, kT, kX1}) skip |= (scratch & location_bit(l)) && name == location_name(l);
        for (int r = 0; r < 15; ++r) {
            char register_name[4];
            std::snprintf(register_name, sizeof register_name, "R%X", r);
            skip |= (scratch & register_bit(r)) && name == register_name;
        }
        if (!skip) out += line + "\n";
    }
    return out;
}

std::string run_driver_script(const std::string& driver, const std::string& script) {
    TemporaryFolder folder;
    folder.write("script.txt", script);
    return run_process(driver, {}, folder.path().string(), ErrorOutput::captured, folder.file("script.txt")).out;
}
