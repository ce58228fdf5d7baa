// sin, cos, tg and arcsin, arccos, arctg in the three angle modes.
#include "calculator/functions.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "calculator/function_digits.h"

namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;

constexpr const auto& kPowers = kPowersOfTen;

Outcome error() { return function_error(); }

// ---- The angles --------------------------------------------------------------
// Angles are reduced in quarter turns of 1.5707963 radians (so that π is
// 3.1415926 exactly) or 90 degrees, exactly; grads become degrees first (×
// 0.9 in eight digits). Past the middle of its quarter an angle is measured
// back from the quarter's end, so that both ends are exact.

constexpr std::int64_t kQuarterRadians = 15707963;  // × 10^-7
constexpr std::int64_t kQuarterDegrees = 900000000;

bool angle_too_large(Decimal x) { return normalized(x).exponent >= 10; }

// sin, cos and tg of an angle, as the calculator leaves them; tg of a right
// angle (cos 0) has no value.
struct SineCosine {
    Decimal sine, cosine, tangent;
    bool no_tangent = false;
};

// The angle's place in its quarter: the quarter (0..3), and the rest in
// units of 10^-decimals of the angle's own unit.
struct Quarter {
    int turn;
    std::int64_t rest, quarter;
    int decimals;
};

Quarter quarter_of(Decimal x, AngleMode mode) {
    x = absolute(normalized(x));
    const std::int64_t quarter = mode == AngleMode::radians ? kQuarterRadians : kQuarterDegrees;
    // Below 0.1 the angle is in the first half of its quarter as it stands.
    if (x.exponent < -1) return {0, x.mantissa, std::numeric_limits<std::int64_t>::max(), 7 - x.exponent};
    const int decimals = x.exponent < 0 ? 8 : 7;
    const std::int64_t units = whole_units(x, decimals);
    const std::int64_t scaled_quarter = decimals == 8 ? quarter * 10 : quarter;
    return {static_cast<int>(units / scaled_quarter % 4), units % scaled_quarter, scaled_quarter, decimals};
}

// Degrees become radians × 0.0174532925, to eight digits down.
long double in_radians(std::int64_t units, int decimals, bool degrees) {
    if (!degrees) return static_cast<long double>(units) / std::pow(10.0L, decimals);
    const auto product = static_cast<std::uint64_t>(units) * 174532925ULL;
    return to_long_double(eight_digits(false, product, -(decimals + 10), Rounding::toward_zero));
}

// The core gives the cotangent of an angle of the first octant, to eight
// digits; everything else follows from it in the calculator's own arithmetic,
// eight digits truncated: tg is 1 ÷ cot (tg 0.7 moves in steps of 7.1E-8, the
// unit of cot 0.7 = 1.1872418 times tg²), and with r = √(1 + cot²) the
// sine is 1 ÷ r and the cosine cot ÷ r (cos 0.01 is 0.9999501 because r keeps
// only 1.0000499). Past the middle of a quarter the same holds from the
// quarter's end, sine and cosine swapped and tg the cotangent itself.
// Below 1E-4 radians the core's cotangent is truncated (tg of every such
// angle observed agrees); above, its own error is about half a unit and
// rounding to the nearest agrees best (77 % of tg from 0.1 to π/4;
// tools/reference/functions/trig_search.py ranks these choices).
Decimal cotangent_core(long double angle) {
    return eight_digits(1 / std::tan(angle), angle < 1e-4L ? Rounding::toward_zero : Rounding::nearest);
}

// √(1 + c²) in eight digits. Once c² is past 1E16 the 1 is lost and the root
// is that of c² alone, taken on c scaled to keep c² within the exponents.
Decimal root_of_one_plus_square(Decimal c) {
    const Decimal one = decimal_from_integer(1);
    if (c.exponent < 20) return square_root(add(one, multiply(c, c).value).value).value;
    const int scale = c.exponent;
    c.exponent = 0;
    Decimal root = square_root(multiply(c, c).value).value;
    root.exponent += scale;
    return root;
}

struct InQuarter {
    Decimal sine, cosine, tangent, cotangent;
    bool no_cotangent = false;
};

InQuarter in_quarter(const Quarter& q, bool degrees) {
    const Decimal one = decimal_from_integer(1);
    if (q.rest == 0) return {Decimal{}, one, Decimal{}, Decimal{}, true};
    const bool past_middle = 2 * q.rest > q.quarter;
    const long double angle = in_radians(past_middle ? q.quarter - q.rest : q.rest, q.decimals, degrees);
    // Below 1E-99 radians (a tiny angle in degrees) the cotangent is past
    // what the arithmetic holds: sin and tg are the angle, cos is 1.
    if (angle < 1e-99L) {
        const Decimal tiny = eight_digits(angle, Rounding::toward_zero);
        return {tiny, one, tiny, Decimal{}, true};
    }
    const Decimal cotangent = cotangent_core(angle);
    const Decimal root = root_of_one_plus_square(cotangent);
    const Decimal near = divide(one, root).value, far = divide(cotangent, root).value;
    const Decimal reciprocal = divide(one, cotangent).value;
    if (past_middle) return {far, near, cotangent, reciprocal};
    return {near, far, reciprocal, cotangent};
}

