#include "calculator/decimal.h"

#include <cmath>

#include "calculator/nibble_arithmetic.h"

namespace {

constexpr const auto& kPowers = kPowersOfTen;

// Floor division, for values kept with their sign.
std::int64_t floor_divide(std::int64_t value, std::int64_t by) {
    std::int64_t q = value / by;
    if ((value % by != 0) && ((value < 0) != (by < 0))) --q;
    return q;
}

// Rounds value / by half up, in the signed sense (-2.5 gives -2), as the
// calculator's complement arithmetic does.
std::int64_t round_half_up(std::int64_t value, std::int64_t by) { return floor_divide(2 * value + by, 2 * by); }

// Rounds value / by half away from zero.
std::int64_t round_half_away(std::int64_t value, std::int64_t by) {
    const std::int64_t magnitude = (value < 0 ? -value : value) + by / 2;
    return value < 0 ? -(magnitude / by) : magnitude / by;
}

Decimal make(bool negative, std::int64_t mantissa, int exponent) {
    return Decimal{negative && mantissa != 0, static_cast<std::uint32_t>(mantissa), mantissa == 0 ? 0 : exponent};
}

}  // namespace

std::uint32_t mantissa_nibbles(const Decimal& value) {
    if (value.hexadecimal) return value.nibbles;
    std::uint32_t nibbles = 0, mantissa = value.mantissa;
    for (int shift = 0; shift < 32; shift += 4, mantissa /= 10) nibbles |= (mantissa % 10) << shift;
    return nibbles;
}

Decimal from_nibbles(std::uint32_t nibbles) {
    Decimal value;
    std::uint64_t mantissa = 0;
    bool above_nine = false;
    for (int shift = 28; shift >= 0; shift -= 4) {
        const std::uint32_t digit = (nibbles >> shift) & 15;
        above_nine |= digit > 9;
        mantissa = mantissa * 10 + digit;
    }
    value.mantissa = static_cast<std::uint32_t>(mantissa % kMantissaLimit);
    value.exponent = 0;
    value.hexadecimal = above_nine;
    value.nibbles = above_nine ? nibbles : 0;
    return value;
}

Decimal normalized(Decimal value) {
    value.hexadecimal = false;
    value.nibbles = 0;
    if (value.mantissa == 0) return Decimal{};
    while (value.mantissa < kMantissaLimit / 10) {
        value.mantissa *= 10;
        --value.exponent;
    }
    return value;
}

Decimal negated(Decimal value) {
    if (!value.is_zero()) value.negative = !value.negative;
    return value;
}

Decimal absolute(Decimal value) {
    value.negative = false;
    return value;
}

Outcome checked(Decimal value) {
    value = normalized(value);
    if (value.is_zero()) return {Decimal{}, false};
    if (value.exponent > kLargestExponent) return {value, true};
    if (value.exponent < kSmallestExponent) return {Decimal{}, false};
    return {value, false};
}

Outcome kept(Decimal value) {
    value = normalized(value);
    if (value.is_zero()) return {Decimal{}, false};
    value.exponent = (value.exponent % 1000 + 1500) % 1000 - 500;
    return {value, value.exponent > kLargestExponent};
}

int wrapped_exponent(int exponent) { return (exponent % 200 + 300) % 200 - 100; }

Decimal decimal_from_integer(std::int64_t value) {
    const bool negative = value < 0;
    std::uint64_t magnitude = negative ? static_cast<std::uint64_t>(-value) : static_cast<std::uint64_t>(value);
    int exponent = 7;
    while (magnitude >= kMantissaLimit) {
        magnitude /= 10;
        ++exponent;
    }
    return normalized(make(negative, static_cast<std::int64_t>(magnitude), exponent));
}

