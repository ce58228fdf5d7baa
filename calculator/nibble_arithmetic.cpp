#include "calculator/nibble_arithmetic.h"

#include <array>

namespace {

// Eight mantissa digits, most significant first; a digit may hold 0 to 15,
// and after the digit loop a value up to 25, which the last pass carries on.
using Digits = std::array<int, 8>;

Digits digits_of(const Decimal& value) {
    const std::uint32_t nibbles = mantissa_nibbles(value);
    Digits digits{};
    for (int i = 0; i < 8; ++i) digits[i] = static_cast<int>(nibbles >> (28 - 4 * i) & 15);
    return digits;
}

// Carries each digit's tens into the next as a decimal value; a carry out of
// the first digit is lost (1.0628096 + 8.AC96C54 gives 3.2535E-2).
Digits carried(Digits digits) {
    int carry = 0;
    for (int i = 7; i >= 0; --i) {
        const int sum = digits[i] + carry;
        carry = sum / 10;
        digits[i] = sum % 10;
    }
    return digits;
}

// A digit dropped off the end rounds up from 5 to 12 (13 to 15 do not: the
// test is the top bit of the digit plus 3, in four bits).
bool rounds_up(int dropped) { return dropped >= 5 && dropped <= 12; }

// One place to the right, the digit shifted out rounding the new last one.
Digits shifted_right(const Digits& digits, int first) {
    Digits shifted{};
    shifted[0] = first;
    for (int i = 1; i < 8; ++i) shifted[i] = digits[i - 1];
    if (rounds_up(digits[7])) ++shifted[7];
    return shifted;
}

struct Sum {
    Digits digits;
    bool carry;
};

// The digit loop. A digit of the second operand up to 9 goes in with its
// decimal correction; one above 9 loses the four-bit carry out of the digit:
// 1 + F gives 0 with no carry, A + A gives 4, F + F gives 14 (0.00F + 0.009
// is 0.024 when F is the first operand, 0.008 when it is the second).
Sum digit_loop(const Digits& first, const Digits& second) {
    Sum sum{};
    int carry = 0;
    for (int i = 7; i >= 0; --i) {
        const int total = first[i] + second[i] + carry;
        if (second[i] <= 9) {
            carry = total >= 10 ? 1 : 0;
            sum.digits[i] = total - 10 * carry;
        } else if (total >= 26) {
            carry = 1;
            sum.digits[i] = total - 26;
        } else {
            carry = 0;
            sum.digits[i] = total >= 16 ? total - 16 : total;
        }
    }
    sum.carry = carry != 0;
    return sum;
}

// The tens complement of a magnitude, digit by digit: nine less each digit,
// a digit above 9 going below 0, and one added at the last place, a 10 there
// carrying on only from a digit up to 9.
Digits complement(const Digits& digits) {
    Digits result{};
    for (int i = 0; i < 8; ++i) result[i] = 9 - digits[i];
    for (int i = 7; i >= 0; --i) {
        ++result[i];
        if (result[i] != 10 || digits[i] > 9) break;
        result[i] = 0;
    }
    return result;
}

// The digits carried to decimal, a digit below 0 borrowing from the next.
Digits borrowed(Digits digits) {
    int carry = 0;
    for (int i = 7; i >= 0; --i) {
        const int sum = digits[i] + carry;
        carry = sum >= 0 ? sum / 10 : -((9 - sum) / 10);
        digits[i] = sum - 10 * carry;
    }
    return digits;
}

std::uint32_t mantissa_of(const Digits& digits) {
    std::uint32_t mantissa = 0;
    for (const int digit : digits) mantissa = mantissa * 10 + static_cast<std::uint32_t>(digit);
    return mantissa;
}

}  // namespace

// The operand of the smaller exponent is shifted into place a digit at a
// time, each shift rounding on the digit dropped as it stands and then
// carrying to decimal digits (59.996228 + 8.35CBF0F is 68.359478: the last F
// does not round, the first F carries); it is the
// first operand of the digit loop, the other the second (with equal
// exponents Y is the first).
Outcome add_nibbles(Decimal y, Decimal x) {
    const bool y_first = y.exponent <= x.exponent;
    const Decimal& small = y_first ? y : x;
    const Decimal& large = y_first ? x : y;
    Digits first = digits_of(small);
    const int shift = large.exponent - small.exponent;
    for (int i = 0; i < shift && i < 9; ++i) first = carried(shifted_right(first, 0));
    if (shift >= 9) first = Digits{};
    Sum sum = digit_loop(first, digits_of(large));
    int exponent = large.exponent;
    if (sum.carry) {
        sum.digits = shifted_right(sum.digits, 1);
        ++exponent;
    }
    return kept(Decimal{y.negative, mantissa_of(carried(sum.digits)), exponent});
}

// The negative operand goes in as its complement. Shifted into place it
// moves as it stands, each digit above 9 worth 16 less, where a positive one
// is carried to decimal after each shift. Without a carry out the sum is
// negative and complemented back; the first digit's carry is lost once the
// leading zeros are gone (8.00B0000 - 8.0010000 is 0).
Outcome add_signed_nibbles(Decimal y, Decimal x) {
    // Far apart, the smaller leaves no digit behind.
    if (y.exponent - x.exponent >= 9) return kept(y);
    if (x.exponent - y.exponent >= 9) return kept(x);
    const bool y_first = y.exponent <= x.exponent;
    const int exponent = y_first ? x.exponent : y.exponent;
    const auto aligned = [&](const Decimal& value) {
        Digits digits = digits_of(value);
        const int shift = exponent - value.exponent;
        for (int i = 0; i < shift && i < 9; ++i) {
            digits = shifted_right(digits, 0);
            if (!value.negative) digits = carried(digits);
        }
        if (value.negative && shift > 0)
            for (int& digit : digits)
                if (digit > 9) digit -= 16;
        return digits;
    };
    Digits first = aligned(y_first ? y : x), second = aligned(y_first ? x : y);
    Digits& negative_one = (y_first ? y : x).negative ? first : second;
    // A negative operand shifted out altogether leaves the other as it is.
    const bool nothing_taken = negative_one == Digits{};
    if (!nothing_taken) negative_one = complement(negative_one);
    const Digits& positive_one = &negative_one == &first ? second : first;
    const Sum sum = nothing_taken ? Sum{positive_one, true} : digit_loop(first, second);
    const bool negative = !sum.carry;
    Digits digits = negative ? complement(sum.digits) : sum.digits;
    int result_exponent = exponent;
    for (int i = 0; i < 8 && digits[0] == 0; ++i) {
        for (int k = 0; k < 7; ++k) digits[k] = digits[k + 1];
        digits[7] = 0;
        --result_exponent;
    }
    digits = borrowed(digits);
    return kept(Decimal{negative, mantissa_of(digits), result_exponent});
}