SineCosine sine_cosine(Decimal x, AngleMode mode) {
    if (mode == AngleMode::grads) x = multiply(x, Decimal{false, 90000000, -1}).value;
    const bool degrees = mode != AngleMode::radians;
    const Quarter q = quarter_of(x, degrees ? AngleMode::degrees : AngleMode::radians);
    const InQuarter v = in_quarter(q, degrees);
    switch (q.turn) {
        case 1: return {v.cosine, negated(v.sine), negated(v.cotangent), v.no_cotangent};
        case 2: return {negated(v.sine), negated(v.cosine), v.tangent};
        case 3: return {negated(v.cosine), v.sine, negated(v.cotangent), v.no_cotangent};
        default: return {v.sine, v.cosine, v.tangent};
    }
}

// ---- The inverse functions -----------------------------------------------
// The core finds the angle to eight digits or, past π/4, the rest to π/2 to
// eight digits; such an angle is 1.5707963 less the rest and keeps seven
// decimals. A negative angle below ten keeps seven decimals (six in degrees
// and grads), rounded down. arcsin takes 1 − x² (x² in eight digits) to
// seven decimals. Degrees are the radians × 57.29578 in eight digits, from
// 90 past the middle; arccos is the quarter less arcsin.

constexpr Decimal kQuarterTurn{false, 15707963, 0};  // 1.5707963

// In units of 10^-18: exact for the angles below 4.
std::int64_t attounits(Decimal value) { return whole_units(value, 18); }

// In units of 10^-18, up, and whether any digit was below them.
std::int64_t attounits_up(Decimal value, bool* inexact = nullptr) {
    value = normalized(value);
    const int shift = value.exponent + 11;
    if (shift >= 0) return attounits(value);
    const std::int64_t unit = shift < -8 ? kMantissaLimit : kPowers[-shift];
    const bool rest = value.mantissa % unit != 0;
    if (inexact) *inexact = rest;
    return value.mantissa / unit + (rest ? 1 : 0);
}

Decimal from_attounits(std::int64_t units) {
    return eight_digits(units < 0, static_cast<std::uint64_t>(units < 0 ? -units : units), -18, Rounding::toward_zero);
}

// 1 − x² to seven decimals, half up, for 0 <= x <= 1, x² in eight digits.
long double one_less_square(Decimal x) {
    const Decimal square = multiply(x, x).value;
    const std::int64_t rest = kPowers[18] - attounits(square);
    return static_cast<long double>(round_half_up(rest, kPowers[11])) / 1e7L;
}

struct CoreAngle {
    bool from_quarter;
    Decimal part;  // the angle, or its rest to π/2
    long double angle;
};

// The angle and its rest to π/2, each computed as it is. In radians π/4
// itself goes the second way (arctg 1 is 0.7853981), in degrees the first
// (45.000002).
CoreAngle core_angle(long double angle, long double rest, AngleMode mode) {
    const bool past_middle = mode == AngleMode::radians ? angle >= kPi / 4 : angle > kPi / 4;
    return {past_middle, eight_digits(past_middle ? rest : angle, Rounding::nearest), angle};
}

// Below 1 arctg works from the cotangent, 1 ÷ x in eight digits truncated,
// and the core's angle is truncated while it is below 1E-4 radians: so every
// arctg of a small argument observed (1E-99 to 1E-5) comes out, where the
// angle of x itself rounded gave two in three. Above, as for 1 and more, the
// core's own last digit is not modelled and rounding agrees best.
CoreAngle arctangent_core(Decimal magnitude, AngleMode mode) {
    const long double x = to_long_double(magnitude);
    if (x == 0) return {false, Decimal{}, 0};
    const Decimal one = decimal_from_integer(1);
    if (compare(magnitude, one) >= 0) return core_angle(std::atan(x), std::atan(1 / x), mode);
    const long double angle = std::atan(1 / to_long_double(divide(one, magnitude).value));
    return {false, eight_digits(angle, angle < 1e-4L ? Rounding::toward_zero : Rounding::nearest), angle};
}

