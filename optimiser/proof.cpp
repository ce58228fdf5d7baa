#include "optimiser/proof.h"

#include <functional>
#include <random>

#include "calculator/display.h"

namespace {

constexpr int kMostStops = 8;

enum class Ending { stopped, error, ended, budget, unsupported, past_end };

struct Snapshot {
    Ending ending = Ending::stopped;
    std::string display;
    std::array<Decimal, kLocationCount> values{};
};

const char* ending_name(Ending ending) {
    switch (ending) {
        case Ending::stopped: return "stops";
        case Ending::error: return "stops with an error";
        case Ending::ended: return "runs off its end";
        case Ending::budget: return "runs on";
        case Ending::unsupported: return "reaches a code the model does not run";
        case Ending::past_end: return "runs past its end";
    }
    return "";
}

// R/S: runs until the program stops, or reaches the step after its last one.
Ending run_to_stop(Calculator& calculator, int length, std::uint64_t& budget) {
    const auto past_end = [&] {
        return length < kProgramSteps && Calculator::cell_of(calculator.program_counter()) >= length;
    };
    if (past_end()) return Ending::past_end;
    while (budget > 0) {
        --budget;
        const StopReason reason = calculator.run(1);
        if (reason == StopReason::stopped) return Ending::stopped;
        if (reason == StopReason::error) return Ending::error;
        if (reason == StopReason::unsupported) return Ending::unsupported;
        if (past_end()) return Ending::ended;
    }
    return Ending::budget;
}

Snapshot snapshot(const Calculator& calculator, Ending ending) {
    Snapshot s;
    s.ending = ending;
    s.display = display_text(calculator);
    s.values[kX] = calculator.x();
    s.values[kY] = calculator.y();
    s.values[kZ] = calculator.z();
    s.values[kT] = calculator.t();
    s.values[kX1] = calculator.last_x();
    for (int r = 0; r < kMemoryRegisters; ++r)
        s.values[static_cast<std::size_t>(kR0 + r)] = calculator.register_value(r);
    return s;
}

// Every stop of one input on one program, until it runs on or past its end.
std::vector<Snapshot> stops_of(const std::vector<std::uint8_t>& codes, const std::vector<int>* address_map,
                               const ProofInput& input, std::uint64_t budget) {
    Calculator calculator;
    calculator.load_program(codes.data(), static_cast<int>(codes.size()));
    calculator.set_angle_mode(input.angle);
    for (const auto& [r, value] : input.registers) calculator.set_register(r, value);
    const int length = static_cast<int>(codes.size());
    std::vector<Snapshot> stops;
    for (const KeyPress& key : input.keys) {
        switch (key.kind) {
            case KeyPress::Kind::code: calculator.press_code(key.code); break;
            case KeyPress::Kind::return_to_start: calculator.press_return(); break;
            case KeyPress::Kind::go_to:
                calculator.press_goto(address_map ? (*address_map)[static_cast<std::size_t>(key.address)]
                                                  : key.address);
                break;
            case KeyPress::Kind::run_stop: {
                const Ending ending = run_to_stop(calculator, length, budget);
                stops.push_back(snapshot(calculator, ending));
                // What R/S does after an error display is no part of the behaviour compared.
                if (ending != Ending::stopped) return stops;
                if (static_cast<int>(stops.size()) >= kMostStops) return stops;
                break;
            }
        }
    }
    return stops;
}

std::string value_text(const Decimal& value) { return number_display_text(value); }

// A GOTO typed by hand must name a step that both programs have.
bool addresses_map(const ProofInput& input, const std::vector<int>& address_map) {
    for (const KeyPress& key : input.keys)
        if (key.kind == KeyPress::Kind::go_to &&
            (key.address < 0 || key.address >= static_cast<int>(address_map.size()) ||
             address_map[static_cast<std::size_t>(key.address)] < 0))
            return false;
    return true;
}

}  // namespace

