#include "calculator/step_time.h"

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

// A function's whole time by the exponent of its argument, -9 to 9 (beyond
// them the nearest), the mean over arguments of eight random digits; single
// arguments differ from it by up to a tenth.
using ByExponent = std::array<std::uint16_t, 19>;
struct AngleTimes {
    ByExponent radians, degrees, grads;
};

constexpr ByExponent kPowerOfTen = {324, 522, 510, 530, 510, 578, 664, 705, 796, 732,
                                    810, 810, 810, 810, 810, 810, 810, 810, 810};
constexpr ByExponent kExponential = {385, 580, 566, 569, 560, 595, 693, 730, 783, 774,
                                     792, 820, 820, 820, 820, 820, 820, 820, 820};
constexpr ByExponent kCommonLogarithm = {736, 751, 744, 766, 752, 776, 752, 728, 744, 766,
                                         735, 762, 780, 780, 773, 704, 746, 780, 744};
constexpr ByExponent kNaturalLogarithm = {721, 744, 709, 725, 730, 710, 706, 706, 680, 690,
                                          690, 690, 696, 725, 715, 694, 712, 716, 744};
constexpr ByExponent kSquareRoot = {270, 218, 236, 240, 255, 225, 240, 236, 230, 220,
                                    248, 230, 255, 230, 248, 239, 245, 240, 240};
constexpr ByExponent kFromDegreesMinutes = {312, 293, 304, 305, 301, 293, 300, 290, 290, 305,
                                            324, 312, 328, 310, 316, 232, 150, 150, 150};
constexpr ByExponent kFromDegreesMinutesSeconds = {484, 476, 495, 491, 491, 488, 465, 511, 495, 556,
                                                   549, 542, 525, 480, 450, 363, 150, 150, 150};
constexpr ByExponent kToDegreesMinutesSeconds = {150, 150, 150, 150, 150, 150, 150, 180, 169, 195,
                                                 195, 180, 180, 176, 165, 164, 154, 150, 150};
// K {x}: its own time, the wait for the next page comes on top.
constexpr ByExponent kFraction = {120, 120, 120, 120, 120, 120, 120, 120, 120, 120,
                                  120, 139, 139, 154, 165, 179, 165, 165, 165};
constexpr AngleTimes kArcsine = {
    {458, 649, 626, 619, 622, 900, 923, 949, 968, 968, 968, 968, 968, 968, 968, 968, 968, 968, 968},
    {499, 686, 668, 652, 660, 935, 966, 987, 1005, 1005, 1005, 1005, 1005, 1005, 1005, 1005, 1005, 1005, 1005},
    {556, 840, 724, 694, 702, 1001, 1016, 1046, 1036, 1036, 1036, 1036, 1036, 1036, 1036, 1036, 1036, 1036, 1036}};
constexpr AngleTimes kArccosine = {
    {488, 758, 638, 630, 622, 908, 927, 972, 953, 953, 953, 953, 953, 953, 953, 953, 953, 953, 953},
    {522, 791, 671, 671, 656, 946, 968, 1006, 991, 991, 991, 991, 991, 991, 991, 991, 991, 991, 991},
    {563, 744, 728, 724, 702, 983, 1031, 1031, 1046, 1046, 1046, 1046, 1046, 1046, 1046, 1046, 1046, 1046, 1046}};
constexpr AngleTimes kArctangent = {
    {240, 420, 420, 428, 439, 484, 556, 619, 690, 649, 581, 507, 442, 386, 394, 396, 480, 199, 199},
    {278, 461, 458, 465, 472, 526, 600, 660, 724, 683, 622, 549, 480, 428, 431, 434, 510, 232, 236},
    {327, 510, 518, 510, 507, 574, 649, 705, 780, 721, 671, 604, 518, 469, 469, 483, 570, 289, 289}};
constexpr AngleTimes kSine = {
    {488, 720, 671, 649, 679, 728, 836, 862, 908, 930, 935, 908, 930, 938, 972, 914, 912, 908, 946},
    {570, 574, 686, 766, 766, 739, 706, 814, 881, 960, 1005, 976, 1005, 976, 998, 926, 953, 1016, 830},
    {619, 582, 593, 792, 795, 776, 788, 844, 897, 950, 994, 990, 982, 1016, 991, 1053, 1020, 915, 908}};
constexpr AngleTimes kCosine = {
    {491, 698, 641, 626, 652, 702, 788, 885, 896, 874, 922, 941, 942, 927, 979, 914, 964, 946, 950},
    {540, 526, 671, 713, 706, 694, 694, 818, 818, 946, 976, 1009, 991, 990, 968, 1004, 987, 863, 866},
    {589, 592, 624, 762, 732, 732, 758, 855, 915, 961, 1002, 1028, 1050, 982, 1028, 1030, 1006, 923, 896}};
