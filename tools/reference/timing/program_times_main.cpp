// Runs whole programs on the model and on the microcode-level simulator's
// driver (tools/reference/build_driver.sh) and compares the calculator's
// time of the runs: the macro cycles from each R/S to the stop, summed.
//   brindlemark_program_times --driver PATH --collection DIR [--jobs J] PLAN
// Each PLAN line is "FILE | ANGLE | KEYS": a published listing (.pmk, .mkl,
// a hex dump; a path inside the collection's folder), the angle mode, and the
// keys pressed after loading it, as brindlemark run takes them (numbers,
// ENTER, CX, EE, /-/, X<>Y, STO r, RCL r, GOTO NN, RTN, R/S). Lines starting
// with # are comments. Prints a table: program, simulator and model time,
// their difference; a program the simulator does not finish is marked.
//   brindlemark_program_times --driver PATH --random N [--seed S] [--jobs J] [--limit STEPS]
// times N random programs with functions (those of brindlemark_differential)
// instead (--only INDEX: one of them, with the script, both outputs and the model's steps), each run up to STEPS machine steps (2000, half an hour on a
// calculator; those that run longer are left out), and prints the spread of
// their differences apart for the programs whose display and state agree at
// every stop and for those where they part, with the programs more than 1 %
// off (5 % where the stops differ).
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "calculator/step_time.h"
#include "exchange/listing_reader.h"
#include "platform/file.h"
#include "random_programs.h"
#include "support/calculator_script.h"
#include "support/run_process.h"
#include "support/temporary_folder.h"

namespace {

// Machine steps a run may take on the simulator (some 14 hours on a calculator), and steps on the model.
constexpr long kRunLimit = 60000;

struct Program {
    std::string name, file, angle;
    std::vector<std::string> keys;
};

struct Times {
    std::uint64_t simulator = 0, model = 0;
    bool finished = true;
    bool same_stops = true;  // the display and the state agree at every stop
    std::string problem;
};

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string> words_of(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

bool is_number(const std::string& word) {
    if (word.empty()) return false;
    char* end = nullptr;
    std::strtod(word.c_str(), &end);
    return *end == '\0' && word.find_first_of("0123456789") != std::string::npos;
}

// The keys that type a number: digits and point, /-/ after the mantissa, EE, the exponent and its sign.
std::vector<std::string> number_keys(std::string word) {
    const bool negative = word[0] == '-';
    if (word[0] == '-' || word[0] == '+') word.erase(0, 1);
    const auto e = word.find_first_of("eE");
    const std::string mantissa = word.substr(0, e), exponent = e == std::string::npos ? "" : word.substr(e + 1);
    std::vector<std::string> keys;
    if (mantissa.starts_with(".")) keys.push_back("0");
    for (const char c : mantissa) keys.emplace_back(1, c);
    if (negative) keys.push_back("/-/");
    if (!exponent.empty()) {
        keys.push_back("EE");
        for (const char c : exponent)
            if (c >= '0' && c <= '9') keys.emplace_back(1, c);
        if (exponent[0] == '-') keys.push_back("/-/");
    }
    return keys;
}

// The driver's script for a program and its keys: every R/S synced first, so
// that the memory ring is where it is in every observation.
std::string script_of(const std::vector<std::uint8_t>& codes, const Program& program) {
    static const std::map<std::string, std::string> kKeys{
        {"ENTER", "ENTER"}, {"CX", "CX"}, {"EE", "EE"}, {"/-/", "/-/"}, {"X<>Y", "XY"}, {".", "."},
        {"+", "+"},         {"-", "-"},   {"*", "*"},   {"/", "/"},     {"RTN", "RTN"}};
    static const std::map<std::string, std::string> kRegisterKeys{
        {"a", "."}, {"b", "/-/"}, {"c", "EE"}, {"d", "CX"}, {"e", "ENTER"}};
    std::ostringstream script;
    script << "angle " << program.angle << "\ncode";
    for (const std::uint8_t code : codes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02X", code);
        script << hex;
    }
    script << "\n";
    const auto& keys = program.keys;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string& word = keys[i];
        if (word == "R/S") {
            script << "sync\nrun " << kRunLimit << "\ncycles\n";
        } else if ((word == "STO" || word == "RCL") && i + 1 < keys.size()) {
            const auto found = kRegisterKeys.find(keys[i + 1]);
            script << "key " << word << "\nkey " << (found == kRegisterKeys.end() ? keys[i + 1] : found->second)
                   << "\n";
            ++i;
        } else if (word == "GOTO" && i + 1 < keys.size()) {
            const std::string address = keys[++i];
            script << "key GOTO\nkey " << address[0] << "\nkey " << address[1] << "\n";
        } else if (const auto found = kKeys.find(word); found != kKeys.end()) {
            script << "key " << found->second << "\n";
        } else if (is_number(word)) {
            for (const std::string& key : number_keys(word)) script << "key " << key << "\n";
        } else {
            throw std::runtime_error("unknown key " + word);
        }
    }
    return script.str();
}

// The macro cycles of the "cycles" lines summed; false when a run timed out.
bool summed_cycles(const std::string& output, std::uint64_t& sum) {
    std::istringstream lines(output);
    sum = 0;
    bool finished = true;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("timeout")) finished = false;
        if (!line.starts_with("cycles")) continue;
        const auto words = words_of(line);
        if (words.size() == 3) sum += std::stoull(words[2]);
    }
    return finished;
}

