// Runs random whole programs on the model and on the microcode-level
// simulator's driver (tools/reference/build_driver.sh) and compares the
// display, the stack and the fifteen registers at every stop. For each
// program that differs it prints where the two part: the first step after
// which their states differ.
//   brindlemark_differential --driver PATH [--programs N] [--seed S] [--jobs J]
//                            [--mix exact|without-logic|functions|both] [--only INDEX] [--quiet] [--scripts]
//                            [--target mk61|mk54] [--first INDEX]
// --first leaves out the programs before INDEX: a long run goes on where one stopped.
// With --target mk54 the driver is the simulator built as the MK-54 (build_driver.sh --mk54).
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "random_programs.h"
#include "support/calculator_script.h"
#include "support/run_process.h"
#include "support/temporary_folder.h"

namespace {

struct Options {
    std::string driver;
    int programs = 1000;
    unsigned seed = 2026;
    unsigned jobs = std::thread::hardware_concurrency();
    bool exact = true, functions = true;
    bool without_logic = false;  // the exact programs leave out the logical operations
    int only = -1;
    int first = 0;
    bool quiet = false;
    bool scripts = false;  // print each differing program's script
    CalculatorModel model = CalculatorModel::mk61;
};

std::vector<std::string> simulator(const Options& options, const std::string& script) {
    TemporaryFolder folder;
    folder.write("script.txt", script);
    const auto result =
        run_process(options.driver, {}, folder.path().string(), ErrorOutput::captured, folder.file("script.txt"));
    return comparable_lines(result.out);
}

// The model's output without its own report lines, which go to reports.
std::vector<std::string> model(const std::string& script, std::vector<std::string>* reports = nullptr) {
    std::vector<std::string> kept;
    for (std::string& line : comparable_lines(run_calculator_script(script))) {
        if (line.starts_with("steps ") || line.starts_with("where ")) {
            if (reports) reports->push_back(line);
        } else {
            kept.push_back(line);
        }
    }
    return kept;
}

constexpr long kLongestRun = 3000;  // steps

// A program the model runs to its last stop within the budget, with what the
// model printed for it and how many steps it ran.
struct Case {
    RandomProgram program;
    std::vector<std::string> expected_by_model;
    long steps = 0;
    std::string unfollowed;  // where the model says it cannot follow the calculator on
};

Case make_case(unsigned seed, int index, ProgramMix mix, CalculatorModel target) {
    std::mt19937 random(seed * 7919u + static_cast<unsigned>(index) * 2u + (mix == ProgramMix::exact ? 0u : 1u));
    for (;;) {
        Case c{random_program(random, mix), {}, 0, {}};
        c.program.model = target;
        std::vector<std::string> reports;
        c.expected_by_model = model(run_script(c.program) + "steps\n", &reports);
        bool finished = true;
        for (const std::string& line : c.expected_by_model) {
            finished &= line != "timeout";
            if (line.starts_with("unsupported ") && c.unfollowed.empty()) c.unfollowed = line.substr(12);
        }
        const std::string& steps = reports.back();  // "steps N cores M"
        c.steps = std::atol(steps.c_str() + 6);
        c.program.function_core = std::atol(steps.c_str() + steps.find("cores") + 6) > 0;
        if (finished && c.steps <= kLongestRun) return c;
    }
}

// Display, X Y Z T X1, and the registers.
std::size_t lines_per_state(CalculatorModel model) {
    return 6 + static_cast<std::size_t>(model_facts(model).registers);
}

// The first stop after which the two differ.
std::size_t first_differing_stop(const std::vector<std::string>& a, const std::vector<std::string>& b,
                                 std::size_t lines) {
    std::size_t stop = 0;
    for (; (stop + 1) * lines <= a.size() && (stop + 1) * lines <= b.size(); ++stop)
        for (std::size_t i = stop * lines; i < (stop + 1) * lines; ++i)
            if (a[i] != b[i]) return stop;
    return stop;
}

// A run that differs is cut short at different lengths: the driver runs the
// program for a number of its display cycles and R/S stops it, and the state
// it stopped in is looked up among the model's states after each step of
// that run. Where none matches any more is where the two part.
struct TracedStep {
    std::string at;                  // cell and code
    std::vector<std::string> state;  // X Y Z T X1 R0..RE
};

std::string parting_in_run(const Options& options, const Case& c, int run) {
    const std::string setup = step_script(c.program, 0);
    std::string before;
    for (int i = 0; i < run; ++i) before += "run\n";
    std::vector<TracedStep> steps(1);
    for (const std::string& line : comparable_lines(run_calculator_script(setup + before + "state\ntrace\nrun\n"))) {
        if (!line.starts_with("trace ")) {
            if (!line.starts_with("timeout") && steps.size() == 1) steps[0].state.push_back(line);
            continue;
        }
        const std::string rest = line.substr(6);
        if (rest.size() == 5 && rest[2] == ' ')
            steps.push_back(TracedStep{rest, {}});
        else
            steps.back().state.push_back(rest);
    }
    const auto probe = [&](long cycles, std::vector<std::string>& state) {
        state.clear();
        bool running = false;
        for (const std::string& line :
             simulator(options, setup + before + "run " + std::to_string(cycles) + "\nkey RS\nstate\n")) {
            if (line == "timeout")
                running = true;
            else
                state.push_back(line);
        }
        if (!running) return -2;  // the run ended before
        for (std::size_t k = 0; k < steps.size(); ++k)
            if (steps[k].state == state) return static_cast<int>(k);
        return -1;
    };
    long low = 0, high = 50 + 10 * c.steps;  // the state at low is found, at high not
    std::vector<std::string> state, parted;
    int found = 0;
    bool ended = false;  // at the shortest length found the simulator had stopped by itself
    while (high - low > 1) {
        const long middle = (low + high) / 2;
        const int k = probe(middle, state);
        if (k >= 0) {
            low = middle;
            found = k;
        } else {
            high = middle;
            ended = k == -2;
            if (!ended) parted = state;
        }
    }
    std::ostringstream text;
    text << "  in run " << run + 1 << " the two agree until step " << found;
    if (static_cast<std::size_t>(found) < steps.size())
        text << (found > 0 ? " (cell and code " + steps[static_cast<std::size_t>(found)].at + ")" : "");
    if (ended) return text.str() + "; then the simulator stops where the model goes on";
    if (parted.empty()) return text.str() + "; the simulator runs on where the model stops";
    const std::size_t next = static_cast<std::size_t>(found) + 1;
    if (next >= steps.size()) return text.str() + "; the model stops there";
    text << "; after step " << next << " (cell and code " << steps[next].at << ") and so on:";
    for (std::size_t i = 0; i < parted.size() && i < steps[next].state.size(); ++i)
        if (parted[i] != steps[next].state[i])
            text << "\n    simulator " << parted[i] << "\n    model     " << steps[next].state[i];
    return text.str();
}

struct Tally {
    std::atomic<int> compared{0}, agreeing{0};
    std::atomic<int> unfollowed{0};  // left out: the model says where the calculator goes where it cannot follow
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const char* driver = std::getenv("BRINDLEMARK_REFERENCE_DRIVER")) options.driver = driver;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : "";
        if (word == "--driver")
            options.driver = value, ++i;
        else if (word == "--programs")
            options.programs = std::atoi(value), ++i;
        else if (word == "--seed")
            options.seed = static_cast<unsigned>(std::atol(value)), ++i;
        else if (word == "--jobs")
            options.jobs = static_cast<unsigned>(std::atoi(value)), ++i;
        else if (word == "--only")
            options.only = std::atoi(value), ++i;
        else if (word == "--first")
            options.first = std::atoi(value), ++i;
        else if (word == "--quiet")
            options.quiet = true;
        else if (word == "--scripts")
            options.scripts = true;
        else if (word == "--target" && model_named(value))
            options.model = *model_named(value), ++i;
        else if (word == "--mix") {
            options.exact = std::strcmp(value, "functions") != 0;
            options.functions = std::strcmp(value, "exact") != 0 && std::strcmp(value, "without-logic") != 0;
            options.without_logic = std::strcmp(value, "without-logic") == 0;
            ++i;
        } else {
            std::cerr << "usage: brindlemark_differential --driver PATH [--programs N] [--seed S] [--jobs J]\n"
                         "       [--mix exact|without-logic|functions|both] [--only INDEX] [--quiet] [--scripts]\n"
                         "       [--target mk61|mk54] [--first INDEX]\n";
            return 2;
        }
    }
    if (options.driver.empty()) {
        std::cerr
            << "brindlemark_differential: give the reference driver with --driver or BRINDLEMARK_REFERENCE_DRIVER\n";
        return 2;
    }
    if (options.jobs == 0) options.jobs = 1;
    Tally exact, functions;
    std::mutex output;
    std::atomic<int> next{options.first};
    const auto work = [&] {
        for (int index; (index = next++) < options.programs;) {
            if (options.only >= 0 && index != options.only) continue;
            for (const ProgramMix mix : {ProgramMix::exact, ProgramMix::with_functions}) {
                if ((mix == ProgramMix::exact && !options.exact) ||
                    (mix == ProgramMix::with_functions && !options.functions))
                    continue;
                const Case c = make_case(
                    options.seed, index,
                    mix == ProgramMix::exact && options.without_logic ? ProgramMix::without_logic : mix, options.model);
                Tally& tally = c.program.function_core ? functions : exact;
                if (!c.unfollowed.empty()) {
                    ++tally.unfollowed;
                    if (options.quiet) continue;
                    std::lock_guard<std::mutex> lock(output);
                    std::cout << "program " << index << " left out, the model stops: " << c.unfollowed << "\n";
                    continue;
                }
                ++tally.compared;
                // A program that runs on where the model stopped is cut short: the driver's limit counts
                // its display cycles, each about two steps' time.
                const auto by_simulator = simulator(options, run_script(c.program, 50 + 10 * c.steps));
                if (by_simulator == c.expected_by_model) {
                    ++tally.agreeing;
                    continue;
                }
                if (options.quiet) continue;
                const std::size_t lines = lines_per_state(options.model);
                const std::size_t stop = first_differing_stop(by_simulator, c.expected_by_model, lines);
                const std::string where = parting_in_run(options, c, static_cast<int>(stop));
                std::lock_guard<std::mutex> lock(output);
                std::cout << "program " << index << (c.program.function_core ? " (through a function core)" : "")
                          << ": " << describe(c.program) << "\n"
                          << where << "\n";
                if (options.scripts) std::cout << run_script(c.program);
                int shown = 0;
                for (std::size_t i = stop * lines; i < (stop + 1) * lines && shown < 4; ++i) {
                    const std::string a = i < by_simulator.size() ? by_simulator[i] : "(nothing)";
                    const std::string b = i < c.expected_by_model.size() ? c.expected_by_model[i] : "(nothing)";
                    if (a == b) continue;
                    std::cout << (shown++ == 0 ? "  at stop " + std::to_string(stop + 1) + ":\n" : "")
                              << "    simulator " << a << "\n    model     " << b << "\n";
                }
            }
        }
    };
    std::vector<std::thread> workers;
    for (unsigned j = 0; j < options.jobs; ++j) workers.emplace_back(work);
    for (std::thread& worker : workers) worker.join();
    std::cout << "programs without a function core: " << exact.agreeing << " of " << exact.compared << " agree\n"
              << "programs with a function core: " << functions.agreeing << " of " << functions.compared << " agree\n";
    if (const int left_out = exact.unfollowed + functions.unfollowed; left_out > 0)
        std::cout << "programs left out where the model says it cannot follow the calculator: " << left_out << "\n";
    return exact.agreeing == exact.compared ? 0 : 1;
}
