// The random differential of -O: structured programs generated at random,
// each rewritten by -O without the proof's fall back, then the original and
// the rewritten program run on the model for the same inputs and compared at
// every stop (the display, the stack, X1 and the registers, less what the
// source declares scratch). A difference is a rewrite that is not sound; the
// tool prints the source and the first difference.
//
// With --driver, a sample of the rewritten programs is run again on the
// microcode-level simulator (tools/reference/build_driver.sh builds its
// driver): both programs on the simulator, for inputs that stop soon.
//
//   brindlemark_optimiser_differential [--programs N] [--inputs K] [--steps S] [--seed S] [--jobs J]
//                                      [--driver PATH [--sample M] [--sample-inputs K]] [--quiet]
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "calculator/machine.h"
#include "compiler/compile_driver.h"
#include "optimiser/optimise_compiled.h"
#include "optimiser/optimiser.h"
#include "optimiser/scratch.h"
#include "support/calculator_script.h"
#include "support/run_process.h"
#include "support/temporary_folder.h"
#include "tools/optimiser/structured_programs.h"

namespace {

struct Options {
    int programs = 20000;
    int inputs = 300;
    std::uint64_t steps = 5000;
    unsigned seed = 35;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    std::string driver;
    int sample = 1000;
    int sample_inputs = 3;
    bool quiet = false;
};

// One rewritten program, as both runs need it.
struct Rewritten {
    int index = 0;
    std::string source;
    std::vector<std::uint8_t> original;
    ProvedProgram optimised;
    LocationSet scratch = 0;
    std::vector<ProofInput> inputs;
    int steps_before = 0, steps_after = 0;
};

std::string source_of(const Options& options, int index) {
    std::mt19937 random(options.seed * 1000003u + static_cast<unsigned>(index));
    return random_structured_program(random);
}

std::optional<Rewritten> rewrite(const Options& options, int index) {
    Rewritten out;
    out.index = index;
    out.source = source_of(options, index);
    const CompileResult compiled = compile_source_text(out.source, CompileOptions{1, false});
    if (!compiled.ok() || compiled.steps.size() > static_cast<std::size_t>(kProgramSteps)) return std::nullopt;
    std::vector<std::string> warnings;
    const Program program = program_to_optimise(compiled, out.source, warnings);
    out.scratch = read_scratch_declaration(out.source).locations;
    const Optimised optimised = optimise_program(program, {out.scratch});
    if (optimised.rewrites.empty()) return std::nullopt;
    out.original = program_codes(lay_out(program));
    out.optimised = ProvedProgram{program_codes(lay_out(optimised.program)), address_map(program, optimised.program)};
    out.inputs = generated_inputs(entry_addresses(program), options.inputs);
    out.steps_before = program.length();
    out.steps_after = optimised.program.length();
    return out;
}

// ---- The simulator -------------------------------------------------------

// The driver's keys for the registers 0 to e after STO.
const char* const kRegisterKeys[15] = {"0", "1", "2", "3",   "4",  "5",  "6",    "7",
                                       "8", "9", ".", "/-/", "EE", "CX", "ENTER"};

std::optional<std::string> key_of(std::uint8_t code) {
    if (code <= 9) return std::string(1, static_cast<char>('0' + code));
    switch (code) {
        case 0x0A: return ".";
        case 0x0B: return "/-/";
        case 0x0C: return "EE";
        case 0x0D: return "CX";
        case 0x0E: return "ENTER";
        default: break;
    }
    if ((code >> 4) == 4 && (code & 15) < 15) return std::string("STO\nkey ") + kRegisterKeys[code & 15];
    return std::nullopt;
}

// A number as the keys that type it: "-1.2345678E-5"; none for what no keys type.
std::optional<std::string> number_word(const Decimal& value) {
    if (value.hexadecimal || (value.negative && value.is_zero())) return std::nullopt;
    const Decimal n = normalized(value);
    if (n.is_zero()) return "0";
    const std::string digits = std::to_string(n.mantissa);
    std::string word = n.negative ? "-" : "";
    word += digits.substr(0, 1) + "." + digits.substr(1);
    if (n.exponent != 0) word += "E" + std::to_string(n.exponent);
    return word;
}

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
        const auto word = number_word(value);
        std::string bad;
        const auto typed = word ? parse_keys({*word, "STO", std::to_string(r)}, bad) : std::nullopt;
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
            case KeyPress::Kind::run_stop: script << "run 20000000\ndisplay\nstate\n"; break;
        }
    }
    return script.str();
}

// Trailing blanks dropped, the error word as the model writes it, scratch left out.
std::string normalised(const std::string& output, LocationSet scratch) {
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

std::string run_driver(const std::string& driver, const std::string& script) {
    TemporaryFolder folder;
    folder.write("script.txt", script);
    return run_process(driver, {}, folder.path().string(), ErrorOutput::captured, folder.file("script.txt")).out;
}

// The input cut after its last stop within a short run on the model, or none
// where it runs on: the simulator takes as long as the calculator does.
std::optional<ProofInput> quick(const std::vector<std::uint8_t>& codes, ProofInput input) {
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
        const StopReason reason = calculator.run(3000);
        if (reason == StopReason::budget || reason == StopReason::unsupported) return std::nullopt;
        // Past the program's end, or on from an error display, the two are no longer compared.
        if (reason == StopReason::error ||
            Calculator::cell_of(calculator.program_counter()) >= static_cast<int>(codes.size()))
            break;
    }
    input.keys = kept;
    return input;
}

struct Totals {
    std::atomic<long> generated{0}, rewritten{0}, runs{0}, stops{0}, runs_cut{0}, differences{0};
    std::atomic<long> steps_before{0}, steps_after{0};
    std::atomic<long> simulated{0}, simulated_runs{0}, simulator_differences{0}, model_differs{0};
};

