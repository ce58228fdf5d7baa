#include "random_programs.h"

#include <cstdio>
#include <sstream>

#include "calculator/code_table.h"
#include "exchange/step_codes.h"

namespace {

constexpr int kLongestProgram = 60;

// The keys the reference driver names for the register of STO and RCL.
constexpr const char* kRegisterKeys[15] = {"0", "1", "2", "3",   "4",  "5",  "6",    "7",
                                           "8", "9", ".", "/-/", "EE", "CX", "ENTER"};

int pick(std::mt19937& random, int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); }

bool chance(std::mt19937& random, int percent) { return pick(random, 100) < percent; }

// The keys that type a register's value before the run: mostly small whole
// numbers, so that loops end and indirect addresses land in the program.
std::string register_value(std::mt19937& random) {
    static const char* const kOthers[] = {"1 /-/",  "3 . 5",     "1 2 3 4 5 6 7 8",   "2 EE 9 9",
                                          "1 EE 5", "0 . 0 0 7", "9 . 9 9 9 9 9 9 9", "4 EE 9 9 /-/",
                                          "7 /-/",  "1 EE 1 0",  "5 . 5 /-/",         "1 EE 7 /-/"};
    if (chance(random, 75)) {
        const int value = pick(random, 24);
        return value < 10 ? std::to_string(value) : std::to_string(value / 10) + " " + std::to_string(value % 10);
    }
    return kOthers[pick(random, static_cast<int>(std::size(kOthers)))];
}

// A number typed as steps: digits, perhaps a point, perhaps EE and an exponent, perhaps /-/.
void number_steps(std::mt19937& random, std::vector<std::uint8_t>& codes) {
    const int digits = 1 + pick(random, 4);
    const int point = chance(random, 30) ? pick(random, digits + 1) : -1;
    for (int i = 0; i < digits; ++i) {
        if (i == point) codes.push_back(0x0A);
        codes.push_back(static_cast<std::uint8_t>(pick(random, 10)));
    }
    if (chance(random, 15)) codes.push_back(0x0B);
    if (chance(random, 15)) {
        codes.push_back(0x0C);
        for (int i = pick(random, 3); i > 0; --i) codes.push_back(static_cast<std::uint8_t>(pick(random, 10)));
        if (chance(random, 40)) codes.push_back(0x0B);
    }
}

bool goes_through_core(std::uint8_t code) { return code_row(code).core != FunctionCore::none; }

// One code outside number entry, by kind.
std::uint8_t instruction(std::mt19937& random, ProgramMix mix) {
    static const std::uint8_t kStack[] = {0x0D, 0x0E, 0x0F, 0x14, 0x20, 0x25, 0x3E};
    static const std::uint8_t kArithmetic[] = {0x10, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23};
    static const std::uint8_t kOperations[] = {0x31, 0x32, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A};
    static const std::uint8_t kEntry[] = {0x0A, 0x0B, 0x0C};
    // Codes without a name, errors and no-ops; 3B (random numbers) and 5F (a hang) are left out.
    static const std::uint8_t kOdd[] = {0x1F, 0x27, 0x28, 0x29, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,
                                        0x3C, 0x3F, 0x54, 0x55, 0x56, 0xF0, 0xF7, 0xFF};
    static const std::uint8_t kCores[] = {0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C,
                                          0x1D, 0x1E, 0x24, 0x26, 0x2A, 0x30, 0x33, 0x3D};
    const int kind = pick(random, 100);
    const auto from = [&](const auto& codes) { return codes[pick(random, static_cast<int>(std::size(codes)))]; };
    if (mix == ProgramMix::with_functions && kind < 15) return from(kCores);
    if (kind < 25) return from(kStack);
    if (kind < 40) return from(kArithmetic);
    if (kind < 50) {
        const std::uint8_t code = from(kOperations);
        return mix == ProgramMix::without_logic && code >= 0x37 && code <= 0x3A ? 0x31 : code;
    }
    if (kind < 55) return from(kEntry);
    if (kind < 60) return from(kOdd);
    if (kind < 72) return static_cast<std::uint8_t>(0x40 + pick(random, 16));  // STO
    if (kind < 84) return static_cast<std::uint8_t>(0x60 + pick(random, 16));  // RCL
    return static_cast<std::uint8_t>(0x70 + pick(random, 0x80));               // the K forms through a register
}

