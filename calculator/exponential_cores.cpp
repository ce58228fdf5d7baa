#include <cmath>
#include <cstdint>
#include <iterator>

#include "calculator/function_digits.h"
#include "calculator/functions.h"

// The exponential and logarithm family: e^x, 10^x, ln, lg and x^y.

namespace {

constexpr const auto& kPowers = kPowersOfTen;

Outcome error() { return function_error(); }

// 1 ÷ value in the calculator's division; the cores let a result reach 1E-100.
Decimal reciprocal_of_result(Decimal value) {
    Decimal quotient = divide(decimal_from_integer(10), value).value;
    --quotient.exponent;
    return quotient;
}

// ---- e^x and 10^x ---------------------------------------------------------
// Both go through e^y of an eight-digit y below ln 10. e^x takes x ÷
// 2.3025851 to eight digits as the power of ten (its whole part loses a unit
// of the eighth decimal for each unit it has); the power's fraction f, times
// 2.3025851 in the calculator's product, is y. 10^x takes its own fraction.
// Decided on the observations: from y = 1 on (x = 0.4343, where 10^x reaches
// e) the results move in steps of the eighth digit of y and lie a few units
// below e^y. A negative power is 1 ÷ the positive one.

constexpr std::uint32_t kLn10 = 23025851;  // 2.3025851

// The whole part of a number below 100, counted exactly: as a long double
// product it may fall just short of the integer (it does in WebAssembly).
int whole_of(Decimal x) {
    if (x.exponent < 0) return 0;
    return static_cast<int>(x.mantissa / static_cast<std::uint64_t>(kPowers[7 - x.exponent]));
}

// e^(f × ln 10) for a fraction f of eight decimals (in units of 10^-8), to
// eight digits. y = f × 2.3025851 is exact below 1 (keeping eight digits of it
// there loses 0.3 % of the results); from 1 on the calculator keeps y to eight
// digits, to the nearest, a half down (10^0.5 is 3.1622775 and 10^-1.5
// 3.1622778E-2, from y = 1.1512925), and the result is 1 ÷ e^-y, e^-y to the
// nearest eight digits, in the calculator's division: on the training
// arguments of 10^x from 0.4343 to 1, e^y to the nearest agrees on 13 %, this
// on 54 % (e^-y rounded up, 56 %, misses e^-1.5 = 0.22313016).
Decimal power_of_ten_of_fraction(std::uint64_t fraction_units) {
    const std::uint64_t y_units = fraction_units * kLn10;  // units of 10^-15
    constexpr std::uint64_t kOne = 1'000'000'000'000'000ULL;
    if (y_units < kOne) return eight_digits(std::exp(static_cast<long double>(y_units) * 1e-15L), Rounding::nearest);
    constexpr std::uint64_t kUnit = kOne / 10'000'000;  // 10^-7
    const std::uint64_t y_eight_digits = (y_units + kUnit / 2 - 1) / kUnit;
    const Decimal reciprocal =
        eight_digits(std::exp(-static_cast<long double>(y_eight_digits) * 1e-7L), Rounding::nearest);
    return divide(decimal_from_integer(1), reciprocal).value;
}

// 10^(whole + fraction), the fraction in units of 10^-8, or an error from 1E100 on.
Outcome power_of_ten_of(int whole, std::uint64_t fraction_units) {
    Decimal result = fraction_units == 0 ? decimal_from_integer(1) : power_of_ten_of_fraction(fraction_units);
    result.exponent += whole;
    if (result.exponent > kLargestExponent) return error();
    return {result, false};
}

Outcome positive_exponential(Decimal x) {
    if (x.is_zero()) return {decimal_from_integer(1), false};
    // Eight digits of the quotient, toward zero, as the division leaves them.
    const Decimal power = divide(x, Decimal{false, kLn10, 0}).value;
    if (power.exponent >= 2) return error();
    const int whole = whole_of(power);
    return power_of_ten_of(whole, static_cast<std::uint64_t>(whole_units(fraction_part(power), 8) + whole));
}

Outcome positive_power_of_ten(Decimal x) {
    if (x.exponent >= 2) return error();
    const int whole = whole_of(x);
    return power_of_ten_of(whole, static_cast<std::uint64_t>(whole_units(fraction_part(x), 8)));
}

Outcome with_negative_power(Decimal x, Outcome (*positive)(Decimal)) {
    x = normalized(x);
    const Outcome result = positive(absolute(x));
    if (result.error || !x.negative) return result;
    return {reciprocal_of_result(result.value), false};
}

// ---- ln ----------------------------------------------------------------------
// The mantissa's logarithm by pseudo-division, in exact decimal fixed point:
// z starts at 1 and is multiplied by 1 + 10^-k (a shift and an add, the
// shifted-out digits dropped) as often as it stays at or below m, for k = 0
// to 14, and each time ln(1 + 10^-k) is added; the sum is cut to eight digits
// toward zero. Chosen by tools/reference/functions/exponential_search.py
// against the observations not held out: 15 decimals with the constants
// rounded to the nearest gives the calculator's digits on 59.1 % of mantissas
// (the closest long double logarithm cut the same way, 56.5 %); fewer
// decimals lose the eighth digit of ln near 1 (ln 1.0000001 is 9.9999995E-8),
// more gain nothing, and adding the rest m - z gives less (57.5 %). The
// exponent adds its multiple of 2.3025851 to the first seven decimals of it,
// the sum to eight digits.

constexpr int kLogDecimals = 15;

// ln(1 + 10^-k) in units of 10^-15, to the nearest (computed from the series).
constexpr std::int64_t kLnOnePlus[] = {
    693147180559945LL,  // ln 2
    95310179804325LL,   // ln 1.1
    9950330853168LL,    // ln 1.01
    999500333084LL,     // ln(1 + 1E-3)
    99995000333LL,      // ln(1 + 1E-4)
    9999950000LL,       // ln(1 + 1E-5)
    999999500LL,        // ln(1 + 1E-6)
    99999995LL,         // ln(1 + 1E-7)
    10000000LL,         // ln(1 + 1E-8) and below: 10^-k itself
    1000000LL,         100000LL, 10000LL, 1000LL, 100LL, 10LL,
};

Decimal logarithm_of_mantissa(std::uint32_t mantissa) {
    const std::int64_t m = static_cast<std::int64_t>(mantissa) * kPowers[kLogDecimals - 7];
    std::int64_t z = kPowers[kLogDecimals];
    std::uint64_t sum = 0;
    for (int k = 0; k < static_cast<int>(std::size(kLnOnePlus)); ++k)
        while (z + z / kPowers[k] <= m) {
            z += z / kPowers[k];
            sum += static_cast<std::uint64_t>(kLnOnePlus[k]);
        }
    return eight_digits(false, sum, -kLogDecimals, Rounding::toward_zero);
}

}  // namespace