void report_difference(std::mutex& out, const Rewritten& r, const std::string& what) {
    const std::lock_guard<std::mutex> lock(out);
    std::cout << "program " << r.index << ": " << what << "\n" << r.source << "\n";
}

bool parse_options(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* a = argv[i];
        const char* v = nullptr;
        if (!std::strcmp(a, "--quiet")) {
            options.quiet = true;
            continue;
        }
        if (!(v = value())) return false;
        if (!std::strcmp(a, "--programs"))
            options.programs = std::atoi(v);
        else if (!std::strcmp(a, "--inputs"))
            options.inputs = std::atoi(v);
        else if (!std::strcmp(a, "--steps"))
            options.steps = std::strtoull(v, nullptr, 10);
        else if (!std::strcmp(a, "--seed"))
            options.seed = static_cast<unsigned>(std::strtoul(v, nullptr, 10));
        else if (!std::strcmp(a, "--jobs"))
            options.jobs = std::max(1, std::atoi(v));
        else if (!std::strcmp(a, "--driver"))
            options.driver = v;
        else if (!std::strcmp(a, "--sample"))
            options.sample = std::atoi(v);
        else if (!std::strcmp(a, "--sample-inputs"))
            options.sample_inputs = std::atoi(v);
        else
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse_options(argc, argv, options)) {
        std::cerr << "usage: brindlemark_optimiser_differential [--programs N] [--inputs K] [--steps S] [--seed S] "
                     "[--jobs J] [--driver PATH [--sample M] [--sample-inputs K]] [--quiet]\n";
        return 2;
    }
    Totals totals;
    std::mutex out;
    std::mutex rewritten_lock;
    std::vector<int> rewritten_indexes;
    std::atomic<int> next{0};
    const auto model_work = [&] {
        for (int i; (i = next++) < options.programs;) {
            ++totals.generated;
            const auto r = rewrite(options, i);
            if (!r) continue;
            ++totals.rewritten;
            totals.steps_before += r->steps_before;
            totals.steps_after += r->steps_after;
            {
                const std::lock_guard<std::mutex> lock(rewritten_lock);
                rewritten_indexes.push_back(i);
            }
            const ProofOutcome outcome =
                compare_on_model(r->original, r->optimised, r->scratch, r->inputs, options.steps);
            totals.runs += outcome.runs;
            totals.stops += outcome.stops;
            totals.runs_cut += outcome.runs_cut;
            if (outcome.same) continue;
            ++totals.differences;
            // The input as the driver's script, where keys can type it.
            const int input = std::atoi(outcome.difference.c_str() + std::strlen("input "));
            const auto script =
                input >= 1 ? driver_script(r->original, r->inputs[static_cast<std::size_t>(input - 1)], nullptr)
                           : std::nullopt;
            report_difference(out, *r, "on the model, " + outcome.difference + "\n" + script.value_or(""));
        }
    };
    std::vector<std::thread> threads;
    for (unsigned j = 0; j < options.jobs; ++j) threads.emplace_back(model_work);
    for (std::thread& t : threads) t.join();
    std::cout << totals.generated << " programs generated, " << totals.rewritten << " rewritten by -O ("
              << totals.steps_before << " steps before, " << totals.steps_after << " after); on the model "
              << totals.runs << " runs, " << totals.stops << " stops compared, " << totals.runs_cut << " runs cut at "
              << options.steps << " steps: " << totals.differences << " differences\n";

    if (!options.driver.empty()) {
        std::sort(rewritten_indexes.begin(), rewritten_indexes.end());
        if (static_cast<int>(rewritten_indexes.size()) > options.sample) rewritten_indexes.resize(options.sample);
        std::atomic<std::size_t> next_sample{0};
        const auto simulator_work = [&] {
            for (std::size_t k; (k = next_sample++) < rewritten_indexes.size();) {
                const auto r = rewrite(options, rewritten_indexes[k]);
                if (!r) continue;
                ++totals.simulated;
                int taken = 0;
                for (const ProofInput& input : r->inputs) {
                    if (taken >= options.sample_inputs) break;
                    const auto cut = quick(r->original, input);
                    if (!cut) continue;
                    const auto a = driver_script(r->original, *cut, nullptr);
                    const auto b = driver_script(r->optimised.codes, *cut, &r->optimised.address_map);
                    if (!a || !b) continue;
                    ++taken;
                    const std::string simulated = normalised(run_driver(options.driver, *a), 0);
                    // Where the model runs the original otherwise than the simulator, the input says
                    // nothing about the rewrites, which are proved on the model.
                    if (simulated != normalised(run_calculator_script(*a), 0)) {
                        ++totals.model_differs;
                        continue;
                    }
                    ++totals.simulated_runs;
                    if (normalised(simulated, r->scratch) == normalised(run_driver(options.driver, *b), r->scratch))
                        continue;
                    ++totals.simulator_differences;
                    report_difference(out, *r, "on the simulator\n" + *a);
                }
                if (!options.quiet && k % 100 == 99) {
                    const std::lock_guard<std::mutex> lock(out);
                    std::cerr << k + 1 << " programs on the simulator\n";
                }
            }
        };
        threads.clear();
        for (unsigned j = 0; j < options.jobs; ++j) threads.emplace_back(simulator_work);
        for (std::thread& t : threads) t.join();
        std::cout << totals.simulated << " rewritten programs on the simulator, " << totals.simulated_runs
                  << " runs compared (" << totals.model_differs
                  << " left out where the model runs the original otherwise): " << totals.simulator_differences
                  << " differences\n";
    }
    return totals.differences == 0 && totals.simulator_differences == 0 ? 0 : 1;
}
