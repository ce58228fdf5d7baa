#include "calculator/step_time.h"

#include "calculator/function_times.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace {

constexpr std::uint32_t kTurn = 15;  // macro cycles in which the memory ring turns once

constexpr int page_of(int counter) { return counter / 7; }

// The place of a step in its page against the page number decides whether
// fetching it costs a turn more; step 98, the first of the last page, costs
// one more still.
constexpr int in_page_turns(int counter) { return (counter % 7 <= counter / 7 + 1 ? 1 : 0) + (counter == 98 ? 1 : 0); }

// The wait for the step at a counter to come round after a step's own time.
constexpr std::uint32_t fetch_wait(int counter, bool in_page, int after, int also) {
    const int page = page_of(counter);
    return kTurn * static_cast<std::uint32_t>((in_page ? in_page_turns(counter) : 0) + (page >= after ? 1 : 0) +
                                              (page >= also ? 1 : 0));
}

// The MK-54's ring of 14 words: the place in the page costs a turn when it is
// at most four past the page number, counted round the 14 pages, and the pages
// from 10 on cost a turn more.
constexpr std::uint32_t kShortTurn = 14;
constexpr int kShortAllPages = 14;  // never a turn more

constexpr int short_in_page_turns(int counter) {
    const int page = page_of(counter);
    return (counter % 7 <= (page + 4) % 14 ? 1 : 0) + (page >= 10 ? 1 : 0);
}

constexpr std::uint32_t short_fetch_wait(int counter, bool in_page, int after, int also) {
    const int page = page_of(counter);
    return kShortTurn * static_cast<std::uint32_t>((in_page ? short_in_page_turns(counter) : 0) +
                                                   (page >= after ? 1 : 0) + (page >= also ? 1 : 0));
}

std::uint32_t wait_for(const StepFacts& facts, bool in_page, int after, int also) {
    return facts.short_ring ? short_fetch_wait(facts.next, in_page, after, also)
                            : fetch_wait(facts.next, in_page, after, also);
}

// A time counted in the MK-61's turns, in the MK-54's.
constexpr std::uint32_t in_short_turns(std::uint32_t macro_cycles) {
    return macro_cycles % kTurn == 0 ? macro_cycles / kTurn * kShortTurn : macro_cycles;
}

// After a jump: the target's page, and the turns from the page (or register)
// the jump came from round to it.
constexpr std::uint32_t target_wait(int target, int from, int offset) {
    const int page = page_of(target);
    return kTurn *
           static_cast<std::uint32_t>(in_page_turns(target) + (page >= 4 ? 1 : 0) + (page + from + offset) / 15);
}

// The register order in the ring: a store waits a turn more from this page on.
constexpr std::array<std::uint8_t, 15> kStoreTurn = {1, 0, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2};

// К ИП r and К П r: the time by the register gone through (rows) and the
// register named (columns), for the small whole numbers programs keep there.
constexpr std::uint16_t kIndirectRecall[15][15] = {
    {255, 255, 255, 255, 255, 255, 255, 270, 270, 270, 270, 270, 270, 270, 270},
    {270, 285, 270, 270, 270, 270, 270, 285, 285, 285, 285, 285, 285, 285, 285},
    {270, 270, 285, 270, 270, 270, 270, 285, 285, 285, 285, 285, 285, 285, 285},
    {270, 270, 270, 285, 270, 270, 270, 285, 285, 285, 285, 285, 285, 285, 285},
    {285, 285, 285, 285, 300, 285, 285, 300, 300, 300, 300, 285, 285, 285, 285},
    {285, 285, 285, 285, 285, 300, 285, 300, 300, 300, 300, 285, 285, 285, 285},
    {285, 285, 285, 285, 285, 285, 300, 300, 300, 300, 300, 300, 300, 300, 300},
    {285, 285, 285, 285, 285, 285, 285, 315, 300, 300, 300, 300, 300, 300, 300},
    {285, 285, 285, 285, 285, 285, 285, 300, 315, 300, 300, 300, 300, 300, 300},
    {285, 285, 285, 285, 285, 285, 285, 300, 300, 315, 300, 300, 300, 300, 300},
    {285, 285, 285, 285, 285, 285, 285, 300, 300, 300, 300, 300, 300, 300, 300},
    {285, 285, 285, 285, 285, 285, 285, 300, 300, 300, 300, 300, 300, 300, 300},
    {285, 285, 285, 285, 285, 285, 285, 300, 300, 300, 300, 300, 300, 300, 300},
    {285, 285, 285, 285, 285, 285, 285, 300, 300, 300, 300, 300, 300, 300, 300},
    {285, 285, 285, 285, 285, 285, 285, 300, 300, 300, 300, 300, 300, 300, 300},
};
constexpr std::uint16_t kIndirectStore[15][15] = {
    {165, 165, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180},
    {165, 165, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180},
    {165, 165, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180},
    {180, 180, 195, 195, 195, 195, 195, 195, 195, 195, 195, 195, 195, 195, 195},
    {195, 195, 210, 210, 210, 210, 210, 210, 210, 210, 210, 195, 195, 195, 195},
    {195, 195, 210, 210, 210, 210, 210, 210, 210, 210, 210, 195, 195, 195, 195},
    {195, 195, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210},
    {195, 195, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210},
    {195, 195, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210},
    {195, 195, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210},
    {195, 195, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210},
    {195, 195, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210},
    {195, 195, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210},
    {195, 195, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210},
    {195, 195, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210, 210},
};

