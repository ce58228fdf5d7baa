#pragma once

#include <cstdint>
#include <string>

// A number as the calculator keeps it: a sign, eight decimal mantissa digits
// and the exponent of the first of them. The value is mantissa x 10^(exponent - 7).
// Results of arithmetic are normalised (a first digit other than 0); the
// indirect addressing rewrite leaves a register unnormalised (123 as 00000123, exponent 7).
struct Decimal {
    bool negative = false;
    std::uint32_t mantissa = 0;  // 0 to 99 999 999
    int exponent = 0;
    // The logical operations leave digits above 9 ("8.FFFFFFF"): then the
    // eight digits are these nibbles, most significant first, and mantissa
    // holds their value as the arithmetic sees it.
    bool hexadecimal = false;
    std::uint32_t nibbles = 0;

    bool is_zero() const { return mantissa == 0 && !hexadecimal; }
    bool operator==(const Decimal&) const = default;
};

// The eight mantissa digits as nibbles, most significant first.
std::uint32_t mantissa_nibbles(const Decimal& value);
// A number of eight nibbles and exponent 0, as the logical operations give it.
Decimal from_nibbles(std::uint32_t nibbles);

inline constexpr std::uint32_t kMantissaLimit = 100'000'000;  // 10^8
inline constexpr int kLargestExponent = 99;
inline constexpr int kSmallestExponent = -99;

// 10^0 to 10^18, every power a signed 64-bit number holds.
inline constexpr std::int64_t kPowersOfTen[] = {
    1,
    10,
    100,
    1000,
    10000,
    100000,
    1000000,
    10000000,
    100000000,
    1000000000,
    10000000000LL,
    100000000000LL,
    1000000000000LL,
    10000000000000LL,
    100000000000000LL,
    1000000000000000LL,
    10000000000000000LL,
    100000000000000000LL,
    1000000000000000000LL,
};

// What an operation gives: a value, or the error the display shows as ЕГГОГ.
// A result too large has its value and the error both: arithmetic keeps it
// (the display shows ЕГГОГ while a program goes on with it), the functions
// stop there.
struct Outcome {
    Decimal value;
    bool error = false;
};

// Beyond the exponents the display can show.
inline bool overflowed(const Decimal& value) { return value.exponent > 99 && value.mantissa != 0; }
// Below them: arithmetic keeps such a value (9E-146); the display reads one
// down to 1E-199 as 0 (below that it lights stray digits).
inline bool shown_as_zero(const Decimal& value) {
    return value.mantissa != 0 && value.exponent < kSmallestExponent && value.exponent >= -199;
}

Decimal normalized(Decimal value);
Decimal negated(Decimal value);
Decimal absolute(Decimal value);
// An exponent beyond 99 is an error, one below -99 gives 0.
Outcome checked(Decimal value);
// An arithmetic result: beyond 99 an error that keeps the value, below -99
// kept as it is. The exponent is kept in three digits, as tens complement.
Outcome kept(Decimal value);
// The exponent as the operations read that take only its last two digits
// and its sign (√, [x]): modulo 200, from -100 to 99.
int wrapped_exponent(int exponent);

Decimal decimal_from_integer(std::int64_t value);
// "1.5", "-2", "3E-4", "-1.25e10": the digits beyond the eighth are dropped.
bool parse_decimal(const std::string& text, Decimal& value);

// The calculator's own arithmetic, digit for digit.
Outcome add(Decimal a, Decimal b);
Outcome subtract(Decimal a, Decimal b);
Outcome multiply(Decimal a, Decimal b);
// The product without multiply's refusal of two operands too large to show:
// x² squares one (4E198 gives 1.6E397).
Outcome product(Decimal a, Decimal b);
Outcome divide(Decimal a, Decimal b);

// -1, 0 or 1 by value.
int compare(Decimal a, Decimal b);

// The integer part (toward zero) and the fraction.
Decimal integer_part(Decimal value);
Decimal fraction_part(Decimal value);

// For the functions the calculator computes by its own series: near, not exact.
long double to_long_double(Decimal value);
// Truncated to eight digits, as the calculator leaves a function's result.
Outcome from_long_double(long double value);