// Below the middle arcsin is arctg of x ÷ √(1 − x²), each step in eight
// digits truncated (1 − x² to seven decimals half up), through arctg's own
// path: every small argument observed agrees (1E-12 to 1E-5), and about half
// of those from 0.001 to 0.7 where the angle of x itself rounded gave a
// quarter. Past the middle the rest to π/2 is arctg of √(1 − x²) ÷ x the
// same way (arccos of 0.7 to 1, which is that rest, went from 11-46 % to
// about half).
CoreAngle arcsine_core(Decimal magnitude, AngleMode mode) {
    const long double rest = one_less_square(magnitude);
    if (rest <= 0) return {true, Decimal{}, kPi / 2};
    const Decimal root = square_root(eight_digits(rest, Rounding::nearest)).value;
    if (compare(magnitude, Decimal{false, 70710678, -1}) < 0)
        return arctangent_core(divide(magnitude, root).value, mode);
    const CoreAngle back = arctangent_core(divide(root, magnitude).value, mode);
    return {true, back.part, kPi / 2 - back.angle};
}

// A rest to the quarter below the eighth decimal of a radian.
bool below_eighth_decimal(Decimal part) { return !part.is_zero() && normalized(part).exponent < -8; }

// One unit of the last of the eight digits more.
Decimal one_unit_more(Decimal value) {
    value = normalized(value);
    if (++value.mantissa == kMantissaLimit) value.mantissa /= 10, ++value.exponent;
    return value;
}

// Seven decimals of 1.5707963 − part, down (or, for a negative angle, of its
// magnitude up).
Decimal quarter_less(Decimal part, bool negative) {
    bool inexact = false;
    const std::int64_t units = attounits(kQuarterTurn) - attounits_up(part, &inexact);
    const std::int64_t step = kPowers[11];
    if (!negative) return from_attounits(units - units % step);
    if (below_eighth_decimal(part)) return negated(one_unit_more(kQuarterTurn));
    const std::int64_t magnitude = units + (inexact ? 1 : 0);
    return from_attounits(-((magnitude + step - 1) / step * step));
}

// A negative angle below ten keeps seven decimals in radians, six otherwise,
// rounded down.
Decimal with_sign(Decimal angle, bool negative, AngleMode mode) {
    angle = normalized(angle);
    if (!negative || angle.is_zero()) return angle;
    angle.negative = true;
    if (angle.exponent >= 1) return angle;
    const int decimals = mode == AngleMode::radians ? 7 : 6;
    const int shift = angle.exponent - 7 + decimals;
    std::uint64_t units = angle.mantissa;
    bool rest = false;
    if (shift < 0) {
        const std::uint64_t unit = shift < -8 ? kMantissaLimit : static_cast<std::uint64_t>(kPowers[-shift]);
        rest = units % unit != 0;
        units = shift < -8 ? 0 : units / unit;
    }
    return eight_digits(true, units + (rest ? 1 : 0), -decimals, Rounding::toward_zero);
}

// whole − part to eight digits toward zero, from the exact difference: arctg
// of 1.2E8 and of 1E83 in degrees are 89.999999, where the calculator's
// subtraction would drop the part's digits first and give 90.
Decimal exactly_less(int whole, Decimal part, bool negative = false) {
    // In units of 10^-16, the part's digits below them taken up (down for a
    // negative angle, whose magnitude is rounded up).
    part = normalized(part);
    const int shift = part.exponent - 7 + 16;
    std::int64_t units = part.mantissa;
    if (shift >= 0) {
        units *= kPowers[shift];
    } else {
        const std::int64_t unit = shift < -8 ? kMantissaLimit : kPowers[-shift];
        units = units / unit + (!negative && units % unit != 0 ? 1 : 0);
    }
    const auto difference = static_cast<std::uint64_t>(whole * kPowers[16] - units);
    return eight_digits(negative, difference, -16, negative ? Rounding::down : Rounding::toward_zero);
}

// whole + part from the exact sum, its digits below the sixth decimal
// dropped and the rest to eight digits, a half up: 90 + part keeps six
// decimals as it is, 100 and more one digit fewer, rounded.
Decimal exactly_more(int whole, Decimal part) {
    part = normalized(part);
    const int shift = part.exponent - 7 + 16;
    std::int64_t units = part.mantissa;
    if (shift >= 0)
        units *= kPowers[shift];
    else
        units = shift < -8 ? 0 : units / kPowers[-shift];
    const auto sum = static_cast<std::uint64_t>((whole * kPowers[16] + units) / kPowers[10]);
    return eight_digits(false, sum, -6, Rounding::nearest);
}

