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
//                                      [--driver PATH [--sample M] [--sample-inputs K] [--sample-of REWRITE]]
//                                      [--quiet]
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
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
#include "tools/reference/proof_scripts.h"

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
    std::string sample_of;  // sample only programs a rewrite whose name holds this applied to
    bool quiet = false;
};

// A run on the simulator may take this many of its machine steps; the inputs
// it is given stop within kQuickSteps on the model.
constexpr std::uint64_t kSimulatorRunSteps = 20000000;
constexpr std::uint64_t kQuickSteps = 3000;

// One rewritten program, as both runs need it.
struct Rewritten {
    int index = 0;
    std::string source;
    std::vector<std::uint8_t> original;
    ProvedProgram optimised;
    LocationSet scratch = 0;
    std::vector<ProofInput> inputs;
    int steps_before = 0, steps_after = 0;
    std::vector<std::string> rewrites;  // the names of those applied
    std::map<std::string, int> saved;   // the steps each saved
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
    const Optimised optimised = optimise_program(program, {out.scratch, registers_free_of_checks(out.source)});
    out.scratch |= optimised.claimed;
    if (optimised.rewrites.empty()) return std::nullopt;
    out.original = program_codes(lay_out(program));
    out.optimised = ProvedProgram{program_codes(lay_out(optimised.program)), address_map(program, optimised.program)};
    out.inputs = generated_inputs(entry_addresses(program), options.inputs);
    out.steps_before = program.length();
    out.steps_after = optimised.program.length();
    for (const AppliedRewrite& applied : optimised.rewrites) {
        out.rewrites.push_back(applied.name);
        out.saved[applied.name] += applied.steps_saved;
    }
    return out;
}

// ---- The simulator -------------------------------------------------------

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
        else if (!std::strcmp(a, "--sample-of"))
            options.sample_of = v;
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
                     "[--jobs J] [--driver PATH [--sample M] [--sample-inputs K] [--sample-of REWRITE]] [--quiet]\n";
        return 2;
    }
    Totals totals;
    std::mutex out;
    std::mutex rewritten_lock;
    std::vector<int> rewritten_indexes;
    std::map<std::string, std::pair<int, long>> programs_by_rewrite;  // programs, steps saved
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
                const bool sampled = options.sample_of.empty() ||
                                     std::any_of(r->rewrites.begin(), r->rewrites.end(), [&](const auto& n) {
                                         return n.find(options.sample_of) != std::string::npos;
                                     });
                if (sampled) rewritten_indexes.push_back(i);
                std::set<std::string> names(r->rewrites.begin(), r->rewrites.end());
                for (const std::string& name : names) {
                    ++programs_by_rewrite[name].first;
                    programs_by_rewrite[name].second += r->saved.at(name);
                }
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
            const auto script = input >= 1
                                    ? proof_input_script(r->original, r->inputs[static_cast<std::size_t>(input - 1)],
                                                         nullptr, kSimulatorRunSteps)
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
    for (const auto& [name, tally] : programs_by_rewrite)
        std::cout << "  " << tally.first << " programs, " << tally.second << " steps saved: " << name << "\n";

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
                    const auto cut = quick_proof_input(r->original, input, kQuickSteps);
                    if (!cut) continue;
                    const auto a = proof_input_script(r->original, *cut, nullptr, kSimulatorRunSteps);
                    const auto b =
                        proof_input_script(r->optimised.codes, *cut, &r->optimised.address_map, kSimulatorRunSteps);
                    if (!a || !b) continue;
                    ++taken;
                    const std::string simulated = comparable_driver_output(run_driver_script(options.driver, *a));
                    // Where the model runs the original otherwise than the simulator, the input says
                    // nothing about the rewrites, which are proved on the model.
                    if (simulated != comparable_driver_output(run_calculator_script(*a))) {
                        ++totals.model_differs;
                        continue;
                    }
                    ++totals.simulated_runs;
                    if (comparable_driver_output(simulated, r->scratch) ==
                        comparable_driver_output(run_driver_script(options.driver, *b), r->scratch))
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
