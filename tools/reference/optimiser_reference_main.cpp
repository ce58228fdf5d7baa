// Every optimised program of the collection (examples/, tests/data/optimiser/
// and the structured programs of the compiler's tests) gives the same results
// as the original on the microcode-level simulator's driver
// (tools/reference/build_driver.sh), for the source's checks and for made-up
// inputs. Prints each difference and a summary; exits with 1 when one differs.
//   brindlemark_optimiser_reference --driver PATH
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>

#include "calculator/display.h"
#include "compiler/compile_driver.h"
#include "optimiser/optimise_compiled.h"
#include "optimiser/scratch.h"
#include "support/calculator_script.h"
#include "support/run_process.h"
#include "support/temporary_folder.h"

namespace {

// The driver's keys for the registers 0 to e after STO or RCL.
const char* const kRegisterKeys[15] = {"0", "1", "2", "3",   "4",  "5",  "6",    "7",
                                       "8", "9", ".", "/-/", "EE", "CX", "ENTER"};

// The driver's key for a code typed by hand, or nothing.
std::optional<std::string> key_of(std::uint8_t code) {
    if (code <= 9) return std::string(1, static_cast<char>('0' + code));
    switch (code) {
        case 0x0A: return ".";
        case 0x0B: return "/-/";
        case 0x0C: return "EE";
        case 0x0D: return "CX";
        case 0x0E: return "ENTER";
        case 0x10: return "+";
        case 0x11: return "-";
        case 0x12: return "*";
        case 0x13: return "/";
        case 0x14: return "XY";
        default: break;
    }
    if ((code >> 4) == 4 || (code >> 4) == 6)
        if ((code & 15) < 15) return std::string(code >> 4 == 4 ? "STO\nkey " : "RCL\nkey ") + kRegisterKeys[code & 15];
    return std::nullopt;
}

// A number as the keys that type it: "-1.2345678E-5".
std::string number_word(const Decimal& value) {
    const Decimal n = normalized(value);
    if (n.is_zero()) return "0";
    std::string digits = std::to_string(n.mantissa);
    std::string word = n.negative ? "-" : "";
    word += digits.substr(0, 1) + "." + digits.substr(1);
    if (n.exponent != 0) word += "E" + std::to_string(n.exponent);
    return word;
}

// The script of one input, run on codes: the display and the state at every stop.
std::optional<std::string> driver_script(const std::vector<std::uint8_t>& codes, const ProofInput& input,
                                         const std::vector<int>* address_map) {
    std::ostringstream script;
    script << "angle "
           << (input.angle == AngleMode::degrees ? "degrees"
               : input.angle == AngleMode::grads ? "grads"
                                                 : "radians")
           << "\ncode";
    for (const std::uint8_t code : codes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02X", code);
        script << hex;
    }
    script << "\n";
    std::vector<KeyPress> keys;
    for (const auto& [r, value] : input.registers) {
        std::string bad;
        const auto typed = parse_keys({number_word(value), "STO", std::to_string(r)}, bad);
        if (!typed) return std::nullopt;
        keys.insert(keys.end(), typed->begin(), typed->end());
    }
    keys.push_back(KeyPress{KeyPress::Kind::code, 0x0D, 0});  // the number typed last is none of the registers'
    keys.insert(keys.end(), input.keys.begin(), input.keys.end());
    for (const KeyPress& key : keys) {
        switch (key.kind) {
            case KeyPress::Kind::code: {
                const auto name = key_of(key.code);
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
            case KeyPress::Kind::run_stop: script << "run 200000000\ndisplay\nstate\n"; break;
        }
    }
    return script.str();
}

// Trailing blanks dropped, the error word as the model writes it.
std::string normalised(const std::string& output) {
    std::istringstream lines(output);
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (line.starts_with("display") && line.find("ERR0R") != std::string::npos) line = "display ERROR";
        out += line + "\n";
    }
    return out;
}

std::string run_driver(const std::string& driver, const std::string& script) {
    TemporaryFolder folder;
    folder.write("script.txt", script);
    return normalised(
        run_process(driver, {}, folder.path().string(), ErrorOutput::captured, folder.file("script.txt")).out);
}

// The driver's lines with what the source declares scratch left out.
std::string without_scratch(const std::string& output, LocationSet scratch) {
    std::istringstream lines(output);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        const std::string name = line.substr(0, line.find(' '));
        bool skip = false;
        for (const int l : {kY, kZ, kT, kX1}) skip |= (scratch & location_bit(l)) && name == location_name(l);
        for (int r = 0; r < 15; ++r) {
            char register_name[4];
            std::snprintf(register_name, sizeof register_name, "R%X", r);
            skip |= (scratch & register_bit(r)) && name == register_name;
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (!skip) kept += line + "\n";
    }
    return kept;
}

// The inputs of a program that end on the model within a short run: the
// simulator takes as long as the calculator's microcode does.
std::vector<ProofInput> quick_inputs(const std::vector<std::uint8_t>& codes, std::vector<ProofInput> inputs) {
    std::vector<ProofInput> quick;
    for (ProofInput& input : inputs) {
        Calculator calculator;
        calculator.load_program(codes.data(), static_cast<int>(codes.size()));
        calculator.set_angle_mode(input.angle);
        for (const auto& [r, value] : input.registers) calculator.set_register(r, value);
        std::vector<KeyPress> kept;
        bool quick_enough = true;
        for (const KeyPress& key : input.keys) {
            kept.push_back(key);
            if (key.kind == KeyPress::Kind::code) calculator.press_code(key.code);
            if (key.kind == KeyPress::Kind::return_to_start) calculator.press_return();
            if (key.kind == KeyPress::Kind::go_to) calculator.press_goto(key.address);
            if (key.kind != KeyPress::Kind::run_stop) continue;
            const StopReason reason = calculator.run(5000);
            if (reason == StopReason::budget || reason == StopReason::unsupported) quick_enough = false;
            // Past the program's end, or on from an error display, the two programs are no longer compared.
            if (!quick_enough || reason == StopReason::error ||
                Calculator::cell_of(calculator.program_counter()) >= static_cast<int>(codes.size()))
                break;
        }
        if (!quick_enough) continue;
        input.keys = kept;
        quick.push_back(std::move(input));
    }
    return quick;
}

struct Collection {
    std::vector<std::pair<std::string, std::string>> programs;  // name, source
};

Collection collection() {
    Collection c;
    const std::filesystem::path root = BRINDLEMARK_SOURCE_DIR;
    for (const char* folder : {"examples", "tests/data/optimiser"})
        for (const auto& entry : std::filesystem::directory_iterator(root / folder))
            if (entry.path().extension() == ".txt")
                c.programs.emplace_back(entry.path().filename().string(), read_file(entry.path().string()));
    // The structured programs of the compiler's tests.
    const char* const snippets[] = {
        "REPEAT 1 - UNTIL(X=0)",
        "FOR 1 RCL 2 WHILE(X<>0) SUM 3 NEXT",
        "DO RCL 0 WHILE(X>=0) 1 - STO 0 LOOP",
        "IF(X=0)THEN 1 ELSE 2 ENDIF",
        "IF(X<0)THEN 1 ELSE 2 ELSE 3 ENDIF",
        "IF(X<>0)THEN IF(X>=0)THEN 1 ENDIF ENDIF",
        "IF(X=0)THEN ELSE ENDIF DO WHILE(X<0) LOOP",
    };
    for (const char* snippet : snippets) c.programs.emplace_back(snippet, std::string(snippet) + " STOP\n");
    std::sort(c.programs.begin(), c.programs.end());
    return c;
}

// The optimised programs compared with the originals; the number of differences
// and of programs that -O could not take as they are.
int compare_optimised_programs(const std::string& driver) {
    int programs = 0, runs = 0, differences = 0, before = 0, after = 0, model_differs = 0, refused = 0;
    for (const auto& [name, source] : collection().programs) {
        const CompileResult compiled = compile_source_text(source, CompileOptions{1, false});
        if (!compiled.ok()) {
            std::cout << name << ": does not compile: " << compiled.diagnostic->message() << "\n";
            ++refused;
            continue;
        }
        const OptimisedProgram optimised = optimise_compiled(compiled, source);
        if (!optimised.warnings.empty()) {
            std::cout << name << ": " << optimised.warnings.front() << "\n";
            ++refused;
        }
        before += optimised.steps_before;
        after += optimised.steps_after;
        if (optimised.steps_after == optimised.steps_before && optimised.rewrites.empty()) continue;
        std::vector<std::uint8_t> original, shorter;
        for (const Step& step : compiled.steps) original.push_back(step.code);
        for (const Step& step : optimised.compiled.steps) shorter.push_back(step.code);
        const LocationSet scratch = read_scratch_declaration(source).locations;
        ++programs;
        for (const ProofInput& input : quick_inputs(original, optimised.proof_inputs)) {
            const auto a = driver_script(original, input, nullptr);
            const auto b = driver_script(shorter, input, &optimised.address_map);
            if (!a || !b) continue;
            // -O proves its rewrites on the model: where the model runs the original otherwise
            // than the simulator, the input says nothing about them.
            const std::string simulated = run_driver(driver, *a);
            if (simulated != normalised(run_calculator_script(*a))) {
                ++model_differs;
                continue;
            }
            ++runs;
            const std::string expected = without_scratch(simulated, scratch);
            const std::string got = without_scratch(run_driver(driver, *b), scratch);
            if (expected == got) continue;
            ++differences;
            std::cout << name << "\n" << *a << "\noriginal:\n" << expected << "optimised:\n" << got;
        }
    }
    std::cout << programs << " optimised programs compared on the simulator, " << runs << " runs, " << differences
              << " differences (" << model_differs << " inputs left out where the model runs the original otherwise); "
              << before << " steps before -O, " << after << " after\n";
    return differences + refused;
}

}  // namespace

int main(int argc, char** argv) {
    std::string driver;
    if (const char* from_environment = std::getenv("BRINDLEMARK_REFERENCE_DRIVER")) driver = from_environment;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--driver") == 0 && i + 1 < argc) {
            driver = argv[++i];
        } else {
            std::cerr << "usage: brindlemark_optimiser_reference --driver PATH\n";
            return 2;
        }
    }
    if (driver.empty()) {
        std::cerr << "brindlemark_optimiser_reference: give the reference driver with --driver or "
                     "BRINDLEMARK_REFERENCE_DRIVER\n";
        return 2;
    }
    return compare_optimised_programs(driver) == 0 ? 0 : 1;
}