// K {x}: its own time by the exponent of X, -9 to 9 (beyond them the
// nearest); the wait for the next page comes on top.
using ByExponent = std::array<std::uint16_t, 19>;
// A turn for each two whole digits cleared; each 0 that leads the fraction
// costs a turn more to shift out.
constexpr ByExponent kFraction = {120, 120, 120, 120, 120, 120, 120, 120, 120, 120,
                                  135, 150, 150, 165, 180, 195, 180, 180, 180};

std::uint32_t by_exponent(const ByExponent& table, const Decimal& x) {
    const int exponent = normalized(x).exponent;
    const int index = exponent < -9 ? 0 : exponent > 9 ? 18 : exponent + 9;
    return table[static_cast<std::size_t>(index)];
}

bool is_whole(const Decimal& value) { return integer_part(value) == value; }

// The zeros that lead the fraction of a number with a whole part: 12.034 has one.
std::uint32_t fraction_leading_zeros(const Decimal& x) {
    const Decimal n = normalized(x);
    if (n.exponent < 0 || n.exponent > 6) return 0;
    const int places = 7 - n.exponent;
    const auto fraction = static_cast<std::int64_t>(n.mantissa % kPowersOfTen[places]);
    std::uint32_t zeros = 0;
    for (int place = places - 1; place >= 0 && fraction < kPowersOfTen[place]; --place) ++zeros;
    return zeros;
}

// К →°′ of X from 1 to 10, or from -10 to -100, takes the path of 0 (every
// argument of eight random digits observed there; 2.5 at each address).
bool takes_zero_path(const Decimal& x) {
    const int exponent = normalized(x).exponent;
    return x.is_zero() || exponent == 0 || (exponent == 1 && x.negative);
}

// A mantissa of 1: a power of ten.
bool is_power_of_ten(const Decimal& value) { return normalized(value).mantissa == kMantissaLimit / 10; }

// A register that holds a number as typed is first rewritten as a whole
// number, which costs a turn (R4 and R5, counted up, pay it only when their
// number had one digit). One the calculator has rewritten already (a loop
// counter, a register gone through before) saves it, but for R3, and for
// R4 to R6 holding two digits, where the wait for the ring hides it. (Where
// counting R3 to R6 carries into another digit a turn may go the other way.)
std::uint32_t rewrite_turn(const StepFacts& facts) {
    const int r = facts.through;
    const bool counted_up = r >= 4 && r <= 6;
    if (facts.rewritten) return r != 3 && (facts.one_digit || !counted_up) ? 0 : kTurn;
    return r == 4 || r == 5 ? (facts.one_digit ? kTurn : 0) : kTurn;
}
// The measured tables hold the times of typed numbers: one digit, two for
// the registers R4 and R5 name from a on.
std::uint32_t measured_rewrite_turn(const StepFacts& facts) {
    return (facts.through == 4 || facts.through == 5) && facts.named > 10 ? 0 : kTurn;
}