// The angle of a core in the angle mode, signed.
Decimal in_mode(CoreAngle core, bool negative, AngleMode mode) {
    switch (mode) {
        case AngleMode::degrees: {
            const Decimal part = multiply(core.part, Decimal{false, 57295780, 1}).value;
            if (!core.from_quarter) return with_sign(part, negative, mode);
            if (!negative) return exactly_less(90, part);
            // Negative, the magnitude is rounded up; a rest below the eighth
            // decimal of a radian is lost and still takes a unit (arctg of
            // -1E86 is -90.000001).
            if (below_eighth_decimal(core.part)) return negated(one_unit_more(decimal_from_integer(90)));
            return exactly_less(90, part, true);
        }
        case AngleMode::grads: {
            // As in degrees, × 63.661977 (200 ÷ π) in eight digits: arctg 2.654507E-26 is
            // 1.6899116E-24, the angle's own grads rounded give 1.6899117E-24.
            const Decimal part = multiply(core.part, Decimal{false, 63661977, 1}).value;
            if (!core.from_quarter) return with_sign(part, negative, mode);
            if (!negative) return exactly_less(100, part);
            // Negative, the magnitude is rounded up; unlike degrees a rest
            // below the eighth decimal leaves 100 itself (arctg of -1E60).
            return exactly_less(100, part, true);
        }
        case AngleMode::radians: break;
    }
    if (core.from_quarter) return quarter_less(core.part, negative);
    return with_sign(core.part, negative, mode);
}

}  // namespace

Outcome sine(Decimal x, AngleMode mode) {
    if (angle_too_large(x)) return error();
    const Decimal value = sine_cosine(x, mode).sine;
    // The sine of a tiny angle in degrees is smaller still: below 1E-99 it is 0.
    return checked(normalized(x).negative ? negated(value) : value);
}

Outcome cosine(Decimal x, AngleMode mode) {
    if (angle_too_large(x)) return error();
    return {sine_cosine(x, mode).cosine, false};
}

Outcome tangent(Decimal x, AngleMode mode) {
    if (angle_too_large(x)) return error();
    const SineCosine value = sine_cosine(x, mode);
    if (value.no_tangent) return error();
    return checked(normalized(x).negative ? negated(value.tangent) : value.tangent);
}

Outcome arcsine(Decimal x, AngleMode mode) {
    x = normalized(x);
    if (compare(absolute(x), decimal_from_integer(1)) > 0) return error();
    return {in_mode(arcsine_core(absolute(x), mode), x.negative, mode), false};
}

Outcome arccosine(Decimal x, AngleMode mode) {
    x = normalized(x);
    if (compare(absolute(x), decimal_from_integer(1)) > 0) return error();
    const CoreAngle core = arcsine_core(absolute(x), mode);
    if (mode != AngleMode::radians) {
        // Near x = 1 the rest to the quarter is the angle itself.
        if (core.from_quarter && !x.negative) {
            if (mode == AngleMode::degrees) return multiply(core.part, Decimal{false, 57295780, 1});
            return multiply(core.part, Decimal{false, 63661977, 1});
        }
        const int quarter = mode == AngleMode::degrees ? 90 : 100;
        // For x above 0 the quarter less arcsin to eight digits from the exact
        // difference (arccos 7.6276999E-7 in grads is 99.999951, not 99.99995).
        if (!x.negative) return {exactly_less(quarter, arcsine(x, mode).value), false};
        // Below 0 the quarter plus arcsin of the magnitude: arccos of
        // -4.8887624E-12 is 90, of -4.8648148E-8 90.000002, of -4.5454463E-2
        // 92.605246 (truncated), of -7.8208691E-1 141.45205 (rounded), where
        // the quarter less the negative angle (its magnitude rounded up) gave
        // 90.000001, 90.000003, 92.605247 and 141.45204.
        return {exactly_more(quarter, arcsine(absolute(x), mode).value), false};
    }
    // The quarter less arcsin, or plus it, from the core's own digits.
    const std::int64_t quarter = attounits(kQuarterTurn);
    if (!x.negative) {
        if (core.from_quarter) return {core.part, false};
        // Below the middle too arccos is arctg of √(1 − x²) ÷ x (80 % -> 84 %
        // of arguments in radians, where the quarter less arcsin gave 17 %
        // from 0.5 to 0.7).
        if (!x.is_zero()) {
            const Decimal root = square_root(eight_digits(one_less_square(x), Rounding::nearest)).value;
            return {in_mode(arctangent_core(divide(root, x).value, mode), false, mode), false};
        }
        return {from_attounits(quarter - attounits_up(core.part)), false};
    }
    const std::int64_t angle = core.from_quarter ? quarter - attounits_up(core.part) : attounits(core.part);
    return {from_attounits(quarter + angle), false};
}

Outcome arctangent(Decimal x, AngleMode mode) {
    x = normalized(x);
    return {in_mode(arctangent_core(absolute(x), mode), x.negative, mode), false};
}

Decimal pi() { return Decimal{false, 31415926, 0}; }
