// The calculator's time of each code group, against what the simulator showed
// (tests/data/calculator/timing_*.txt, made by tools/reference/timing).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "calculator/key_run.h"
#include "calculator/keys.h"
#include "calculator/listing_times.h"
#include "calculator/machine.h"
#include "calculator/step_time.h"

namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> words_of(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// "NN:HH" puts HH into cell NN and goes on from there, "HH*N" is N cells of HH.
std::vector<std::uint8_t> program_cells(const std::string& text) {
    std::vector<std::uint8_t> cells(kProgramSteps, 0);
    std::size_t at = 0;
    for (std::string item : words_of(text)) {
        if (const auto colon = item.find(':'); colon != std::string::npos) {
            at = std::stoul(item.substr(0, colon));
            item = item.substr(colon + 1);
        }
        const auto star = item.find('*');
        const int count = star == std::string::npos ? 1 : std::stoi(item.substr(star + 1));
        const auto code = static_cast<std::uint8_t>(std::stoul(item.substr(0, star), nullptr, 16));
        for (int i = 0; i < count && at < cells.size(); ++i) cells[at++] = code;
    }
    return cells;
}

struct Observation {
    int line = 0;
    std::string text;
    AngleMode angle = AngleMode::radians;
    std::vector<std::uint8_t> cells;
    std::vector<std::string> keys;
    std::uint64_t macro_cycles = 0;
};

std::vector<Observation> observations(const std::string& name) {
    std::ifstream file(std::string(BRINDLEMARK_SOURCE_DIR) + "/tests/data/calculator/" + name);
    EXPECT_TRUE(file) << name;
    std::vector<Observation> found;
    std::string text;
    for (int line = 1; std::getline(file, text); ++line) {
        if (text.empty() || text[0] == '#') continue;
        std::vector<std::string> fields;
        std::istringstream in(text);
        for (std::string field; std::getline(in, field, '|');) fields.push_back(trimmed(field));
        if (fields.size() != 4) {
            ADD_FAILURE() << name << ":" << line << ": four fields expected";
            continue;
        }
        Observation observation;
        observation.line = line;
        observation.text = text;
        observation.angle = fields[0] == "degrees" ? AngleMode::degrees
                            : fields[0] == "grads" ? AngleMode::grads
                                                   : AngleMode::radians;
        observation.cells = program_cells(fields[1]);
        observation.keys = words_of(fields[2]);
        observation.macro_cycles = std::stoull(words_of(fields[3]).at(0));
        found.push_back(observation);
    }
    return found;
}

std::uint64_t model_macro_cycles(const Observation& observation, CalculatorModel model = CalculatorModel::mk61) {
    Calculator calculator(model);
    calculator.load_program(observation.cells.data(), kProgramSteps);
    calculator.set_angle_mode(observation.angle);
    std::string bad_word;
    const auto keys = parse_keys(observation.keys, bad_word);
    EXPECT_TRUE(keys) << bad_word;
    if (!keys) return 0;
    press_keys(calculator, *keys, 1'000'000);
    return calculator.macro_cycles();
}

// The simulator's indicator shows the stop to within 2 macro cycles of it.
constexpr std::uint64_t kObservedWithin = 3;

void expect_group(const std::string& name, double tolerance, std::uint64_t within = kObservedWithin,
                  CalculatorModel calculator_model = CalculatorModel::mk61) {
    const auto all = observations(name);
    EXPECT_FALSE(all.empty()) << name;
    for (const Observation& observation : all) {
        const std::uint64_t model = model_macro_cycles(observation, calculator_model);
        const auto allowed =
            static_cast<std::uint64_t>(static_cast<double>(observation.macro_cycles) * tolerance) + within;
        const std::uint64_t difference =
            model > observation.macro_cycles ? model - observation.macro_cycles : observation.macro_cycles - model;
        EXPECT_LE(difference, allowed) << name << ":" << observation.line << ": " << observation.text << " -- model "
                                       << model;
    }
}

}  // namespace

