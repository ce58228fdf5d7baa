#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calculator/functions.h"
#include "calculator/key_run.h"
#include "calculator/machine.h"

// What a program does, written beside its source as a comment:
// "; check: KEYS => DISPLAY [NAME=VALUE]..." or "; check degrees: ...".
struct Check {
    int line = 0;
    AngleMode angle = AngleMode::radians;
    std::vector<std::string> keys;  // RTN R/S when none are written
    std::string display;
    std::vector<std::pair<std::string, std::string>> values;  // "R1" or "X", and the display text expected
    bool exact = false;                                       // a value in doubt must still show every digit expected
};

// A comment line that is a check: the check, or why it is a malformed one.
struct CheckLine {
    int line = 0;
    Check check;
    std::string error;  // empty for a well-formed check
};

// The checks of a source text, in the order of their lines (counted from 1 at
// CR LF, LF or CR, as the compiler ends a comment; a byte order mark first is
// passed over). A check is a comment (from a line's first ';') whose text
// starts, past blanks, with the word check (any case), optionally an angle
// word (radians, degrees, grads), and a colon. A comment that starts with
// check and holds '=>' but is none ("; check RTN R/S => 6", "; checking: ...")
// goes to mistyped, with the warning as its error.
std::vector<CheckLine> find_checks(std::string_view source, std::vector<CheckLine>* mistyped = nullptr);

inline constexpr std::uint64_t kDefaultStepBudget = 100'000'000;

// Runs one check on a program's codes; the failure text when it fails. A
// value that went through a function core the model does not give digit for
// digit is compared within the bound measured for that core; note, where
// given, gets how far such values were and whether the program's path went
// by one (empty when nothing was in doubt). seed starts К СЧ's sequence;
// macro_cycles, where given, gets the calculator's time of the check's runs.
std::optional<std::string> run_check(std::span<const std::uint8_t> codes, const Check& check,
                                     std::uint64_t budget = kDefaultStepBudget, std::string* note = nullptr,
                                     std::uint64_t seed = 0, std::uint64_t* macro_cycles = nullptr,
                                     CalculatorModel model = CalculatorModel::mk61);

// run_check a slice of program steps at a time, so that a caller can do other
// work between slices (an editor's requests); the same result in the end.
class CheckRunner {
public:
    CheckRunner(std::span<const std::uint8_t> codes, const Check& check, std::uint64_t budget = kDefaultStepBudget,
                std::uint64_t seed = 0, CalculatorModel model = CalculatorModel::mk61);

    // From a calculator as it stands (a state kept in a file): its program,
    // values and angle mode; the check's keys go on from there.
    CheckRunner(const Calculator& start, const Check& check, std::uint64_t budget = kDefaultStepBudget);

    // Goes on for at most steps more program steps; true once the result is known.
    bool advance(std::uint64_t steps);
    bool done() const { return done_; }
    // Once done: the failure text, or none when the check passed (and then the note).
    const std::optional<std::string>& failure() const { return failure_; }
    const std::string& note() const { return note_; }
    std::uint64_t macro_cycles() const;
    std::uint64_t steps_executed() const { return calculator_.steps_executed(); }

private:
    std::optional<std::string> judge();

    Check check_;
    Calculator calculator_;
    std::optional<KeyRunner> keys_;
    bool done_ = false;
    std::optional<std::string> failure_;
    std::string note_;
};

// "radians", "degrees" or "grads".
std::optional<AngleMode> parse_angle_mode(std::string_view word);