Outcome power_of_ten(Decimal x) { return with_negative_power(x, positive_power_of_ten); }

Outcome exponential(Decimal x) { return with_negative_power(x, positive_exponential); }

Outcome natural_logarithm(Decimal x) {
    x = normalized(x);
    // Below 1E-99, where only a result can take a number, the calculator gives ЕГГОГ.
    if (x.negative || x.is_zero() || x.exponent < kSmallestExponent) return error();
    const Decimal mantissa_logarithm = logarithm_of_mantissa(x.mantissa);
    if (x.exponent == 0) return {mantissa_logarithm, false};
    const std::int64_t sum = whole_units(mantissa_logarithm, 7) + static_cast<std::int64_t>(x.exponent) * kLn10;
    return {eight_digits(sum < 0, static_cast<std::uint64_t>(sum < 0 ? -sum : sum), -7, Rounding::nearest), false};
}

Outcome common_logarithm(Decimal x) {
    const Outcome logarithm = natural_logarithm(x);
    if (logarithm.error) return logarithm;
    return divide(logarithm.value, Decimal{false, kLn10, 0});
}

Outcome power(Decimal x, Decimal y) {
    const Outcome logarithm = natural_logarithm(x);
    if (logarithm.error) return logarithm;
    const Outcome product = multiply(y, logarithm.value);
    if (product.error) return error();
    return exponential(product.value);
}
