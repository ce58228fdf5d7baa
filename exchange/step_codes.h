#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/integer_reading.h"

// What each of the calculator's 256 step codes means.

// The calculator's program memory: steps 00 to 99 and A0 to A4.
inline constexpr int kProgramSteps = 105;

// The codes the program works with by name. The register forms are the code
// of register 0; the register's digit is added to it.
namespace Code {
inline constexpr std::uint8_t zero = 0x00;
inline constexpr std::uint8_t one = 0x01;
inline constexpr std::uint8_t nine = 0x09;
inline constexpr std::uint8_t point = 0x0A;
inline constexpr std::uint8_t change_sign = 0x0B;
inline constexpr std::uint8_t enter_exponent = 0x0C;
inline constexpr std::uint8_t clear_x = 0x0D;
inline constexpr std::uint8_t enter = 0x0E;
inline constexpr std::uint8_t add = 0x10;
inline constexpr std::uint8_t subtract = 0x11;
inline constexpr std::uint8_t multiply = 0x12;
inline constexpr std::uint8_t divide = 0x13;
inline constexpr std::uint8_t swap = 0x14;
inline constexpr std::uint8_t common_logarithm = 0x17;
inline constexpr std::uint8_t natural_logarithm = 0x18;
inline constexpr std::uint8_t square_root = 0x21;
inline constexpr std::uint8_t reciprocal = 0x23;
inline constexpr std::uint8_t k_minus = 0x27;
inline constexpr std::uint8_t k_times = 0x28;
inline constexpr std::uint8_t k_divide = 0x29;
inline constexpr std::uint8_t last_key = 0x3F;  // the last of the codes without an operand
inline constexpr std::uint8_t store = 0x40;
inline constexpr std::uint8_t stop = 0x50;
inline constexpr std::uint8_t go_to = 0x51;
inline constexpr std::uint8_t return_from_subroutine = 0x52;
inline constexpr std::uint8_t go_sub = 0x53;
inline constexpr std::uint8_t no_operation = 0x54;
inline constexpr std::uint8_t k_one = 0x55;
inline constexpr std::uint8_t k_two = 0x56;
inline constexpr std::uint8_t loop_2 = 0x58;
inline constexpr std::uint8_t loop_3 = 0x5A;
inline constexpr std::uint8_t loop_1 = 0x5B;
inline constexpr std::uint8_t loop_0 = 0x5D;
inline constexpr std::uint8_t test_zero = 0x5E;
inline constexpr std::uint8_t recall = 0x60;
}  // namespace Code

// An address step's byte: the address's two decimal digits, the tens past 99
// as the hex digits A and up (100 to 104 are A0 to A4).
constexpr std::uint8_t address_byte(int address) {
    return static_cast<std::uint8_t>((address / 10) * 16 + address % 10);
}
// The step an address byte names, its digits read as decimal ones: A0 is 100,
// and the bytes past A4 go on (A5 is 105, FF is 165).
constexpr int step_of_byte(std::uint8_t byte) { return (byte >> 4) * 10 + (byte & 15); }

// The digit of register r as codes and keys write it: 0 to 9, a to e, and f,
// which names R0 in a code's low digit.
char register_digit(int r);

// The prefix key a step is entered with.
enum class Prefix { none, f, k };

enum class StepOperand {
    none,
    address,            // the next step is its jump address
    register_direct,    // the low digit names the register
    register_indirect,  // K form: the low digit names the register that holds the address or register
};

struct StepCode {
    std::string_view mnemonic;  // the source word: "SIN", "STO", "X<0"; "?27" for a code without a name
    Prefix prefix;
    StepOperand operand;
    bool named;          // the compiler has a word for it
    int register_digit;  // 0 to 15 for the register forms, else -1
    // The calculator's own key label in UTF-8, as its keyboard shows it: "F sin",
    // "К НОП", "ИП" (the register follows); empty where it has no keys known.
    std::string_view label;

    bool address_follows() const { return operand == StepOperand::address; }
};

const StepCode& step_code(std::uint8_t code);

// The keys that enter the step, as the listing shows them: "F SIN", "STO a",
// "K GOTO 3"; empty for a code without a name.
std::string step_keys(std::uint8_t code);

// "?27": the converter's word for a code without a name.
std::string unnamed_code_word(std::uint8_t code);

// Two upper-case hex digits: "5D".
std::string hex_code(std::uint8_t byte);
// The byte a "?5D" word writes as it is, or nothing.
std::optional<std::uint8_t> raw_code_word(std::string_view word);