// On the MK-54 the target's page comes round after the address step's a page
// later than on the MK-61, counted round 14 pages.
constexpr std::uint32_t short_target_wait(int target, int from) {
    const int page = page_of(target);
    return kShortTurn * static_cast<std::uint32_t>(short_in_page_turns(target) + (page >= 3 ? 1 : 0) +
                                                   (page + from + 3) / kShortAllPages);
}

// БП, ПП, the tests and loops on the MK-54.
std::uint32_t short_jump_time(const StepTime& time, const StepFacts& facts) {
    const bool rewrite_turn = !time.rewrites_while_jumping || !facts.jumped;
    const std::uint32_t counted = facts.rewritten && rewrite_turn ? kShortTurn : 0;
    if (!facts.jumped) return time.held - counted + short_fetch_wait(facts.next, true, 3, 6);
    const int address_step = facts.counter + 1;
    const int page = page_of(address_step);
    return time.own - counted +
           kShortTurn * static_cast<std::uint32_t>(short_in_page_turns(address_step) + (page >= time.after ? 1 : 0)) +
           short_target_wait(facts.next, page);
}

// К БП, К ПП and the К tests when they jump.
std::uint32_t indirect_jump_time(const StepFacts& facts, bool go_sub) {
    const int r = facts.through;
    const std::uint32_t own = (r <= 3 ? 135 : 150) + rewrite_turn(facts);
    return own + target_wait(facts.next, r, go_sub ? 4 : 2);
}

// The digit keys by what they do to the number being typed.
std::uint32_t digit_entry_time(const StepTime& time, const StepFacts& facts) {
    std::uint32_t own = time.own;
    int also = time.also;
    switch (facts.digit) {
        case StepFacts::Digit::lifts: own = 165; break;
        case StepFacts::Digit::mantissa: own = 150; break;
        case StepFacts::Digit::exponent: own = 120; break;
        case StepFacts::Digit::ignored:
            own = 105;
            also = facts.short_ring ? 9 : 10;
            break;
    }
    // A digit that starts a number takes a turn more on the MK-54.
    if (facts.short_ring) own = facts.digit == StepFacts::Digit::lifts ? 168 : in_short_turns(own);
    return own + wait_for(facts, true, time.after, also);
}

// A plain code's 120 and its wait for the next step's page: the quick paths
// of the functions take no less.
std::uint32_t plain_wait(int next) { return 120 + fetch_wait(next, true, 4, 10); }