ProofOutcome compare_on_model(const std::vector<std::uint8_t>& original, const ProvedProgram& optimised,
                              LocationSet scratch, const std::vector<ProofInput>& inputs, std::uint64_t steps_per_run) {
    ProofOutcome outcome;
    outcome.steps_per_run = steps_per_run;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (!addresses_map(inputs[i], optimised.address_map)) continue;
        const std::vector<Snapshot> expected = stops_of(original, nullptr, inputs[i], steps_per_run);
        // The optimised program may take a step more where it once ran on from A4 into 00.
        const std::vector<Snapshot> got =
            stops_of(optimised.codes, &optimised.address_map, inputs[i], 2 * steps_per_run);
        ++outcome.runs;
        if (!expected.empty() && expected.back().ending == Ending::budget) ++outcome.runs_cut;
        for (std::size_t s = 0; s < expected.size(); ++s) {
            const Snapshot& want = expected[s];
            // What runs on, or past the end into empty memory, is not compared.
            if (want.ending == Ending::budget || want.ending == Ending::past_end || want.ending == Ending::unsupported)
                break;
            const std::string where = "input " + std::to_string(i + 1) + ", stop " + std::to_string(s + 1) + ": ";
            if (s >= got.size()) {
                outcome.same = false;
                outcome.difference = where + "the optimised program does not get there";
                return outcome;
            }
            const Snapshot& have = got[s];
            ++outcome.stops;
            if (want.ending != have.ending) {
                outcome.same = false;
                outcome.difference =
                    where + "the original " + ending_name(want.ending) + ", the optimised " + ending_name(have.ending);
                return outcome;
            }
            if (want.display != have.display) {
                outcome.same = false;
                outcome.difference = where + "the display shows " + want.display + ", not " + have.display;
                return outcome;
            }
            for (int l = 0; l < kR0 + kMemoryRegisters; ++l) {
                if (scratch & location_bit(l)) continue;
                const Decimal& a = want.values[static_cast<std::size_t>(l)];
                const Decimal& b = have.values[static_cast<std::size_t>(l)];
                if (!(a == b)) {
                    outcome.same = false;
                    outcome.difference = where + location_name(l) + " is " + value_text(a) + ", not " + value_text(b);
                    return outcome;
                }
            }
        }
    }
    return outcome;
}

namespace {

// The values of a declared range worth trying besides those drawn at random:
// its ends, 0 and -0 where it holds 0, and the smallest numbers either side of
// 0 the calculator keys where the range holds them.
std::vector<Decimal> range_classes(const InputRange& range) {
    std::vector<Decimal> classes{range.low, range.high};
    for (const char* word : {"0", "-0", "1E-99", "-1E-99"}) {
        Decimal value;
        if (!parse_decimal(word, value)) continue;
        if (word[0] == '-' && value.is_zero()) value.negative = true;
        if (in_range(range, value)) classes.push_back(value);
    }
    return classes;
}

Decimal drawn_from(const InputRange& range, std::mt19937& random) {
    const std::vector<Decimal> classes = range_classes(range);
    if (random() % 3 == 0) return classes[random() % classes.size()];
    const long double low = to_long_double(range.low), high = to_long_double(range.high);
    if (range.integer) {
        const auto span = static_cast<std::uint64_t>(high - low) + 1;
        const std::uint64_t step = (static_cast<std::uint64_t>(random()) << 32 | random()) % span;
        return decimal_from_integer(static_cast<std::int64_t>(low) + static_cast<std::int64_t>(step));
    }
    const long double fraction = static_cast<long double>(random()) / static_cast<long double>(random.max());
    const Outcome value = from_long_double(low + fraction * (high - low));
    return !value.error && in_range(range, value.value) ? value.value : range.low;
}

// The keys of one run: a number typed before the start and at each stop
// (always, or at three in four), the start by GOTO an entry at every fifth
// run where there are any, otherwise from step 00.
std::vector<KeyPress> run_keys(const std::vector<int>& entry_addresses, int i, std::mt19937& random, bool always_typed,
                               const std::function<void(std::vector<std::string>&)>& type) {
    std::vector<std::string> words;
    if (always_typed || i % 4 != 0) type(words);
    if (!entry_addresses.empty() && i % 5 == 4) {
        words.push_back("GOTO");
        words.push_back(std::to_string(entry_addresses[random() % entry_addresses.size()]));
    } else {
        words.push_back("RTN");
    }
    words.push_back("R/S");
    for (int stop = 0; stop < kMostStops - 1; ++stop) {
        if (always_typed || random() % 4 != 0) type(words);
        words.push_back("R/S");
    }
    std::string bad;
    if (auto keys = parse_keys(words, bad)) return std::move(*keys);
    return {};
}

// A made-up input where the source declares its inputs: the declared ones
// from their ranges, the other registers as for any program.
ProofInput declared_input(const InputDeclaration& declared, const std::vector<int>& entry_addresses, int i,
                          std::mt19937& random, const std::function<std::string()>& number,
                          const Decimal (&kept_only)[3]) {
    static const AngleMode kAngles[] = {AngleMode::radians, AngleMode::degrees, AngleMode::grads};
    ProofInput input;
    input.angle = kAngles[(i / 2) % std::size(kAngles)];
    for (int r = 0; r < kMemoryRegisters; ++r) {
        Decimal value;
        if (const auto* d = declared.find(kR0 + r))
            input.registers.emplace_back(r, drawn_from(d->range, random));
        else if (i % 3 != 1)
            continue;
        else if (random() % 8 == 0)
            input.registers.emplace_back(r, kept_only[random() % 3]);
        else if (parse_decimal(number(), value))
            input.registers.emplace_back(r, value);
    }
    const auto* x = declared.find(kX);
    const auto* y = declared.find(kY);
    const auto type = [&](std::vector<std::string>& words) {
        if (!x) {
            words.push_back(number());
            return;
        }
        if (y) {
            words.push_back(number_word(drawn_from(y->range, random)));
            words.push_back("ENTER");
        }
        words.push_back(number_word(drawn_from(x->range, random)));
    };
    // A declared X is what the program finds at each stop too, as the display's own number may not be.
    input.keys = run_keys(entry_addresses, i, random, x != nullptr, type);
    return input;
}

}  // namespace