constexpr AngleTimes kTangent = {
    {218, 424, 420, 420, 424, 496, 578, 649, 720, 683, 717, 709, 706, 705, 709, 728, 694, 747, 709},
    {266, 274, 364, 476, 469, 480, 503, 567, 668, 705, 672, 751, 747, 717, 766, 723, 780, 612, 755},
    {308, 308, 578, 518, 495, 514, 522, 634, 652, 758, 784, 776, 792, 758, 780, 758, 807, 810, 805}};
constexpr std::uint32_t kPower = 1509;  // x^y: the same to within 4 % over the arguments measured

constexpr std::uint32_t kQuickFunction = 150;  // an argument the calculator answers at once

std::uint32_t by_exponent(const ByExponent& table, const Decimal& x) {
    const int exponent = normalized(x).exponent;
    const int index = exponent < -9 ? 0 : exponent > 9 ? 18 : exponent + 9;
    return table[static_cast<std::size_t>(index)];
}

const ByExponent& in_mode(const AngleTimes& times, AngleMode mode) {
    switch (mode) {
        case AngleMode::degrees: return times.degrees;
        case AngleMode::grads: return times.grads;
        case AngleMode::radians: break;
    }
    return times.radians;
}

bool is_whole(const Decimal& value) { return integer_part(value) == value; }

// A mantissa of 1: a power of ten.
bool is_power_of_ten(const Decimal& value) { return normalized(value).mantissa == kMantissaLimit / 10; }

// The number of quarter turns an angle is, when it is one exactly (to the
// eight digits kept): the calculator answers those at once; -1 otherwise.
int quarter_turns(const Decimal& x, AngleMode mode) {
    const long double quarter = mode == AngleMode::degrees ? 90.0L
                                : mode == AngleMode::grads ? 100.0L
                                                           : 1.57079632679489661923L;
    if (x.is_zero()) return 0;
    const long double turns = std::fabs(to_long_double(x)) / quarter;
    const long double nearest = std::floor(turns + 0.5L);
    // A small argument is no quarter turn: only 0 itself is answered at once.
    if (nearest < 1 || nearest > 1000 || std::fabs(turns - nearest) > 1e-7L * nearest) return -1;
    return static_cast<int>(nearest);
}

std::uint32_t function_time(FunctionCore core, const Decimal& x, AngleMode mode) {
    const bool zero = x.is_zero();
    if (core == FunctionCore::sine || core == FunctionCore::cosine || core == FunctionCore::tangent) {
        const int quarters = quarter_turns(x, mode);
        // sin and cos of 0, a quarter, a half turn; more turns take one reduction more.
        if (quarters >= 4) return 525;
        if (quarters >= 0 && core != FunctionCore::tangent)
            return (quarters % 2 == 0) == (core == FunctionCore::sine) ? 285 : 210;
    }
    switch (core) {
        case FunctionCore::power_of_ten: return is_whole(x) ? kQuickFunction : by_exponent(kPowerOfTen, x);
        case FunctionCore::exponential: return zero ? kQuickFunction : by_exponent(kExponential, x);
        case FunctionCore::common_logarithm:
            return is_power_of_ten(x) ? kQuickFunction : by_exponent(kCommonLogarithm, x);
        case FunctionCore::natural_logarithm:
            return is_power_of_ten(x) ? kQuickFunction : by_exponent(kNaturalLogarithm, x);
        case FunctionCore::power: return kPower;  // the machine gives the quick cases below
        case FunctionCore::sine: return by_exponent(in_mode(kSine, mode), x);
        case FunctionCore::cosine: return by_exponent(in_mode(kCosine, mode), x);
        case FunctionCore::tangent: return zero ? kQuickFunction : by_exponent(in_mode(kTangent, mode), x);
        case FunctionCore::arcsine:
            return zero ? 285 : is_power_of_ten(x) && x.exponent == 0 ? 225 : by_exponent(in_mode(kArcsine, mode), x);
        case FunctionCore::arccosine:
            return zero ? 285 : is_power_of_ten(x) && x.exponent == 0 ? 225 : by_exponent(in_mode(kArccosine, mode), x);
        case FunctionCore::arctangent: return zero ? kQuickFunction : by_exponent(in_mode(kArctangent, mode), x);
        case FunctionCore::from_degrees_minutes: return by_exponent(kFromDegreesMinutes, x);
        case FunctionCore::from_degrees_minutes_seconds: return by_exponent(kFromDegreesMinutesSeconds, x);
        case FunctionCore::to_degrees_minutes_seconds: return by_exponent(kToDegreesMinutesSeconds, x);
        case FunctionCore::to_degrees_minutes:
        case FunctionCore::none: break;
    }
    return kQuickFunction;
}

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
            also = 10;
            break;
    }
    return own + fetch_wait(facts.next, true, time.after, also);
}