// Every code but the functions takes the simulator's time to the macro cycle,
// wherever it is in the program memory.
TEST(StepTime, PlainCodesAsTheSimulatorTimesThem) { expect_group("timing_plain.txt", 0); }
TEST(StepTime, NumberEntryAsTheSimulatorTimesIt) {
    expect_group("timing_entry.txt", 0);
    expect_group("timing_entry_errors.txt", 0);
}
TEST(StepTime, JumpsTestsAndLoopsAsTheSimulatorTimesThem) { expect_group("timing_jumps.txt", 0); }
// The MK-54's shorter ring: its own turn and order of pages.
TEST(StepTime, PlainCodesAsTheMk54SimulatorTimesThem) {
    expect_group("timing_mk54_plain.txt", 0, kObservedWithin, CalculatorModel::mk54);
    expect_group("timing_mk54_addresses.txt", 0, 0, CalculatorModel::mk54);
    expect_group("timing_mk54_digits.txt", 0, 0, CalculatorModel::mk54);
}
TEST(StepTime, JumpsTestsAndLoopsAsTheMk54SimulatorTimesThem) {
    expect_group("timing_mk54_jumps.txt", 0, 0, CalculatorModel::mk54);
    expect_group("timing_mk54_go_to.txt", 0, 0, CalculatorModel::mk54);
    // A counter of two digits (F L1, F L2) may take a turn less over a run.
    expect_group("timing_mk54_jumps_random.txt", 0, 14, CalculatorModel::mk54);
}
// A program run on past A4 waits longer for each step; digits typed there may
// take up to two turns more or less over a run.
TEST(StepTime, StepsPastTheLastAddressAsTheSimulatorTimesThem) { expect_group("timing_wrapped.txt", 0, 30); }
TEST(StepTime, StepsPastTheLastAddressAsTheMk54SimulatorTimesThem) {
    expect_group("timing_mk54_wrapped.txt", 0, 0, CalculatorModel::mk54);
}
// Counting R3 to R6 across a carry into another digit may take a turn more or less.
TEST(StepTime, IndirectCodesAsTheSimulatorTimesThem) { expect_group("timing_indirect.txt", 0, 15); }

// A function's time depends on its argument's digits; the model's tables by
// the exponent hold means, so a single argument may be quicker or slower by
// up to a half (an angle that reduces to a quarter turn, a tangent of a tiny
// angle), while over the arguments of a function the time comes within a
// twentieth.
TEST(StepTime, FunctionsCloseToTheSimulatorsTime) {
    expect_group("timing_functions.txt", 0.5);
    std::map<std::string, std::pair<std::uint64_t, std::uint64_t>> by_function;  // observed, model
    for (const Observation& observation : observations("timing_functions.txt")) {
        const std::string cells = words_of(observation.text.substr(observation.text.find('|') + 1)).at(0);
        auto& sums = by_function[cells.substr(cells.find(':') + 1)];
        sums.first += observation.macro_cycles;
        sums.second += model_macro_cycles(observation, CalculatorModel::mk61);
    }
    for (const auto& [code, sums] : by_function) {
        const double difference = static_cast<double>(sums.second) - static_cast<double>(sums.first);
        EXPECT_LE(std::abs(difference), 0.05 * static_cast<double>(sums.first))
            << "code " << code << ": observed " << sums.first << ", model " << sums.second;
    }
}

// Each function on thousands of arguments of eight random digits (e^x, 10^x,
// ln and lg on a hundred a decade more), run from step 00: over the arguments
// of a decade and sign the model's time of the function comes within 2 % of
// the simulator's. √ follows the digits of its root: each
// argument within a turn of the ring.
TEST(StepTime, FunctionsByDecadeAsTheSimulatorTimesThem) {
    struct Sums {
        std::uint64_t observed = 0, model = 0;
    };
    std::map<std::string, Sums> by_range;
    std::vector<Observation> all = observations("timing_function_arguments.txt");
    for (Observation& observation : observations("timing_function_arguments_exponential.txt"))
        all.push_back(std::move(observation));
    for (const Observation& observation : all) {
        const std::string cells = words_of(observation.text.substr(observation.text.find('|') + 1)).at(0);
        const std::string& argument = observation.keys.at(0);
        const auto e = argument.find('e');
        // √'s time follows its root, not the decade: its arguments count as one range.
        const std::string range =
            observation.text.substr(0, observation.text.find('|')) + cells +
            (cells == "21" ? std::string()
                           : " decade " + (e == std::string::npos ? "0" : argument.substr(e + 1)) +
                                 (argument[0] == '-' ? " negative" : ""));
        const std::uint64_t model = model_macro_cycles(observation, CalculatorModel::mk61);
        if (cells == "21") {
            const auto difference =
                static_cast<std::int64_t>(model) - static_cast<std::int64_t>(observation.macro_cycles);
            EXPECT_LE(std::abs(difference), 15 + static_cast<std::int64_t>(kObservedWithin))
                << observation.line << ": " << observation.text << " -- model " << model;
        }
        // Less R/S from step 00 and the stop at step 01.
        constexpr std::uint64_t kRunAndStop = 758;
        by_range[range].observed += observation.macro_cycles - kRunAndStop;
        by_range[range].model += model - kRunAndStop;
    }
    EXPECT_GT(by_range.size(), 500U);
    for (const auto& [range, sums] : by_range) {
        const double difference = static_cast<double>(sums.model) - static_cast<double>(sums.observed);
        EXPECT_LE(std::abs(difference), 0.02 * static_cast<double>(sums.observed))
            << range << ": observed " << sums.observed << ", model " << sums.model;
    }
}

