#include "calculator/function_times.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace {

// A function's time by the decade of its argument, -9 to 9 (beyond them the
// nearest), for a positive and a negative argument: the mean over arguments
// of eight random digits. Within a decade single arguments differ from it by
// a few hundredths (e^x and 10^x of more than 1, which reduce by ln 10 first,
// by up to a tenth).
using ByDecade = std::array<std::uint16_t, 19>;
struct DecadeTimes {
    FunctionCore core;
    AngleMode mode;
    ByDecade positive, negative;
};

constexpr DecadeTimes kDecadeTimes[] = {
#include "calculator/function_times.inc"
};
// The MK-54's: its ring turns in 14 macro cycles, and its digit loops do not
// scale with it (a median 0.992 of the MK-61's, by the function and decade).
constexpr DecadeTimes kShortRingDecadeTimes[] = {
#include "calculator/function_times_mk54.inc"
};

constexpr std::size_t kCoreCount = static_cast<std::size_t>(FunctionCore::to_degrees_minutes) + 1;
using RowIndex = std::array<std::array<int, 3>, kCoreCount>;

// The row of each core and angle mode, -1 where none was measured.
template <std::size_t N>
constexpr RowIndex row_index(const DecadeTimes (&rows)[N]) {
    RowIndex index{};
    for (auto& modes : index) modes = {-1, -1, -1};
    for (std::size_t i = 0; i < N; ++i)
        index[static_cast<std::size_t>(rows[i].core)][static_cast<std::size_t>(rows[i].mode)] = static_cast<int>(i);
    return index;
}
constexpr auto kRowIndex = row_index(kDecadeTimes);
constexpr auto kShortRingRowIndex = row_index(kShortRingDecadeTimes);

constexpr std::uint32_t kQuickFunction = 150;  // an argument the calculator answers at once
constexpr std::uint32_t kPower = 1509;         // x^y: the same to within 4 % over the arguments measured

std::uint32_t by_decade(FunctionCore core, AngleMode mode, const Decimal& x, bool short_ring) {
    const auto& modes = (short_ring ? kShortRingRowIndex : kRowIndex)[static_cast<std::size_t>(core)];
    int row = modes[static_cast<std::size_t>(mode)];
    if (row < 0) row = modes[static_cast<std::size_t>(AngleMode::radians)];  // the angle mode does not count
    if (row < 0) return kQuickFunction;
    const int exponent = normalized(x).exponent;
    const auto index = static_cast<std::size_t>(exponent < -9 ? 0 : exponent > 9 ? 18 : exponent + 9);
    const DecadeTimes& times = (short_ring ? kShortRingDecadeTimes : kDecadeTimes)[row];
    return (x.negative ? times.negative : times.positive)[index];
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

constexpr std::uint32_t kTurn = 15;  // macro cycles in which the memory ring turns once

// An angle in degrees or grads too large for quarter_turns that is a whole
// number of quarter turns in eight digits: grads become degrees by × 0.9 in
// eight digits, and a whole multiple of 90 is answered at once (sin
// -1.7346447E9 in degrees and sin 3.2144830E9 in grads take 346 and 377
// macro cycles, sin 1.2345678E9 and -4.0897001E8 in grads over 1000).
bool is_large_quarter_turn(const Decimal& x, AngleMode mode) {
    if (mode == AngleMode::radians || x.hexadecimal) return false;
    const Decimal n = normalized(x);
    std::uint64_t digits = n.mantissa;
    int exponent = n.exponent - 7;  // the value is digits x 10^exponent
    if (mode == AngleMode::grads) {
        digits *= 9;
        exponent -= 1;
        if (digits >= kMantissaLimit) {
            if (digits % 10 != 0) return false;  // the digit dropped leaves it off a whole number of degrees
            digits /= 10, exponent += 1;
        }
    }
    if (exponent < 0 || exponent > 10) return false;
    const std::uint64_t degrees = digits * static_cast<std::uint64_t>(kPowersOfTen[exponent]);
    return degrees >= 90'000 && degrees % 90 == 0;
}

// К °′→° and К °′″→° of a whole number have no minutes to convert: the time
// follows the count of its digits and its sign (ten numbers of each count and
// sign, and 0, all took these to the macro cycle). Eight digits and more are
// answered at once.
constexpr std::uint16_t kWholeFromMinutes[2][8] = {{255, 270, 285, 285, 300, 300, 225, 135},
                                                   {270, 270, 285, 285, 300, 315, 225, 135}};
constexpr std::uint16_t kWholeFromSeconds[2][8] = {{450, 465, 495, 511, 435, 435, 360, 135},
                                                   {465, 480, 495, 511, 450, 450, 377, 135}};

// The time of a whole number of degrees and minutes, 0 where x is not one.
std::uint32_t whole_degrees_macro_cycles(FunctionCore core, const Decimal& x) {
    if (x.hexadecimal || !is_whole(x)) return 0;
    const int exponent = x.is_zero() ? 0 : normalized(x).exponent;
    // A count of digits only from 1 to 8: a value past what the display shows may hold any exponent.
    if (exponent < 0 || exponent > 7) return 0;
    const auto& times = core == FunctionCore::from_degrees_minutes ? kWholeFromMinutes : kWholeFromSeconds;
    return times[x.negative && !x.is_zero() ? 1 : 0][exponent];
}

// Answers given at once still convert the angle: a few turns more in degrees
// and more again in grads.
struct ByMode {
    std::uint16_t radians, degrees, grads;
    std::uint32_t in(AngleMode mode) const {
        return mode == AngleMode::degrees ? degrees : mode == AngleMode::grads ? grads : radians;
    }
};
constexpr ByMode kSineOfZero{285, 300, 330};
constexpr ByMode kCosineOfZero{210, 240, 255};
constexpr ByMode kTangentOfZero{136, 136, 150};
constexpr ByMode kArcsineOfZero{285, 300, 331};
constexpr ByMode kArccosineOfZero{285, 315, 330};
constexpr ByMode kArctangentOfZero{136, 135, 167};
constexpr ByMode kArcOfOne{225, 240, 270};  // arcsin and arccos of 1 and -1

constexpr std::uint32_t kWholePowerOfTen = 135;   // 10^x of a whole number
constexpr std::uint32_t kLogarithmOfPower = 136;  // ln of 10^n, n from -9 to 9

std::uint32_t of_zero(FunctionCore core, AngleMode mode) {
    switch (core) {
        case FunctionCore::sine: return kSineOfZero.in(mode);
        case FunctionCore::cosine: return kCosineOfZero.in(mode);
        case FunctionCore::tangent: return kTangentOfZero.in(mode);
        case FunctionCore::arcsine: return kArcsineOfZero.in(mode);
        case FunctionCore::arccosine: return kArccosineOfZero.in(mode);
        case FunctionCore::arctangent: return kArctangentOfZero.in(mode);
        case FunctionCore::exponential: return kQuickFunction;
        default: return 0;
    }
}

}  // namespace