Times measure(const std::string& driver, const Program& program) {
    Times times;
    std::string text;
    if (!read_whole_file(program.file, text)) {
        times.problem = "cannot read " + program.file;
        return times;
    }
    const ListingReading reading = read_listing(text);
    if (reading.error) {
        times.problem = program.file + ":" + std::to_string(reading.error->line) + ": " + reading.error->message;
        return times;
    }
    std::string script;
    try {
        script = script_of(reading.codes, program);
    } catch (const std::exception& failure) {
        times.problem = failure.what();
        return times;
    }
    times.finished = summed_cycles(run_calculator_script(script), times.model);
    TemporaryFolder folder;
    folder.write("script.txt", script);
    const auto result =
        run_process(driver, {}, folder.path().string(), ErrorOutput::captured, folder.file("script.txt"));
    times.finished = summed_cycles(result.out, times.simulator) && times.finished;
    return times;
}

// What a run printed at its stops, its cycle counts left out.
std::vector<std::string> stops_of(const std::string& output) {
    std::vector<std::string> kept;
    for (std::string& line : comparable_lines(output))
        if (!line.starts_with("cycles")) kept.push_back(std::move(line));
    return kept;
}

// A random program's runs, each R/S synced; a run that errs mid-program
// stops there on both. The display and the state at each stop tell whether
// the two computed the same: where they part, so may the time.
Times measure_random(const std::string& driver, const RandomProgram& program, long limit, bool show = false) {
    std::istringstream lines(run_script(program, limit));
    std::ostringstream script;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("run "))
            script << "sync\n" << line << "\ncycles\n";
        else
            script << line << "\n";
    }
    Times times;
    const std::string by_model = run_calculator_script(script.str());
    times.finished = summed_cycles(by_model, times.model);
    TemporaryFolder folder;
    folder.write("script.txt", script.str());
    const auto result =
        run_process(driver, {}, folder.path().string(), ErrorOutput::captured, folder.file("script.txt"));
    times.finished = summed_cycles(result.out, times.simulator) && times.finished;
    times.same_stops = stops_of(by_model) == stops_of(result.out);
    if (show)  // the model's run again with every step it takes
        std::cout << script.str() << "simulator:\n"
                  << result.out << "model:\n"
                  << run_calculator_script("trace\n" + script.str());
    return times;
}