// Functions answered at once (of 0, arcsin of 1, 10^x of a whole number, ln of
// a power of ten) take their time in each angle mode to the macro cycle.
TEST(StepTime, QuickAnswersAsTheSimulatorTimesThem) { expect_group("timing_quick_functions.txt", 0); }

// The MK-54's functions: its own table by decade and sign, √ by the digits
// of its root in turns of 14. Over the arguments of each decade and sign the
// table was made from the time comes within 1 %, over those held out (one a
// decade and sign) of each function and angle mode within 3 %; each root
// within a turn.
TEST(StepTime, Mk54FunctionsByDecadeAsTheSimulatorTimesThem) {
    constexpr std::uint64_t kRunAndStop = 751;  // R/S from step 00 and the stop at step 01 on the MK-54
    struct Fixture {
        const char* name;
        bool by_decade;
    };
    for (const auto& [name, by_decade] :
         {Fixture{"timing_mk54_function_arguments.txt", true}, Fixture{"timing_mk54_function_held_out.txt", false}}) {
        std::map<std::string, std::pair<std::uint64_t, std::uint64_t>> by_range;  // observed, model
        for (const Observation& observation : observations(name)) {
            const std::string cells = words_of(observation.text.substr(observation.text.find('|') + 1)).at(0);
            const std::string& argument = observation.keys.at(0);
            const auto e = argument.find('e');
            const std::uint64_t model = model_macro_cycles(observation, CalculatorModel::mk54);
            if (cells == "21") {
                const auto difference =
                    static_cast<std::int64_t>(model) - static_cast<std::int64_t>(observation.macro_cycles);
                EXPECT_LE(std::abs(difference), 14 + static_cast<std::int64_t>(kObservedWithin))
                    << name << ":" << observation.line << ": " << observation.text << " -- model " << model;
                continue;
            }
            const std::string function = observation.text.substr(0, observation.text.find('|')) + cells;
            const std::string range = !by_decade ? function
                                                 : function + " decade " +
                                                       (e == std::string::npos ? "0" : argument.substr(e + 1)) +
                                                       (argument[0] == '-' ? " negative" : "");
            by_range[range].first += observation.macro_cycles - kRunAndStop;
            by_range[range].second += model - kRunAndStop;
        }
        EXPECT_GT(by_range.size(), by_decade ? 300U : 20U) << name;
        for (const auto& [range, sums] : by_range) {
            const double difference = static_cast<double>(sums.second) - static_cast<double>(sums.first);
            EXPECT_LE(std::abs(difference), (by_decade ? 0.01 : 0.03) * static_cast<double>(sums.first))
                << name << ": " << range << ": observed " << sums.first << ", model " << sums.second;
        }
    }
}

// К °′→° and К °′″→° of a whole number: by its count of digits and its sign, to the macro cycle.
TEST(StepTime, WholeDegreesAsTheSimulatorTimesThem) { expect_group("timing_whole_degrees.txt", 0); }

// A function at every address: the long ones take the same wherever they
// are, the quick ones (К [x], К {x}, К →°′) wait for the next page as the
// plain codes do. The model's time at an address less its time at 00 is
// the simulator's.
TEST(StepTime, FunctionsAtEveryAddress) {
    std::map<std::string, std::pair<std::int64_t, std::int64_t>> at_00;  // observed, model
    for (const Observation& observation : observations("timing_function_addresses.txt")) {
        const std::string code = observation.text.substr(observation.text.find(':') + 1, 2);
        const std::string key = code + " " + observation.keys.at(0);
        const auto observed = static_cast<std::int64_t>(observation.macro_cycles);
        const auto model = static_cast<std::int64_t>(model_macro_cycles(observation, CalculatorModel::mk61));
        if (!at_00.contains(key)) {
            at_00[key] = {observed, model};  // the first line of each is at 00
            continue;
        }
        const std::int64_t difference = (model - at_00[key].second) - (observed - at_00[key].first);
        EXPECT_LE(std::abs(difference), static_cast<std::int64_t>(kObservedWithin))
            << observation.line << ": " << observation.text << " -- model " << model;
    }
}