bool parse_decimal(const std::string& text, Decimal& value) {
    std::size_t i = 0;
    const bool negative = i < text.size() && (text[i] == '-' || text[i] == '+') ? text[i++] == '-' : false;
    std::int64_t mantissa = 0;
    int digits = 0, exponent = -1, any = 0;
    bool point = false;
    for (; i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == '.'); ++i) {
        if (text[i] == '.') {
            if (point) return false;
            point = true;
            continue;
        }
        ++any;
        const int digit = text[i] - '0';
        if (digits == 0 && digit == 0) {
            if (point) --exponent;
            continue;
        }
        if (digits < 8) mantissa = mantissa * 10 + digit, ++digits;
        if (!point) ++exponent;
    }
    if (any == 0) return false;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        const bool exponent_negative = i < text.size() && (text[i] == '-' || text[i] == '+') ? text[i++] == '-' : false;
        int typed = 0, exponent_digits = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            typed = typed * 10 + (text[i] - '0');
            if (++exponent_digits > 3) return false;
        }
        if (exponent_digits == 0) return false;
        exponent += exponent_negative ? -typed : typed;
    }
    if (i != text.size()) return false;
    for (; digits < 8 && mantissa != 0; ++digits) mantissa *= 10;
    value = make(negative, mantissa, exponent);
    return !checked(value).error;
}

Outcome add(Decimal a, Decimal b) {
    // Two negative operands are not modelled for digits above 9.
    if ((a.hexadecimal || b.hexadecimal) && !normalized(a).is_zero() && !normalized(b).is_zero()) {
        if (!a.negative && !b.negative) return add_nibbles(a, b);
        if (a.negative != b.negative) return add_signed_nibbles(a, b);
    }
    a = normalized(a);
    b = normalized(b);
    if (overflowed(a) && overflowed(b)) return {Decimal{}, true};
    if (a.is_zero()) return kept(b);
    if (b.is_zero()) return kept(a);
    if (a.exponent < b.exponent || (a.exponent == b.exponent && a.mantissa < b.mantissa)) std::swap(a, b);
    // One guard digit; the smaller operand is shifted into place a digit at a
    // time, each shift rounding half up (99.999999 + 1.2345678-02 is 100.01235).
    const int shift = a.exponent - b.exponent;
    const std::int64_t big = (a.negative ? -1 : 1) * static_cast<std::int64_t>(a.mantissa) * 10;
    std::int64_t small = (b.negative ? -1 : 1) * static_cast<std::int64_t>(b.mantissa) * 10;
    for (int i = 0; i < shift && i < 10; ++i) small = round_half_up(small, 10);
    if (shift >= 10) small = 0;
    std::int64_t sum = big + small;
    if (sum == 0) return {Decimal{}, false};
    int exponent = a.exponent;
    if (sum >= kPowers[9] || sum <= -kPowers[9]) {
        // A carry out of the first digit: both roundings go half away from zero (-9 + -2.0000005 is -11.000001).
        sum = round_half_away(sum, 10);
        sum = round_half_away(sum, 10);
        ++exponent;
    } else {
        sum = round_half_up(sum, 10);
    }
    if (sum >= kPowers[8] || sum <= -kPowers[8]) {
        sum /= 10;
        ++exponent;
    }
    const bool negative = sum < 0;
    return kept(make(negative, negative ? -sum : sum, exponent));
}

Outcome subtract(Decimal a, Decimal b) { return add(a, negated(b)); }

Outcome multiply(Decimal a, Decimal b) {
    if (overflowed(normalized(a)) && overflowed(normalized(b))) return {Decimal{}, true};
    return product(a, b);
}

Outcome product(Decimal a, Decimal b) {
    a = normalized(a);
    b = normalized(b);
    if (a.is_zero() || b.is_zero()) return {Decimal{}, false};
    // Nine digits of the product are kept when it has sixteen, and rounded to eight.
    std::int64_t product = static_cast<std::int64_t>(a.mantissa) * b.mantissa / kPowers[7];
    int exponent = a.exponent + b.exponent;
    if (product >= kPowers[8]) {
        product = (product + 5) / 10;
        ++exponent;
        if (product >= kPowers[8]) {
            product /= 10;
            ++exponent;
        }
    }
    return kept(make(a.negative != b.negative, product, exponent));
}