std::uint32_t own_and_wait(const StepTime& time, const StepFacts& facts) {
    const int address_step = facts.counter + 1;
    switch (time.rule) {
        case TimeRule::plain:
            return time.own + (time.in_page_wait || time.after < 15 || time.also < 15
                                   ? fetch_wait(facts.next, time.in_page_wait, time.after, time.also)
                                   : 0);
        case TimeRule::digit_entry: return digit_entry_time(time, facts);
        case TimeRule::sign_entry:
            return (facts.digit == StepFacts::Digit::exponent ? 120 : 165) +
                   fetch_wait(facts.next, true, time.after, time.also);
        // On 0 these take slower paths, some whose time does not depend on the page.
        case TimeRule::to_degrees_minutes:
            if (facts.x.is_zero()) return 150 + fetch_wait(facts.next, false, 10, 15);
            return time.own + fetch_wait(facts.next, true, time.after, time.also);
        case TimeRule::copy_y:
            if (facts.y.is_zero()) return 210;  // the Y copied is 0
            return time.own + fetch_wait(facts.next, true, time.after, time.also);
        case TimeRule::integer_part:
            if (facts.x.is_zero()) return 240;
            if (normalized(facts.x).exponent >= 0) return 135 + fetch_wait(facts.next, false, 4, 10);
            return time.own + fetch_wait(facts.next, true, time.after, time.also);
        case TimeRule::fraction_part:
            if (is_whole(facts.x)) {
                const int exponent = normalized(facts.x).exponent;
                return exponent <= 4 ? 225 : exponent == 5 ? 210 : 195;
            }
            return by_exponent(kFraction, facts.x) + fetch_wait(facts.next, true, 4, 10);
        case TimeRule::square_root: return facts.x.is_zero() ? kQuickFunction : by_exponent(kSquareRoot, facts.x);
        case TimeRule::power:
            // X^Y goes through ln X: quick when X is 1 or a power of ten, and when Y is 0.
            if (normalized(facts.x) == Decimal{false, kMantissaLimit / 10, 0}) return 210;
            if (is_power_of_ten(facts.x)) return 600;
            if (facts.y.is_zero()) return 796;
            return function_time(facts.core, facts.x, facts.angle);
        case TimeRule::function: return function_time(facts.core, facts.x, facts.angle);
        case TimeRule::go_to: {
            // A loop's counter rewritten by the loop before takes a turn less.
            const bool rewrite_turn = !time.rewrites_while_jumping || !facts.jumped;
            const std::uint32_t counted = facts.rewritten && rewrite_turn ? kTurn : 0;
            if (!facts.jumped) return time.held - counted + fetch_wait(facts.next, true, 4, 8);
            const int page = page_of(address_step);
            return time.own - counted +
                   kTurn * static_cast<std::uint32_t>(in_page_turns(address_step) + (page >= time.after ? 1 : 0)) +
                   target_wait(facts.next, page, 2);
        }
        case TimeRule::return_from: return time.own + fetch_wait(facts.next, true, time.after, time.also);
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
// longer: A5 to B1 three turns, from B2 on a turn, two in the third page.
std::uint32_t wrapped_turns(StepFacts::Wrapped wrapped, int next) {
    switch (wrapped) {
        case StepFacts::Wrapped::no: return 0;
        case StepFacts::Wrapped::first: return 3;
        case StepFacts::Wrapped::later: return page_of(next) == 2 ? 2 : 1;
    }
    return 0;
}

}  // namespace

std::uint32_t step_macro_cycles(const StepTime& time, const StepFacts& facts) {
    const std::uint32_t wrapped =
        time.rule == TimeRule::stop ? 0 : kTurn * wrapped_turns(facts.next_wrapped, facts.next);
    return own_and_wait(time, facts) + wrapped;
}

// R/S at a counter to С/П there takes 743 macro cycles and the wait for its page.
std::uint32_t error_macro_cycles(int next) { return kErrorMacroCycles + fetch_wait(next, true, 4, 10); }

std::uint32_t run_start_macro_cycles(int counter) { return 743 - kStopMacroCycles + fetch_wait(counter, true, 4, 8); }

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