std::vector<ProofInput> generated_inputs(const std::vector<int>& entry_addresses, int count,
                                         const InputDeclaration& declared) {
    static const char* const kNumbers[] = {"0",
                                           "1",
                                           "2",
                                           "3",
                                           "4",
                                           "5",
                                           "7",
                                           "10",
                                           "12",
                                           "-1",
                                           "-3",
                                           "0.5",
                                           "2.5",
                                           "100",
                                           "-2.25",
                                           "1.5E-3",
                                           "12345678",
                                           "9.9999999E99",
                                           "1E-99",
                                           "6",
                                           "-1E-99",
                                           "5E50",
                                           "-9.9999999E99",
                                           "2E-50",
                                           "-0"};
    // Kept in registers as a person leaves them there: negative zero, digits above 9 (K ИНВ of 0, of 1).
    static const Decimal kKeptOnly[] = {Decimal{true, 0, 0}, from_nibbles(0x8FFFFFFFu), from_nibbles(0x8EEEEEEEu)};
    static const AngleMode kAngles[] = {AngleMode::radians, AngleMode::degrees, AngleMode::grads};
    std::mt19937 random(1961);
    const auto number = [&] { return std::string(kNumbers[random() % std::size(kNumbers)]); };
    std::vector<ProofInput> inputs;
    if (declared.declared()) {
        for (int i = 0; i < count; ++i)
            inputs.push_back(declared_input(declared, entry_addresses, i, random, number, kKeptOnly));
        return inputs;
    }
    for (int i = 0; i < count; ++i) {
        ProofInput input;
        input.angle = kAngles[(i / 2) % std::size(kAngles)];
        if (i % 3 == 1)
            for (int r = 0; r < kMemoryRegisters; ++r) {
                Decimal value;
                if (random() % 8 == 0)
                    input.registers.emplace_back(r, kKeptOnly[random() % std::size(kKeptOnly)]);
                else if (parse_decimal(number(), value))
                    input.registers.emplace_back(r, value);
            }
        input.keys = run_keys(entry_addresses, i, random, false,
                              [&](std::vector<std::string>& words) { words.push_back(number()); });
        inputs.push_back(std::move(input));
    }
    return inputs;
}