std::uint32_t own_and_wait(const StepTime& time, const StepFacts& facts) {
    const int address_step = facts.counter + 1;
    switch (time.rule) {
        case TimeRule::plain:
            return time.own + (time.in_page_wait || time.after < 15 || time.also < 15
                                   ? wait_for(facts, time.in_page_wait, time.after, time.also)
                                   : 0);
        case TimeRule::digit_entry: return digit_entry_time(time, facts);
        case TimeRule::sign_entry: {
            const std::uint32_t own = facts.digit == StepFacts::Digit::exponent ? 120 : 165;
            return (facts.short_ring ? in_short_turns(own) : own) + wait_for(facts, true, time.after, time.also);
        }
        // On 0 these take slower paths, some whose time does not depend on the page.
        case TimeRule::to_degrees_minutes:
            if (takes_zero_path(facts.x))
                return std::max(150 + fetch_wait(facts.next, false, 10, 15), plain_wait(facts.next));
            return time.own + fetch_wait(facts.next, true, time.after, time.also);
        case TimeRule::copy_y:
            if (facts.y.is_zero()) return 210;  // the Y copied is 0
            return time.own + fetch_wait(facts.next, true, time.after, time.also);
        case TimeRule::integer_part:
            if (facts.x.is_zero()) return 240;
            if (normalized(facts.x).exponent >= 0) return std::max<std::uint32_t>(135, plain_wait(facts.next));
            return time.own + fetch_wait(facts.next, true, time.after, time.also);
        case TimeRule::fraction_part:
            if (is_whole(facts.x)) {
                const int exponent = normalized(facts.x).exponent;
                return exponent <= 4 ? 225 : exponent == 5 ? 210 : 195;
            }
            // Its own time and the wait for step 01's page, or a plain code's wait if longer.
            return std::max(by_exponent(kFraction, facts.x) + kTurn * fraction_leading_zeros(facts.x) + kTurn,
                            plain_wait(facts.next));
        case TimeRule::square_root:
            // A short root (√25) still waits for the next page as a plain code does.
            if (facts.x.is_zero()) return square_root_macro_cycles(facts.x, facts.short_ring);
            if (facts.short_ring)
                return std::max(square_root_macro_cycles(facts.x, true),
                                in_short_turns(120) + short_fetch_wait(facts.next, true, 3, 9));
            return std::max(square_root_macro_cycles(facts.x), plain_wait(facts.next));
        case TimeRule::power:
            // X^Y goes through ln X: quick when X is 1 or a power of ten, and when Y is 0.
            if (normalized(facts.x) == Decimal{false, kMantissaLimit / 10, 0}) return 210;
            if (is_power_of_ten(facts.x)) return 600;
            if (facts.y.is_zero()) return 796;
            return function_macro_cycles(facts.core, facts.x, facts.angle, facts.short_ring);
        case TimeRule::function: return function_macro_cycles(facts.core, facts.x, facts.angle, facts.short_ring);
        case TimeRule::go_to: {
            if (facts.short_ring) return short_jump_time(time, facts);
            // A loop's counter rewritten by the loop before takes a turn less.
            const bool rewrite_turn = !time.rewrites_while_jumping || !facts.jumped;
            const std::uint32_t counted = facts.rewritten && rewrite_turn ? kTurn : 0;
            if (!facts.jumped) return time.held - counted + fetch_wait(facts.next, true, 4, 8);
            const int page = page_of(address_step);
            return time.own - counted +
                   kTurn * static_cast<std::uint32_t>(in_page_turns(address_step) + (page >= time.after ? 1 : 0)) +
                   target_wait(facts.next, page, 2);
        }
        case TimeRule::return_from: return time.own + wait_for(facts, true, time.after, time.also);
        case TimeRule::indirect_go_to: return indirect_jump_time(facts, false);
        case TimeRule::indirect_go_sub: return indirect_jump_time(facts, true);
        case TimeRule::indirect_test:
            if (!facts.jumped) return 105 + fetch_wait(facts.next, true, 4, 15);
            return indirect_jump_time(facts, false);
        case TimeRule::indirect_store: {
            const auto named = static_cast<std::size_t>(facts.named);
            const std::uint32_t own =
                kIndirectStore[facts.through][named] - measured_rewrite_turn(facts) + rewrite_turn(facts);
            return own + fetch_wait(facts.next, true, 4, kStoreTurn[named]);
        }
        case TimeRule::indirect_recall: {
            const auto named = static_cast<std::size_t>(facts.named);
            const std::uint32_t own =
                kIndirectRecall[facts.through][named] - measured_rewrite_turn(facts) + rewrite_turn(facts);
            return own + fetch_wait(facts.next, true, 4, 8);
        }
        case TimeRule::stop: return time.own;
    }
    return time.own;
}

// A step fetched at a counter past A4 (the program run on past its end) takes
// longer: A5 to B1 three turns, from B2 on a turn, two in the third page. On
// the MK-54, past 97: 98 to B1 three of its turns, from B2 on two in the
// first two pages and one in the others.
std::uint32_t wrapped_turns(StepFacts::Wrapped wrapped, int next, bool short_ring) {
    switch (wrapped) {
        case StepFacts::Wrapped::no: return 0;
        case StepFacts::Wrapped::first: return 3;
        case StepFacts::Wrapped::later:
            if (short_ring) return page_of(next) < 2 ? 2 : 1;
            return page_of(next) == 2 ? 2 : 1;
    }
    return 0;
}

}  // namespace

std::uint32_t step_macro_cycles(const StepTime& time, const StepFacts& facts) {
    const std::uint32_t wrapped =
        time.rule == TimeRule::stop
            ? 0
            : (facts.short_ring ? kShortTurn : kTurn) * wrapped_turns(facts.next_wrapped, facts.next, facts.short_ring);
    return own_and_wait(time, facts) + wrapped;
}