TEST(StepTime, TextsOfTimes) {
    struct Case {
        std::uint64_t macro_cycles;
        const char* text;
    };
    const Case cases[] = {
        {0, "0.0 s"}, {560, "0.9 s"}, {39183, "59.9 s"}, {39216, "1 min 0 s"}, {6322158, "2 h 41 min 13 s"},
    };
    for (const Case& c : cases) EXPECT_EQ(calculator_time_text(c.macro_cycles), c.text) << c.macro_cycles;
}

// The listing's time of each step holds every time a run gives that step,
// on each model's own ring.
TEST(StepTime, TheListingsRangeHoldsEveryRunsTime) {
    struct Case {
        const char* name;
        CalculatorModel model;
        std::vector<std::uint8_t> program;
        AngleMode angle;
        std::vector<std::string> keys;
    };
    // 5!: a store, a loop, a recall, ×.
    const std::vector<std::uint8_t> factorial{0x40, 0x01, 0x60, 0x12, 0x5D, 0x02, 0x50};
    // Digits typed by the program, EE, a sign, a test both ways, a call and a return.
    const std::vector<std::uint8_t> entry{0x01, 0x02, 0x0A, 0x05, 0x0C, 0x03, 0x0B, 0x57, 0x0B,
                                          0x53, 0x0E, 0x5E, 0x00, 0x50, 0x1C, 0x16, 0x24, 0x52};
    // A jump to the last steps, which go on at counter 98: step 00 on the
    // smaller models, a cell of its own on the MK-61.
    std::vector<std::uint8_t> wrap{0x5E, 0x95, 0x50};
    wrap.resize(95, 0x54);
    wrap.insert(wrap.end(), {0x0D, 0x54, 0x0E});
    const Case cases[] = {
        {"factorial", CalculatorModel::mk61, factorial, AngleMode::radians, {"5", "RTN", "R/S"}},
        {"factorial", CalculatorModel::mk54, factorial, AngleMode::radians, {"5", "RTN", "R/S"}},
        {"entry and tests", CalculatorModel::mk61, entry, AngleMode::degrees, {"RTN", "R/S"}},
        {"entry and tests", CalculatorModel::b3_34, entry, AngleMode::degrees, {"RTN", "R/S"}},
        // Indirect forms through a counted register, К СЧ and functions on its numbers.
        {"indirect",
         CalculatorModel::mk61,
         {0x03, 0x40, 0x0D, 0xD0, 0xB0, 0x3B, 0x1E, 0x31, 0x18, 0x31, 0x21, 0x35, 0xE0, 0x5D, 0x02, 0x50},
         AngleMode::grads,
         {"RTN", "R/S"}},
        // The same without the codes the MK-54 lacks.
        {"indirect",
         CalculatorModel::mk54,
         {0x03, 0x40, 0x0D, 0xD0, 0xB0, 0x20, 0x1E, 0x16, 0x21, 0x1C, 0xE0, 0x5D, 0x02, 0x50},
         AngleMode::grads,
         {"RTN", "R/S"}},
        {"wrap", CalculatorModel::mk54, wrap, AngleMode::radians, {"5", "RTN", "R/S"}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> cells(kProgramSteps, 0);
        std::copy(c.program.begin(), c.program.end(), cells.begin());
        Calculator calculator(c.model);
        calculator.load_program(cells.data(), kProgramSteps);
        calculator.set_angle_mode(c.angle);
        int checked = 0;
        calculator.set_step_observer([&](int, int cell, std::uint8_t) {
            ASSERT_FALSE(calculator.error()) << c.name << ": step " << cell;  // a failing step takes the error's time
            const StepTimeRange range = listing_step_time(cells, cell, c.model);
            const std::uint32_t time = calculator.last_step_macro_cycles();
            EXPECT_TRUE(time >= range.least && time <= range.most)
                << c.name << " on " << model_facts(c.model).name << ": step " << cell << " took " << time
                << ", the listing says " << range.least << " to " << range.most;
            ++checked;
        });
        std::string bad_word;
        const auto keys = parse_keys(c.keys, bad_word);
        ASSERT_TRUE(keys) << bad_word;
        press_keys(calculator, *keys, 10'000);
        EXPECT_GT(checked, 5) << c.name << " on " << model_facts(c.model).name;
    }
    EXPECT_EQ(step_time_range_text({150, 150}), "0.23 s");
    EXPECT_EQ(step_time_range_text({150, 810}), "0.23-1.24 s");
}
