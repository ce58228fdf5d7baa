#include "calculator/functions.h"

#include <cmath>
#include <numbers>

namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;

long double to_radians(long double angle, AngleMode mode) {
    switch (mode) {
        case AngleMode::degrees: return angle * kPi / 180;
        case AngleMode::grads: return angle * kPi / 200;
        case AngleMode::radians: break;
    }
    return angle;
}

long double from_radians(long double angle, AngleMode mode) {
    switch (mode) {
        case AngleMode::degrees: return angle * 180 / kPi;
        case AngleMode::grads: return angle * 200 / kPi;
        case AngleMode::radians: break;
    }
    return angle;
}

std::uint64_t integer_square_root(std::uint64_t value) {
    auto root = static_cast<std::uint64_t>(std::sqrt(static_cast<long double>(value)));
    while (root * root > value) --root;
    while ((root + 1) * (root + 1) <= value) ++root;
    return root;
}

Outcome error() { return {Decimal{}, true}; }

}  // namespace

Outcome square_root(Decimal x) {
    x = normalized(x);
    if (x.negative) return error();
    if (x.is_zero()) return {};
    // An even exponent keeps the mantissa, an odd one moves a digit before the point.
    const bool odd = (x.exponent % 2) != 0;
    const std::uint64_t scaled = static_cast<std::uint64_t>(x.mantissa) * (odd ? 100'000'000ULL : 10'000'000ULL);
    const int exponent = (x.exponent - (odd ? 1 : 0)) / 2;
    std::uint64_t root = integer_square_root(scaled);
    Decimal result{false, 0, exponent};
    while (root >= kMantissaLimit) root /= 10, ++result.exponent;
    result.mantissa = static_cast<std::uint32_t>(root);
    return checked(result);
}

Outcome reciprocal(Decimal x) { return divide(decimal_from_integer(1), x); }

Outcome square(Decimal x) { return multiply(x, x); }

Outcome power_of_ten(Decimal x) { return from_long_double(std::pow(10.0L, to_long_double(x))); }

Outcome exponential(Decimal x) { return from_long_double(std::exp(to_long_double(x))); }

Outcome common_logarithm(Decimal x) {
    if (x.negative || x.is_zero()) return error();
    return from_long_double(std::log10(to_long_double(x)));
}

Outcome natural_logarithm(Decimal x) {
    if (x.negative || x.is_zero()) return error();
    return from_long_double(std::log(to_long_double(x)));
}

Outcome power(Decimal x, Decimal y) {
    if (x.negative || x.is_zero()) return error();
    return from_long_double(std::exp(to_long_double(y) * std::log(to_long_double(x))));
}

Outcome sine(Decimal x, AngleMode mode) { return from_long_double(std::sin(to_radians(to_long_double(x), mode))); }

Outcome cosine(Decimal x, AngleMode mode) { return from_long_double(std::cos(to_radians(to_long_double(x), mode))); }

Outcome tangent(Decimal x, AngleMode mode) {
    const long double angle = to_radians(to_long_double(x), mode);
    if (std::fabs(std::cos(angle)) < 1e-18L) return error();
    return from_long_double(std::tan(angle));
}

Outcome arcsine(Decimal x, AngleMode mode) {
    const long double value = to_long_double(x);
    if (value > 1 || value < -1) return error();
    return from_long_double(from_radians(std::asin(value), mode));
}

Outcome arccosine(Decimal x, AngleMode mode) {
    const long double value = to_long_double(x);
    if (value > 1 || value < -1) return error();
    return from_long_double(from_radians(std::acos(value), mode));
}

Outcome arctangent(Decimal x, AngleMode mode) {
    return from_long_double(from_radians(std::atan(to_long_double(x)), mode));
}

Decimal pi() { return Decimal{false, 31415926, 0}; }

Decimal sign_of(Decimal x) {
    x = normalized(x);
    if (x.is_zero()) return Decimal{};
    return decimal_from_integer(x.negative ? -1 : 1);
}

Decimal maximum(Decimal x, Decimal y) {
    if (normalized(x).is_zero() || normalized(y).is_zero()) return Decimal{};
    return compare(x, y) >= 0 ? normalized(x) : normalized(y);
}

namespace {

constexpr std::uint32_t kLowSeven = 0x0FFFFFFF;

Decimal with_leading_eight(std::uint32_t low_seven) { return from_nibbles(0x80000000u | (low_seven & kLowSeven)); }

}  // namespace

Decimal logical_and(Decimal y, Decimal x) { return with_leading_eight(mantissa_nibbles(y) & mantissa_nibbles(x)); }
Decimal logical_or(Decimal y, Decimal x) { return with_leading_eight(mantissa_nibbles(y) | mantissa_nibbles(x)); }
Decimal logical_xor(Decimal y, Decimal x) { return with_leading_eight(mantissa_nibbles(y) ^ mantissa_nibbles(x)); }

Decimal logical_not(Decimal x) {
    // Each nibble becomes 15 minus itself.
    return with_leading_eight(~mantissa_nibbles(x));
}

namespace {

// Splits |value| into its integer part and the first two decimals of the fraction.
Outcome sexagesimal_to_decimal(Decimal value, bool with_seconds) {
    const long double v = std::fabs(to_long_double(value));
    const long double whole = std::floor(v + 1e-12L);
    long double rest = (v - whole) * 100;
    long double minutes = std::floor(rest + 1e-9L);
    long double result = whole + minutes / 60;
    if (with_seconds) {
        const long double seconds = (rest - minutes) * 100;
        result += seconds / 3600;
    } else {
        result += (rest - minutes) / 60;
    }
    return from_long_double(value.negative ? -result : result);
}

Outcome decimal_to_sexagesimal(Decimal value, bool with_seconds) {
    const long double v = std::fabs(to_long_double(value));
    const long double whole = std::floor(v);
    long double minutes = (v - whole) * 60;
    long double result;
    if (with_seconds) {
        const long double whole_minutes = std::floor(minutes + 1e-9L);
        const long double seconds = (minutes - whole_minutes) * 60;
        result = whole + whole_minutes / 100 + seconds / 10000;
    } else {
        result = whole + minutes / 100;
    }
    return from_long_double(value.negative ? -result : result);
}

}  // namespace

Outcome to_degrees_minutes(Decimal degrees) { return decimal_to_sexagesimal(degrees, false); }
Outcome from_degrees_minutes(Decimal minutes) { return sexagesimal_to_decimal(minutes, false); }
Outcome to_degrees_minutes_seconds(Decimal degrees) { return decimal_to_sexagesimal(degrees, true); }
Outcome from_degrees_minutes_seconds(Decimal value) { return sexagesimal_to_decimal(value, true); }