// The random program of an index, as compare_random draws it.
RandomProgram random_program_at(unsigned seed, std::size_t index) {
    std::mt19937 random(seed * 7919u + static_cast<unsigned>(index) * 2u + 1u);
    return random_program(random, ProgramMix::with_functions);
}

int compare_random(const std::string& driver, int count, unsigned seed, unsigned jobs, long limit) {
    std::vector<Times> times(static_cast<std::size_t>(count));
    std::vector<bool> with_core(times.size());
    std::vector<std::string> described(times.size());
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (unsigned j = 0; j < std::max(1u, jobs); ++j)
        workers.emplace_back([&] {
            for (std::size_t i; (i = next++) < times.size();) {
                const RandomProgram program = random_program_at(seed, i);
                with_core[i] = program.function_core;
                described[i] = describe(program);
                times[i] = measure_random(driver, program, limit);
            }
        });
    for (std::thread& worker : workers) worker.join();
    // The share of programs within each bound, of those through a function core, apart for those
    // whose stops agree (the time alone is in question) and those where the digits part.
    const double bounds[] = {0.1, 0.5, 1, 2, 5};
    struct Spread {
        int timed = 0, within[std::size(bounds)] = {};
        std::uint64_t simulator = 0, model = 0;
        double worst = 0;
    } spreads[2];
    for (std::size_t i = 0; i < times.size(); ++i) {
        const Times& t = times[i];
        if (!with_core[i] || !t.finished || t.simulator == 0) continue;
        const double difference = 100.0 * (static_cast<double>(t.model) - static_cast<double>(t.simulator)) /
                                  static_cast<double>(t.simulator);
        Spread& spread = spreads[t.same_stops ? 0 : 1];
        ++spread.timed;
        spread.simulator += t.simulator;
        spread.model += t.model;
        spread.worst = std::max(spread.worst, std::fabs(difference));
        for (std::size_t b = 0; b < std::size(bounds); ++b) spread.within[b] += std::fabs(difference) <= bounds[b];
        if (std::fabs(difference) > (t.same_stops ? 1 : 5))
            std::printf("program %zu%s: %+.1f %% (%llu, %llu): %s\n", i, t.same_stops ? "" : " (stops differ)",
                        difference, static_cast<unsigned long long>(t.simulator),
                        static_cast<unsigned long long>(t.model), described[i].c_str());
    }
    for (const bool same : {true, false}) {
        const Spread& spread = spreads[same ? 0 : 1];
        std::printf("%d random programs through a function core that stop %s (seed %u, %d drawn)\n", spread.timed,
                    same ? "with the same stops" : "where the stops differ", seed, count);
        for (std::size_t b = 0; b < std::size(bounds); ++b)
            std::printf("within %.1f %%: %d (%.1f %%)\n", bounds[b], spread.within[b],
                        spread.timed ? 100.0 * spread.within[b] / spread.timed : 0.0);
        if (spread.simulator > 0)
            std::printf("all: %+.2f %%, the largest difference %.2f %%\n",
                        100.0 * (static_cast<double>(spread.model) - static_cast<double>(spread.simulator)) /
                            static_cast<double>(spread.simulator),
                        spread.worst);
    }
    return 0;
}

std::vector<Program> read_plan(const std::string& path, const std::filesystem::path& folder) {
    std::string text;
    if (!read_whole_file(path, text)) throw std::runtime_error("cannot read " + path);
    std::vector<Program> programs;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (trimmed(line).empty() || trimmed(line)[0] == '#') continue;
        std::vector<std::string> fields;
        std::istringstream in(line);
        for (std::string field; std::getline(in, field, '|');) fields.push_back(trimmed(field));
        if (fields.size() != 3) throw std::runtime_error("a plan line needs FILE | ANGLE | KEYS: " + line);
        Program program;
        program.name = std::filesystem::path(fields[0]).stem().string();
        program.file = (folder / fields[0]).string();
        program.angle = fields[1];
        program.keys = words_of(fields[2]);
        programs.push_back(program);
    }
    return programs;
}

}  // namespace