// A jump's address byte: mostly a step of the program, now and then one past
// its end or in the wrap-around past A4.
std::uint8_t address(std::mt19937& random, int length) {
    const int kind = pick(random, 100);
    int target = pick(random, length);
    if (kind >= 90) target = length + pick(random, 105 - length);
    if (kind >= 96) return static_cast<std::uint8_t>(0xA5 + pick(random, 0x5B));
    return address_byte(target);
}

// One code of program flow, with its address byte.
void flow_steps(std::mt19937& random, int length, std::vector<std::uint8_t>& codes) {
    static const std::uint8_t kFlow[] = {0x50, 0x51, 0x52, 0x53, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E};
    const std::uint8_t code = kFlow[pick(random, static_cast<int>(std::size(kFlow)))];
    codes.push_back(code);
    if (step_code(code).address_follows()) codes.push_back(address(random, length));
}

void add_keys(std::ostringstream& script, const std::string& keys) {
    std::istringstream words(keys);
    for (std::string key; words >> key;) script << "key " << key << "\n";
}

std::string setup(const RandomProgram& program) {
    std::ostringstream script;
    if (program.model != CalculatorModel::mk61) script << "model " << model_facts(program.model).word << "\n";
    script << "angle " << program.angle << "\ncode";
    char hex[4];
    for (const std::uint8_t code : program.codes) {
        std::snprintf(hex, sizeof hex, " %02X", code);
        script << hex;
    }
    script << "\n";
    for (const auto& [r, keys] : program.registers) {
        add_keys(script, keys);
        script << "key STO\nkey " << kRegisterKeys[r] << "\n";
    }
    // The display and stack as the set-up left them: a clear X and an empty stack.
    add_keys(script, "CX ENTER ENTER ENTER ENTER RTN");
    return script.str();
}

}  // namespace

RandomProgram random_program(std::mt19937& random, ProgramMix mix) {
    static const char* const kAngles[] = {"radians", "degrees", "grads"};
    RandomProgram program;
    program.angle = kAngles[pick(random, 3)];
    for (int r = 0; r < 15; ++r)
        if (chance(random, 60)) program.registers.emplace_back(r, register_value(random));
    const int length = 4 + pick(random, kLongestProgram - 4);
    while (static_cast<int>(program.codes.size()) < length) {
        const int kind = pick(random, 100);
        if (kind < 25)
            number_steps(random, program.codes);
        else if (kind < 37)
            flow_steps(random, length, program.codes);
        else {
            program.codes.push_back(instruction(random, mix));
            program.function_core |= goes_through_core(program.codes.back());
        }
    }
    program.codes.push_back(0x50);
    int stops = 0;
    for (const std::uint8_t code : program.codes) stops += code == Code::stop;
    program.runs = stops < 4 ? stops : 4;
    return program;
}

std::string run_script(const RandomProgram& program, long run_limit) {
    std::ostringstream script;
    script << setup(program);
    const std::string run = run_limit > 0 ? "run " + std::to_string(run_limit) + "\n" : "run\n";
    for (int i = 0; i < program.runs; ++i) script << run << "display\nstate\n";
    return script.str();
}

std::string step_script(const RandomProgram& program, int steps) {
    std::ostringstream script;
    script << setup(program);
    for (int step = 0; step < steps; ++step) script << "key GOSUB\ndisplay\nstate\n";
    return script.str();
}

std::string describe(const RandomProgram& program) {
    std::ostringstream text;
    text << "codes";
    char hex[4];
    for (const std::uint8_t code : program.codes) {
        std::snprintf(hex, sizeof hex, " %02X", code);
        text << hex;
    }
    text << " |";
    for (const auto& [r, keys] : program.registers)
        text << " R"
             << "0123456789ABCDE"[r] << "=" << keys << ";";
    text << " | " << program.angle << " | " << program.runs << (program.runs == 1 ? " run" : " runs");
    return text.str();
}

std::vector<std::string> comparable_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        // The simulator's glyph table has no Г: its error word reads ERR0R.
        if (line.starts_with("display") && line.find("ERR0R") != std::string::npos) line = "display ERROR";
        // It writes the digit 13 as R, the model as the indicator shows it.
        if (line.starts_with("display") && line != "display ERROR")
            for (std::size_t at; (at = line.find('R')) != std::string::npos;) line.replace(at, 1, "\xD0\x93");
        lines.push_back(line);
    }
    return lines;
}