Outcome divide(Decimal a, Decimal b) {
    a = normalized(a);
    b = normalized(b);
    if (overflowed(a) && overflowed(b)) return {Decimal{}, true};
    if (b.is_zero()) return {Decimal{}, true};
    if (a.is_zero()) return {Decimal{}, false};
    std::int64_t quotient = static_cast<std::int64_t>(a.mantissa) * kPowers[8] / b.mantissa;
    int exponent = a.exponent - b.exponent;
    if (quotient >= kPowers[8])
        quotient /= 10;
    else
        --exponent;
    return kept(make(a.negative != b.negative, quotient, exponent));
}

int compare(Decimal a, Decimal b) {
    a = normalized(a);
    b = normalized(b);
    if (a.negative != b.negative) {
        if (a.is_zero() && b.is_zero()) return 0;
        return a.negative ? -1 : 1;
    }
    int magnitude = 0;
    if (a.is_zero() || b.is_zero())
        magnitude = a.is_zero() ? (b.is_zero() ? 0 : -1) : 1;
    else if (a.exponent != b.exponent)
        magnitude = a.exponent < b.exponent ? -1 : 1;
    else if (a.mantissa != b.mantissa)
        magnitude = a.mantissa < b.mantissa ? -1 : 1;
    return a.negative ? -magnitude : magnitude;
}

// The point is placed by the exponent's last two digits: [x] of 9E-146 is
// itself, as if it were 9E54.
Decimal integer_part(Decimal value) {
    // Digits above 9 stand after the point: the whole part is the first digit (8.FFFFFFF gives 8).
    if (value.hexadecimal && value.exponent == 0) {
        Decimal whole = from_nibbles(value.nibbles >> 28 << 28);
        whole.negative = value.negative;
        return whole;
    }
    value = normalized(value);
    const int exponent = wrapped_exponent(value.exponent);
    if (exponent < 0) return Decimal{};
    if (exponent >= 7) return value;
    const std::int64_t unit = kPowers[7 - exponent];
    return make(value.negative, value.mantissa / unit * unit, value.exponent);
}

Decimal fraction_part(Decimal value) {
    // The digits after the point move up as they are, the exponent becomes -1:
    // 8.FFFFFFF gives F.FFFFFF0 -01.
    if (value.hexadecimal && value.exponent == 0 && (value.nibbles >> 24 & 15) != 0) {
        Decimal fraction = from_nibbles(value.nibbles << 4);
        fraction.negative = value.negative;
        fraction.exponent = -1;
        return fraction;
    }
    Decimal fraction = subtract(value, integer_part(value)).value;
    // The fraction of a negative whole number is a negative zero (the display
    // shows -0.), unless it has eight digits before the point and more.
    const Decimal whole = normalized(value);
    if (fraction.is_zero() && whole.negative && wrapped_exponent(whole.exponent) < 7) fraction.negative = true;
    return fraction;
}

long double to_long_double(Decimal value) {
    const long double magnitude = static_cast<long double>(value.mantissa) * std::pow(10.0L, value.exponent - 7);
    return value.negative ? -magnitude : magnitude;
}

Outcome from_long_double(long double value) {
    if (!std::isfinite(value)) return {Decimal{}, true};
    if (value == 0) return {Decimal{}, false};
    const bool negative = value < 0;
    long double magnitude = negative ? -value : value;
    int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
    long double scaled = magnitude * std::pow(10.0L, 7 - exponent);
    // log10 may be one off near a power of ten.
    if (scaled >= 1e8L) scaled /= 10, ++exponent;
    if (scaled < 1e7L) scaled *= 10, --exponent;
    // A hair above the truncation point, so that 2.9999999999 read as 3 stays 3.
    std::int64_t mantissa = static_cast<std::int64_t>(std::floor(scaled + 1e-9L));
    if (mantissa >= kPowers[8]) mantissa /= 10, ++exponent;
    return checked(make(negative, mantissa, exponent));
}
