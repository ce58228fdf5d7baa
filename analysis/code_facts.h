#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "analysis/locations.h"
#include "exchange/step_codes.h"

// What each step code does, as far as the optimiser needs to know it: where
// the program goes on, whether it may stop there, and which locations each
// location after the step comes from.

enum class Flow {
    next,      // on to the following step
    stop,      // R/S: stops, and R/S goes on with the following step
    go_to,     // GOTO address
    call,      // GOSUB address
    ret,       // RTN
    test,      // goes on after the address when the condition holds, else jumps there
    loop,      // F L0..L3: counts down and jumps, or goes on at 1
    computed,  // the K forms of the jumps, tests and calls: the target is a register's content
    hang,      // the calculator stays on the step
};

struct CodeFacts {
    Flow flow = Flow::next;
    bool address_follows = false;
    bool may_fail = false;   // may stop the program with the error display
    bool entry_key = false;  // a digit, the point, /-/ or EE: goes on with the number being typed
    bool known = true;       // the optimiser knows its effect (others are taken to read and show everything)
    int loop_register = -1;  // F L0..L3
};

const CodeFacts& code_facts(std::uint8_t code);

// For each location after the step, the locations before it that its value
// comes from; a location the step leaves alone comes from itself.
using Sources = std::array<LocationSet, kLocationCount>;

struct StepEffect {
    Sources sources{};
    // After an error stop inside the step, as the stop shows the state and
    // as R/S goes on from it.
    Sources failure_sources{};
    LocationSet reads = 0;  // read to decide where to go (a test's X, a loop's counter)
};

const StepEffect& step_effect(std::uint8_t code);

// The test whose jump is taken exactly when this test's is not: F X<0 and F X>=0, F X=0 and F X<>0.
std::optional<std::uint8_t> opposite_test(std::uint8_t code);

// F L0, L1, L2, L3.
inline constexpr std::array<std::uint8_t, 4> kLoopCodes{Code::loop_0, Code::loop_1, Code::loop_2, Code::loop_3};
