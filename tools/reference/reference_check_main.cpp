// Random programs on the model and on the microcode-level simulator's driver
// (tools/reference/build_driver.sh), compared display and registers: short
// programs of each group of codes, the function cores held within the bound
// measured for each (calculator/function_accuracy.h), then random whole
// programs digit for digit. Prints how many agree and each that does not;
// exits with 1 when one does not.
//   brindlemark_reference_check --driver PATH [--runs N]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <random>
#include <sstream>

#include "calculator/code_table.h"
#include "calculator/function_accuracy.h"
#include "random_programs.h"
#include "support/calculator_script.h"
#include "support/run_process.h"
#include "support/temporary_folder.h"

namespace {

std::vector<std::string> normalised_lines(const std::string& output) {
    std::istringstream lines(output);
    std::vector<std::string> out;
    for (std::string line; std::getline(lines, line);) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (line.starts_with("display") && line.find("ERR0R") != std::string::npos) line = "display ERROR";
        // The driver writes the digit 13 as R, the model as the indicator shows it.
        if (line.starts_with("display") && line != "display ERROR")
            for (std::size_t at; (at = line.find('R')) != std::string::npos;) line.replace(at, 1, "\xD0\x93");
        out.push_back(line);
    }
    return out;
}

std::vector<std::string> reference_output(const std::string& driver, const std::string& script) {
    TemporaryFolder folder;
    folder.write("script.txt", script);
    const auto result =
        run_process(driver, {}, folder.path().string(), ErrorOutput::captured, folder.file("script.txt"));
    return normalised_lines(result.out);
}

// The lines in which the two outputs differ, each side by side.
std::string differing_lines(const std::vector<std::string>& expected, const std::vector<std::string>& got) {
    std::ostringstream shown;
    for (std::size_t i = 0; i < expected.size() || i < got.size(); ++i) {
        const std::string a = i < expected.size() ? expected[i] : "", b = i < got.size() ? got[i] : "";
        if (a != b) shown << "\n  simulator " << a << "\n  model     " << b;
    }
    return shown.str();
}

std::vector<std::string> model_output(const std::string& script) {
    return normalised_lines(run_calculator_script(script));
}

// A number keyed on the calculator's keys.
std::string keyed(std::mt19937& random) {
    static const char* const kValues[] = {"1 2",          "3 . 5",
                                          "1 /-/",        "7",
                                          "2 5 EE 3",     "0 . 0 0 7",
                                          "4 2 . 1 2 5",  "9 . 8 7 6 5 4 3 2",
                                          "1 EE 4 0 /-/", "6 . 2 8 3 1 8 5 3"};
    return kValues[random() % std::size(kValues)];
}

struct Group {
    const char* name;
    std::vector<int> codes;
};

const char* const kAngles[] = {"radians", "degrees", "grads"};

AngleMode angle_named(const std::string& name) {
    return name == "degrees" ? AngleMode::degrees : name == "grads" ? AngleMode::grads : AngleMode::radians;
}

// "X + 84147098 -1" as a value.
Decimal value_of(const std::string& line) {
    std::istringstream in(line);
    std::string name, sign, mantissa;
    int exponent = 0;
    in >> name >> sign >> mantissa >> exponent;
    return Decimal{sign == "-", static_cast<std::uint32_t>(std::stoul(mantissa)), exponent};
}

// Agreement within a bound: the same lines, except values within bound units
// of their last digit, and then the display is left to X.
bool within(const std::vector<std::string>& expected, const std::vector<std::string>& got, int bound) {
    if (expected.size() != got.size()) return false;
    bool values_differ = false;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] == got[i] || expected[i].starts_with("display")) continue;
        if (expected[i].find_first_of("ABCDEF", expected[i].find(' ')) != std::string::npos) return false;
        if (bound == 0 || units_apart(value_of(expected[i]), value_of(got[i])) > bound) return false;
        values_differ = true;
    }
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (expected[i].starts_with("display") && expected[i] != got[i] && !values_differ) return false;
    return true;
}

