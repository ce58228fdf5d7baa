#pragma once

#include <cstdint>
#include <string>

#include "calculator/decimal.h"
#include "calculator/function_accuracy.h"
#include "calculator/functions.h"

// The calculator's time for each step, as the microcode-level simulator shows
// it. The unit is the macro cycle: the 42 four-bit digit times in which every
// chip of the calculator passes one word on. The simulator's machine step
// is 560 macro cycles, and the memory ring (registers, program
// pages, stack) turns once in 15, which is why almost every time is a
// multiple of 15: an instruction waits for the part of the ring it needs.
//
// A step's time is its code's own time plus the wait for the page of the
// step fetched next. The program is kept in 15 pages of 7 steps; which page
// comes round when depends on the page (counter / 7), on the place in the
// page against the page number, and on what the step did (which register it
// wrote, whether it jumped). The rules below reproduce the simulator's times
// exactly for everything but the functions, whose time depends on the
// argument's digits (calculator/function_times.h: √ by the digits of its
// root, the others by the decade and sign of the argument), and ÷ and 1/x,
// which for some quotients take a turn or two more. The MK-54 and B3-34 have
// a ring of 14 words (short_ring_step_time); their К codes through a register
// and functions are still timed as the MK-61's.

// Seconds a macro cycle takes on a calculator: the value at which the simple
// steps take what the published table of instruction times gives them
// (0.23 s for + − × ÷, 0.40 s for В↑), a bit clock near 110 kHz (42 x 4 bits).
inline constexpr double kSecondsPerMacroCycle = 0.00153;

// How a code's time is worked out.
enum class TimeRule : std::uint8_t {
    plain,               // own time and the wait for the next page
    digit_entry,         // a digit: by what it does to the number being typed
    sign_entry,          // /-/: quicker in the exponent
    function,            // by the argument (and angle mode), from the core's tables
    square_root,         // √: by the digits of its root, though no core of its own
    power,               // x^y: quick for X of 1 or a power of ten and for Y of 0, else the core's
    to_degrees_minutes,  // K →°′: X of 0 takes a path of its own
    integer_part,        // K [x]: by whether X is 0 or has a whole part
    fraction_part,       // K {x}: by whether X is whole, and its exponent
    copy_y,              // 3E: a Y of 0 is quicker
    go_to,               // БП, ПП, the tests and loops: the jump and the target's page, or the next step
    return_from,         // В/О: the wait for the page returned to
    indirect_go_to,      // К БП through a register
    indirect_go_sub,     // К ПП through a register
    indirect_test,       // the К tests through a register: the jump, or the next step
    indirect_store,
    indirect_recall,
    stop,
};

// The time column of a code: the rule, the code's own time, and what the
// wait for the next page depends on.
struct StepTime {
    TimeRule rule = TimeRule::plain;
    std::uint16_t own = 0;     // macro cycles; a jump's when it jumps
    bool in_page_wait = true;  // the place of the next step in its page counts
    std::uint8_t after = 15;   // a turn more from this page on (15: never); a jump's from its address step's page
    std::uint8_t also = 15;    // and another from this one
    std::uint16_t held = 0;    // a test that holds, a loop that ends: its own time
    // A counter typed as a number is rewritten as a whole one in a turn of its
    // own, but by L2 when it jumps, which does it while it waits for the ring.
    bool rewrites_while_jumping = false;
};

// The times a code's row is written with.
namespace step_times {
// Own time, then the wait for the next page, a turn longer from page after on and another from page also on.
constexpr StepTime plain(std::uint16_t own, int after, int also) {
    return {TimeRule::plain, own, true, static_cast<std::uint8_t>(after), static_cast<std::uint8_t>(also)};
}
// A code whose time does not depend on where it is: the wait is in its own time.
constexpr StepTime flat(std::uint16_t own) { return {TimeRule::plain, own, false, 15, 15}; }
constexpr StepTime timed(TimeRule rule, std::uint16_t own = 0, int after = 15, int also = 15) {
    return {rule, own, true, static_cast<std::uint8_t>(after), static_cast<std::uint8_t>(also)};
}
// A jump or test: its time when it jumps and when it holds (or the loop ends), and
// the page of its address step from which the jump costs a turn more.
constexpr StepTime jump(std::uint16_t jumped, std::uint16_t held, int after, bool rewrites_while_jumping = false) {
    return {TimeRule::go_to, jumped, true, static_cast<std::uint8_t>(after), 15, held, rewrites_while_jumping};
}
}  // namespace step_times

// What a step's time depends on beyond its code, as the run loop knows it.
struct StepFacts {
    int counter = 0;  // of the step
    int next = 0;     // the cell of the step fetched next
    // Its counter is past A4: A5 to B1 (cells 00 to 06), or B2 on (on the
    // MK-54 past 97: 98 to B1, cells 00 to 13, or B2 on).
    enum class Wrapped : std::uint8_t { no, first, later } next_wrapped = Wrapped::no;
    bool jumped = false;
    // A digit: it starts a number that lifts the stack, starts or goes on
    // with one, goes to the exponent, or is one digit too many.
    enum class Digit : std::uint8_t { lifts, mantissa, exponent, ignored } digit = Digit::mantissa;
    // The register a К code goes through, the register it names (К П, К ИП),
    // and whether the address it read had one digit.
    int through = 0;
    int named = 0;
    bool one_digit = false;
    // The register counted (a loop's, a К code's) held a whole number the
    // calculator had rewritten before, not a number as typed.
    bool rewritten = false;
    Decimal x, y;             // X and Y before the step (a function's arguments)
    bool short_ring = false;  // the MK-54's ring of 14 words, not the MK-61's 15
    AngleMode angle = AngleMode::radians;
    FunctionCore core = FunctionCore::none;
};

// The time of one step, in macro cycles.
std::uint32_t step_macro_cycles(const StepTime& time, const StepFacts& facts);

// The MK-54 and B3-34 have two chips where the MK-61 has three, so their
// ring is a word shorter: it turns in 14 macro cycles and its 14 pages come
// round in another order. This row's time as such a calculator takes it.
StepTime short_ring_step_time(std::uint8_t code, const StepTime& time);

// From R/S to the first step at a counter.
std::uint32_t run_start_macro_cycles(int counter, bool short_ring = false);

// С/П's own time, from its fetch to the stopped indicator.
inline constexpr std::uint16_t kStopMacroCycles = 120;
// A step that fails, to ЕГГОГ on the stopped indicator, in place of its own
// time: the same for every code, and the wait for the next page.
inline constexpr std::uint32_t kErrorMacroCycles = 2539;
inline constexpr std::uint32_t kShortErrorMacroCycles = 2369;  // on the MK-54
std::uint32_t error_macro_cycles(int next, bool short_ring = false);
// A key of the number being typed that fails (the point after EE, an
// exponent digit past 99) lights ЕГГОГ at once, wherever the step is.
inline constexpr std::uint32_t kEntryErrorMacroCycles = 51;

// A time on the calculator as people say it: "1 h 12 min 5 s", "3 min 0 s",
// "4.2 s" (tenths below a minute), "0.9 s".
std::string calculator_time_text(std::uint64_t macro_cycles);
// A step's time in seconds to the hundredth: "0.23 s".
std::string step_seconds_text(std::uint64_t macro_cycles);