std::uint32_t error_macro_cycles(int next, bool short_ring) {
    if (short_ring) return kShortErrorMacroCycles + short_fetch_wait(next, true, 3, 9);
    return kErrorMacroCycles + fetch_wait(next, true, 4, 10);
}

// R/S at a counter to С/П there takes 743 macro cycles and the wait for its
// page; on the MK-54 737.
std::uint32_t run_start_macro_cycles(int counter, bool short_ring) {
    if (short_ring) return 737 - in_short_turns(kStopMacroCycles) + short_fetch_wait(counter, true, 3, 12);
    return 743 - kStopMacroCycles + fetch_wait(counter, true, 4, 8);
}

namespace {

// The page from which a code waits a turn more on the MK-54, where the MK-61's
// waits from page after: the ring's order of pages is not the same.
int short_after(int after) { return after >= kShortAllPages ? kShortAllPages : std::max(after - 1, 0); }
int short_also(int also) {
    switch (also) {
        case 8: return 6;
        case 10: return 9;
        default: return also >= kShortAllPages ? kShortAllPages : std::max(also - 1, 0);
    }
}

}  // namespace

StepTime short_ring_step_time(std::uint8_t code, const StepTime& time) {
    if (time.rule == TimeRule::go_to) {
        StepTime row = time;
        row.own = static_cast<std::uint16_t>(in_short_turns(time.own));
        row.held = static_cast<std::uint16_t>(in_short_turns(time.held));
        row.after = static_cast<std::uint8_t>(short_after(time.after));
        // A jump that waits a turn more from every page waits another from the last.
        if (time.after == 0) {
            row.own = static_cast<std::uint16_t>(row.own + kShortTurn);
            row.after = 13;
        }
        // F L1 and F L2 take a turn more; F L2 no longer hides the rewrite of a
        // counter as typed while it waits for the ring.
        if (code == 0x5B || code == 0x58) row.own = static_cast<std::uint16_t>(row.own + kShortTurn);
        if (code == 0x58) row.rewrites_while_jumping = false;
        if (code == 0x5A) row.after = 12;  // F L3
        if (code == 0x5C) row.held = 196;  // F x<0
        return row;
    }
    if (time.rule != TimeRule::plain && time.rule != TimeRule::digit_entry && time.rule != TimeRule::sign_entry &&
        time.rule != TimeRule::stop && time.rule != TimeRule::return_from)
        return time;
    StepTime row = time;
    row.own = static_cast<std::uint16_t>(in_short_turns(time.own));
    if (code == 0x52) row.own = 196;  // В/О
    if (!time.in_page_wait) return row;
    row.after = static_cast<std::uint8_t>(short_after(time.after));
    row.also = static_cast<std::uint8_t>(short_also(time.also));
    if (code >= 0x40 && code <= 0x4E) {
        // A store waits for its register, which comes round a page earlier for
        // each register on; register e is register 0.
        const int r = code == 0x4E ? 0 : code - 0x40;
        row.own = code == 0x4E ? 126 : 112;
        row.after = 3;
        row.also = static_cast<std::uint8_t>(kShortAllPages - r);
    } else if (code == 0x66) {
        row.own = 210;  // ИП 6 takes as long as the registers after it
    } else if (code == 0x54) {
        row.after = 2;
        row.also = 3;
    } else if (code == 0x55 || code == 0x56) {
        row.after = 1;
        row.also = 3;
    }
    return row;
}

std::string calculator_time_text(std::uint64_t macro_cycles) {
    const double seconds = static_cast<double>(macro_cycles) * kSecondsPerMacroCycle;
    char text[64];
    const long long tenths = std::llround(seconds * 10);
    if (tenths < 600) {
        std::snprintf(text, sizeof text, "%lld.%lld s", tenths / 10, tenths % 10);
        return text;
    }
    const long long whole = std::llround(seconds);
    const long long hours = whole / 3600, minutes = whole / 60 % 60, rest = whole % 60;
    if (hours > 0)
        std::snprintf(text, sizeof text, "%lld h %lld min %lld s", hours, minutes, rest);
    else
        std::snprintf(text, sizeof text, "%lld min %lld s", minutes, rest);
    return text;
}

std::string step_seconds_text(std::uint64_t macro_cycles) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(macro_cycles) * kSecondsPerMacroCycle);
    return text;
}