int main(int argc, char** argv) {
    std::string driver, plan, collection;
    unsigned jobs = std::thread::hardware_concurrency();
    int random_count = 0, only = -1;
    unsigned seed = 2026;
    long limit = 2000;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--random" && i + 1 < argc)
            random_count = std::stoi(argv[++i]);
        else if (argument == "--only" && i + 1 < argc)
            only = std::stoi(argv[++i]);
        else if (argument == "--limit" && i + 1 < argc)
            limit = std::stol(argv[++i]);
        else if (argument == "--seed" && i + 1 < argc)
            seed = static_cast<unsigned>(std::stoul(argv[++i]));
        else if (argument == "--driver" && i + 1 < argc)
            driver = argv[++i];
        else if (argument == "--collection" && i + 1 < argc)
            collection = argv[++i];
        else if (argument == "--jobs" && i + 1 < argc)
            jobs = static_cast<unsigned>(std::stoul(argv[++i]));
        else
            plan = argument;
    }
    if (!driver.empty() && only >= 0) {
        const Times times =
            measure_random(driver, random_program_at(seed, static_cast<std::size_t>(only)), limit, true);
        std::cout << "simulator " << times.simulator << ", model " << times.model
                  << (times.same_stops ? ", the same stops\n" : ", the stops differ\n");
        return 0;
    }
    if (!driver.empty() && random_count > 0) return compare_random(driver, random_count, seed, jobs, limit);
    if (driver.empty() || plan.empty() || collection.empty()) {
        std::cerr << "usage: brindlemark_program_times --driver PATH --collection DIR [--jobs J] PLAN\n"
                     "       brindlemark_program_times --driver PATH --random N [--seed S] [--jobs J] [--limit STEPS]\n"
                     "       brindlemark_program_times --driver PATH --only INDEX [--seed S] [--limit STEPS]\n";
        return 2;
    }
    std::vector<Program> programs;
    try {
        programs = read_plan(plan, collection);
    } catch (const std::exception& failure) {
        std::cerr << "brindlemark_program_times: " << failure.what() << "\n";
        return 1;
    }
    std::vector<Times> times(programs.size());
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (unsigned j = 0; j < std::max(1u, jobs); ++j)
        workers.emplace_back([&] {
            for (std::size_t i; (i = next++) < programs.size();) times[i] = measure(driver, programs[i]);
        });
    for (std::thread& worker : workers) worker.join();

    std::cout
        << "| program | simulator | model | difference | macro cycles: simulator, model |\n|---|---|---|---|---|\n";
    std::uint64_t all_simulator = 0, all_model = 0;
    double worst = 0;
    for (std::size_t i = 0; i < programs.size(); ++i) {
        const Times& t = times[i];
        std::cout << "| " << programs[i].name << " | ";
        if (!t.problem.empty()) {
            std::cout << t.problem << " | | | |\n";
            continue;
        }
        if (!t.finished || t.simulator == 0) {
            std::cout << "does not stop | | | |\n";
            continue;
        }
        const double difference = 100.0 * (static_cast<double>(t.model) - static_cast<double>(t.simulator)) /
                                  static_cast<double>(t.simulator);
        worst = std::max(worst, std::fabs(difference));
        all_simulator += t.simulator;
        all_model += t.model;
        char row[200];
        std::snprintf(row, sizeof row, "%s | %s | %+.2f %% | %llu, %llu |\n", calculator_time_text(t.simulator).c_str(),
                      calculator_time_text(t.model).c_str(), difference, static_cast<unsigned long long>(t.simulator),
                      static_cast<unsigned long long>(t.model));
        std::cout << row;
    }
    if (all_simulator > 0)
        std::printf("\nall: %+.2f %%, the largest difference %.2f %%\n",
                    100.0 * (static_cast<double>(all_model) - static_cast<double>(all_simulator)) /
                        static_cast<double>(all_simulator),
                    worst);
    return 0;
}
