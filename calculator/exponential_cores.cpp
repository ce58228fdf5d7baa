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
// Both go through e^z of a z below 2. e^x takes x ÷ 2.3025851 to eight
// digits as the power of ten (its whole part loses a unit of the eighth
// decimal for each unit it has); 10^x takes x. With f the power's fraction,
// y = f × 2.3025851: below 1 the result is e^y (1 ÷ e^y for a negative
// power); from 1 on (10^x = e) it is 10 ÷ e^(2.3025851 - y), or e^(2.3025851
// - y) ÷ 10 for a negative power, y kept to eight digits: there the
// calculator's error follows the digits of 2.3025851 - y, not of y, and its
// results move in steps of y's eighth digit.

constexpr std::uint32_t kLn10 = 23025851;  // 2.3025851

// The whole part of a number below 100, counted exactly: as a long double
// product it may fall just short of the integer (it does in WebAssembly).
int whole_of(Decimal x) {
    if (x.exponent < 0) return 0;
    return static_cast<int>(x.mantissa / static_cast<std::uint64_t>(kPowers[7 - x.exponent]));
}

// e^z for 0 <= z < 2, z in units of 10^-15, by its decimal digits in exact
// fixed point of nine decimals: 1 plus the digits from the sixth decimal on,
// times e^(10^-k) once for each unit of the k-th digit, k = 0 (the whole
// digit) up to 5, each product rounded up to nine decimals; the result to the
// nearest eight digits. Chosen by tools/reference/functions/power_of_ten_search.py
// on 6,056 training arguments of 10^x: the calculator's error jumps where the
// first decimal of z changes (at 0.2 and 0.7), which the exact value does not
// do; this gives 73.2 % of them (the exact value rounded in the same chain,
// 69.9 %). The few variants that give more (up to 74.8 %) also keep nine
// decimals, but miss e^1 = 2.7182818, 10^0.5 = 3.1622775 or 10^-50.5 =
// 3.1622778E-51, which this one gives as the calculator does.
constexpr std::uint64_t kNineDecimals = 1'000'000'000;
constexpr std::uint64_t kOne = 1'000'000'000'000'000ULL;  // 1 in units of 10^-15
// e^(10^-k), k = 0..5, in units of 10^-9, to the nearest.
constexpr std::uint64_t kExpOfUnit[] = {2718281828, 1105170918, 1010050167, 1001000500, 1000100005, 1000010000};

Decimal exponential_by_digits(std::uint64_t z_units) {
    std::uint64_t product = kNineDecimals + z_units % 10'000'000'000ULL / 1'000'000;
    for (int k = 0; k <= 5; ++k) {
        const std::uint64_t digit = z_units / static_cast<std::uint64_t>(kPowers[15 - k]) % 10;
        for (std::uint64_t i = 0; i < digit; ++i)
            product = (product * kExpOfUnit[k] + kNineDecimals - 1) / kNineDecimals;
    }
    return eight_digits(false, product, -9, Rounding::nearest);
}

// y = f × 2.3025851 for a fraction 0 <= f < 1, in units of 10^-15, exactly
// down to them: below 0.1 f has more than eight decimals (cutting it to eight
// loses 0.8 % of 10^x's results there).
std::uint64_t power_in_units(Decimal fraction) {
    fraction = normalized(fraction);
    if (fraction.is_zero()) return 0;
    const std::uint64_t product = static_cast<std::uint64_t>(fraction.mantissa) * kLn10;  // 10^(exponent - 14)
    const int shift = -1 - fraction.exponent;
    return shift > 18 ? 0 : product / static_cast<std::uint64_t>(kPowers[shift]);
}

// 10^±f for a fraction f, to eight digits. y = f × 2.3025851 is exact below
// 1 (keeping eight digits of it there loses 0.3 % of the results); from 1 on
// it is kept to eight digits, to the nearest, a half down (10^0.5 and
// 10^-1.5 come from y = 1.1512925).
Decimal power_of_ten_of_fraction(std::uint64_t y_units, bool negative) {
    if (y_units < kOne) {
        const Decimal result = exponential_by_digits(y_units);
        return negative ? reciprocal_of_result(result) : result;
    }
    constexpr std::uint64_t kUnit = kOne / 10'000'000;  // 10^-7
    const std::uint64_t y_eight_digits = (y_units + kUnit / 2 - 1) / kUnit;
    Decimal complement = exponential_by_digits((kLn10 - y_eight_digits) * kUnit);
    if (!negative) return divide(decimal_from_integer(10), complement).value;
    --complement.exponent;
    return complement;
}

// 10^±(whole + fraction); an error from 1E100 on.
Outcome power_of_ten_of(int whole, Decimal fraction, bool negative) {
    const std::uint64_t y_units = power_in_units(fraction);
    Decimal result = y_units == 0 ? decimal_from_integer(1) : power_of_ten_of_fraction(y_units, negative);
    result.exponent += negative ? -whole : whole;
    if (result.exponent > kLargestExponent) return error();
    return {result, false};
}

}  // namespace

Outcome power_of_ten(Decimal x) {
    x = normalized(x);
    if (x.exponent >= 2) return error();
    return power_of_ten_of(whole_of(absolute(x)), fraction_part(absolute(x)), x.negative);
}

Outcome exponential(Decimal x) {
    x = normalized(x);
    if (x.is_zero()) return {decimal_from_integer(1), false};
    // Eight digits of the quotient, toward zero, as the division leaves them.
    const Decimal power = divide(absolute(x), Decimal{false, kLn10, 0}).value;
    if (power.exponent >= 2) return error();
    const int whole = whole_of(power);
    Decimal fraction = fraction_part(power);
    // The whole part loses a unit of the eighth decimal for each unit it has.
    if (whole != 0)
        fraction = eight_digits(false, static_cast<std::uint64_t>(whole_units(fraction, 8) + whole), -8,
                                Rounding::toward_zero);
    return power_of_ten_of(whole, fraction, x.negative);
}

namespace {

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