// Short programs of each group; the number of those that differ.
int compare_groups(const std::string& driver, int runs) {
    int differing = 0;
    const std::vector<Group> groups{
        {"stack and arithmetic", {0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x25, 0x20, 0x21, 0x22,
                                  0x23, 0x31, 0x32, 0x34, 0x35, 0x36, 0x3E, 0x42, 0x45, 0x63, 0x67, 0x6A}},
        {"sin cos tg", {0x1C, 0x1D, 0x1E}},
        {"arcsin arccos arctg", {0x19, 0x1A, 0x1B}},
        {"e^x 10^x", {0x16, 0x15}},
        {"ln lg", {0x18, 0x17}},
        {"x^y", {0x24}},
        {"degrees and minutes", {0x26, 0x2A, 0x30, 0x33}},
        {"logic", {0x37, 0x38, 0x39, 0x3A}},
    };
    std::mt19937 random(2026);
    const char* register_keys[15] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "/-/", "EE", "CX", "ENTER"};
    for (const Group& group : groups) {
        // A function core's group runs one step of it, so that its bound holds for the result.
        const FunctionCore core = code_row(static_cast<std::uint8_t>(group.codes[0])).core;
        int agree = 0;
        for (int run = 0; run < runs; ++run) {
            const std::string angle = kAngles[random() % 3];
            std::ostringstream script;
            script << "angle " << angle << "\ncode";
            const int length = core == FunctionCore::none ? 1 + static_cast<int>(random() % 6) : 1;
            int bound = 0;
            for (int i = 0; i < length; ++i) {
                const int code = group.codes[random() % group.codes.size()];
                const auto measured =
                    accuracy_bound(code_row(static_cast<std::uint8_t>(code)).core, angle_named(angle));
                bound = std::max(bound, measured.value_or(0));
                char hex[4];
                std::snprintf(hex, sizeof hex, " %02X", code);
                script << hex;
            }
            script << " 50\n";
            for (int r = 0; r < 15; ++r) {
                std::istringstream keys(keyed(random));
                for (std::string key; keys >> key;) script << "key " << key << "\n";
                script << "key STO\nkey " << register_keys[r] << "\n";
            }
            for (const std::string& part :
                 {keyed(random), std::string("ENTER"), keyed(random), std::string("XY XY RTN RS")}) {
                std::istringstream keys(part);
                for (std::string key; keys >> key;) script << "key " << key << "\n";
            }
            script << "display\nstate\n";
            const auto expected = reference_output(driver, script.str());
            const auto got = model_output(script.str());
            if (within(expected, got, bound)) {
                ++agree;
                continue;
            }
            ++differing;
            std::cout << group.name << " (within " << bound << " units):\n"
                      << script.str() << differing_lines(expected, got) << "\n";
        }
        std::cout << group.name << ": " << agree << " of " << runs << " random programs agree\n";
    }
    return differing;
}

// Whole programs: every code but those of the function cores and the logical
// operations (arithmetic on their digits above 9 is not modelled), numbers
// typed in steps, indirect forms through every register, loops, subroutines,
// jumps, tests, stops and errors mid-program (tools/reference/random_programs).
int compare_whole_programs(const std::string& driver, int runs) {
    std::mt19937 random(2027);
    int agree = 0, compared = 0;
    while (compared < runs) {
        const RandomProgram program = random_program(random, ProgramMix::without_logic);
        const std::string script = run_script(program);
        const std::string report = run_calculator_script(script + "steps\n");
        // Programs that run on, or that reach a function core through an address step, are for the tool.
        const auto steps = report.rfind("steps ");
        if (report.find("timeout") != std::string::npos || report.find(" cores 0", steps) == std::string::npos ||
            std::atol(report.c_str() + steps + 6) > 3000)
            continue;
        ++compared;
        const auto got = model_output(script);
        const auto expected =
            reference_output(driver, run_script(program, 50 + 10 * std::atol(report.c_str() + steps + 6)));
        if (expected == got) {
            ++agree;
            continue;
        }
        std::cout << describe(program) << differing_lines(expected, got) << "\n";
    }
    std::cout << "whole programs: " << agree << " of " << compared << " agree\n";
    return compared - agree;
}

}  // namespace

int main(int argc, char** argv) {
    std::string driver;
    int runs = 20;
    if (const char* from_environment = std::getenv("BRINDLEMARK_REFERENCE_DRIVER")) driver = from_environment;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--driver") == 0 && i + 1 < argc) {
            driver = argv[++i];
        } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc && std::atoi(argv[i + 1]) > 0) {
            runs = std::atoi(argv[++i]);
        } else {
            std::cerr << "usage: brindlemark_reference_check --driver PATH [--runs N]\n";
            return 2;
        }
    }
    if (driver.empty()) {
        std::cerr << "brindlemark_reference_check: give the reference driver with --driver or "
                     "BRINDLEMARK_REFERENCE_DRIVER\n";
        return 2;
    }
    const int differing = compare_groups(driver, runs) + compare_whole_programs(driver, runs);
    std::cout << (differing == 0 ? "all agree" : std::to_string(differing) + " differ") << "\n";
    return differing == 0 ? 0 : 1;
}