std::uint32_t function_macro_cycles(FunctionCore core, const Decimal& x, AngleMode mode, bool short_ring) {
    const bool zero = x.is_zero();
    // The MK-54's quick answers keep the MK-61's radians times: not observed on it.
    if (zero && !x.hexadecimal && !short_ring)
        if (const std::uint32_t quick = of_zero(core, mode)) return quick;
    if (core == FunctionCore::sine || core == FunctionCore::cosine || core == FunctionCore::tangent) {
        const int quarters = quarter_turns(x, mode);
        // sin and cos of 0, a quarter, a half turn; more turns take one reduction more.
        if (quarters >= 4) return 525;
        if (quarters >= 0 && core != FunctionCore::tangent)
            return (quarters % 2 == 0) == (core == FunctionCore::sine) ? 285 : 210;
        if (quarters < 0 && is_large_quarter_turn(x, mode)) return core == FunctionCore::tangent ? 180 : 330;
    }
    switch (core) {
        case FunctionCore::power_of_ten:
            if (is_whole(x)) return short_ring ? kQuickFunction : kWholePowerOfTen;
            break;
        case FunctionCore::exponential:
        case FunctionCore::tangent:
        case FunctionCore::arctangent:
            if (zero) return kQuickFunction;
            break;
        case FunctionCore::natural_logarithm:
            if (is_power_of_ten(x))
                return !short_ring && std::abs(normalized(x).exponent) <= 9 ? kLogarithmOfPower : kQuickFunction;
            break;
        case FunctionCore::common_logarithm:
            if (is_power_of_ten(x)) return kQuickFunction;
            break;
        case FunctionCore::power: return kPower;  // the machine gives the quick cases
        case FunctionCore::arcsine:
        case FunctionCore::arccosine:
            if (zero) return 285;
            if (is_power_of_ten(x) && normalized(x).exponent == 0)
                return kArcOfOne.in(short_ring ? AngleMode::radians : mode);
            break;
        case FunctionCore::from_degrees_minutes:
        case FunctionCore::from_degrees_minutes_seconds:
            if (const std::uint32_t whole = short_ring ? 0 : whole_degrees_macro_cycles(core, x)) return whole;
            break;
        case FunctionCore::to_degrees_minutes:
        case FunctionCore::none: return kQuickFunction;
        default: break;
    }
    return by_decade(core, mode, x, short_ring);
}

std::uint32_t square_root_macro_cycles(const Decimal& x, bool short_ring) {
    if (x.is_zero()) return kQuickFunction;
    const Outcome root = square_root(x);
    std::uint32_t digit_sum = 0;
    for (std::uint32_t digits = normalized(root.value).mantissa; digits > 0; digits /= 10) digit_sum += digits % 10;
    // 110 and 3.5 per subtraction, up to the next whole turn (in half cycles);
    // on the MK-54's ring of 14, 107 and the turns of 14.
    const std::uint32_t turn = short_ring ? 14 : kTurn;
    return ((short_ring ? 214 : 220) + 7 * digit_sum + 2 * turn - 1) / (2 * turn) * turn;
}
