#include "exchange/step_codes.h"

#include <array>

namespace {

constexpr std::string_view kHexDigits = "0123456789ABCDEF";

struct KeyEntry {
    std::string_view mnemonic;
    Prefix prefix;
    std::string_view label;  // the keyboard's own
};

constexpr KeyEntry kNone{"", Prefix::none, ""};

// Codes 00 to 3F: keys without an operand.
constexpr std::array<KeyEntry, 64> kKeyCodes{{
    {"0", Prefix::none, "0"},          // 00
    {"1", Prefix::none, "1"},          // 01
    {"2", Prefix::none, "2"},          // 02
    {"3", Prefix::none, "3"},          // 03
    {"4", Prefix::none, "4"},          // 04
    {"5", Prefix::none, "5"},          // 05
    {"6", Prefix::none, "6"},          // 06
    {"7", Prefix::none, "7"},          // 07
    {"8", Prefix::none, "8"},          // 08
    {"9", Prefix::none, "9"},          // 09
    {".", Prefix::none, ","},          // 0A
    {"/-/", Prefix::none, "/-/"},      // 0B
    {"EE", Prefix::none, "ВП"},        // 0C
    {"CX", Prefix::none, "Сx"},        // 0D
    {"ENTER", Prefix::none, "В↑"},     // 0E
    {"LASTX", Prefix::f, "F Вx"},      // 0F
    {"+", Prefix::none, "+"},          // 10
    {"-", Prefix::none, "-"},          // 11
    {"*", Prefix::none, "×"},          // 12
    {"/", Prefix::none, "÷"},          // 13
    {"X<>Y", Prefix::none, "↔"},       // 14
    {"10^X", Prefix::f, "F 10^x"},     // 15
    {"EXP", Prefix::f, "F e^x"},       // 16
    {"LOG", Prefix::f, "F lg"},        // 17
    {"LN", Prefix::f, "F ln"},         // 18
    {"ARCSIN", Prefix::f, "F sin⁻¹"},  // 19
    {"ARCCOS", Prefix::f, "F cos⁻¹"},  // 1A
    {"ARCTAN", Prefix::f, "F tg⁻¹"},   // 1B
    {"SIN", Prefix::f, "F sin"},       // 1C
    {"COS", Prefix::f, "F cos"},       // 1D
    {"TAN", Prefix::f, "F tg"},        // 1E
    kNone,                             // 1F
    {"PI", Prefix::f, "F π"},          // 20
    {"SQR", Prefix::f, "F √"},         // 21
    {"X^2", Prefix::f, "F x²"},        // 22
    {"1/X", Prefix::f, "F 1/x"},       // 23
    {"X^Y", Prefix::f, "F x^y"},       // 24
    {"ROT", Prefix::f, "F ⟳"},         // 25
    {"HM>", Prefix::k, "К °′→"},       // 26
    {"", Prefix::none, "К -"},         // 27
    {"", Prefix::none, "К ×"},         // 28
    {"", Prefix::none, "К ÷"},         // 29
    {"HMS>", Prefix::k, "К °′″→"},     // 2A
    kNone,                             // 2B
    kNone,                             // 2C
    kNone,                             // 2D
    kNone,                             // 2E
    kNone,                             // 2F
    {">HMS", Prefix::k, "К →°′″"},     // 30
    {"ABS", Prefix::k, "К |x|"},       // 31
    {"SGN", Prefix::k, "К ЗН"},        // 32
    {">HM", Prefix::k, "К →°′"},       // 33
    {"INT", Prefix::k, "К [x]"},       // 34
    {"FRAC", Prefix::k, "К {x}"},      // 35
    {"MAX", Prefix::k, "К max"},       // 36
    {"AND", Prefix::k, "К ∧"},         // 37
    {"OR", Prefix::k, "К ∨"},          // 38
    {"XOR", Prefix::k, "К ⊕"},         // 39
    {"NOT", Prefix::k, "К ИНВ"},       // 3A
    {"RND", Prefix::k, "К СЧ"},        // 3B
    kNone,                             // 3C
    kNone,                             // 3D
    kNone,                             // 3E
    kNone,                             // 3F
}};

struct FlowEntry {
    std::string_view mnemonic;
    Prefix prefix;
    bool takes_address;
    std::string_view label;  // the keyboard's own
};

// Codes 50 to 5F: stops, jumps, tests and loops.
constexpr std::array<FlowEntry, 16> kFlowCodes{{
    {"STOP", Prefix::none, false, "С/П"},  // 50
    {"GOTO", Prefix::none, true, "БП"},    // 51
    {"RTN", Prefix::none, false, "В/О"},   // 52
    {"GOSUB", Prefix::none, true, "ПП"},   // 53
    {"NOP", Prefix::k, false, "К НОП"},    // 54
    {"", Prefix::none, false, "К 1"},      // 55
    {"", Prefix::none, false, "К 2"},      // 56
    {"X<>0", Prefix::f, true, "F x≠0"},    // 57
    {"L2", Prefix::f, true, "F L2"},       // 58
    {"X>=0", Prefix::f, true, "F x≥0"},    // 59
    {"L3", Prefix::f, true, "F L3"},       // 5A
    {"L1", Prefix::f, true, "F L1"},       // 5B
    {"X<0", Prefix::f, true, "F x<0"},     // 5C
    {"L0", Prefix::f, true, "F L0"},       // 5D
    {"X=0", Prefix::f, true, "F x=0"},     // 5E
    {"", Prefix::none, false, ""},         // 5F
}};

struct RegisterEntry {
    std::string_view mnemonic;
    std::string_view label;  // the keyboard's own, before the register
};

// High digits 4 and 6 to E: the register instructions; 4 and 6 direct, the rest the K forms.
constexpr std::array<RegisterEntry, 16> kRegisterCodes{{
    {"", ""},           // 0x
    {"", ""},           // 1x
    {"", ""},           // 2x
    {"", ""},           // 3x
    {"STO", "П"},       // 4x
    {"", ""},           // 5x
    {"RCL", "ИП"},      // 6x
    {"X<>0", "К x≠0"},  // 7x
    {"GOTO", "К БП"},   // 8x
    {"X>=0", "К x≥0"},  // 9x
    {"GOSUB", "К ПП"},  // Ax
    {"STO", "К П"},     // Bx
    {"X<0", "К x<0"},   // Cx
    {"RCL", "К ИП"},    // Dx
    {"X=0", "К x=0"},   // Ex
    {"", ""},           // Fx
}};

StepCode describe(int code) {
    const int high = code >> 4, low = code & 15;
    if (high <= 3) {
        const KeyEntry& entry = kKeyCodes[static_cast<std::size_t>(code)];
        return {entry.mnemonic, entry.prefix, StepOperand::none, !entry.mnemonic.empty(), -1, entry.label};
    }
    if (high == 5) {
        const FlowEntry& entry = kFlowCodes[static_cast<std::size_t>(low)];
        return {entry.mnemonic,          entry.prefix, entry.takes_address ? StepOperand::address : StepOperand::none,
                !entry.mnemonic.empty(), -1,           entry.label};
    }
    if (high == 15) return {"", Prefix::none, StepOperand::none, false, -1, ""};
    const bool direct = high == 4 || high == 6;
    const RegisterEntry& entry = kRegisterCodes[static_cast<std::size_t>(high)];
    // The keyboard has no key for the register the digit F names.
    return {entry.mnemonic,
            direct ? Prefix::none : Prefix::k,
            direct ? StepOperand::register_direct : StepOperand::register_indirect,
            true,
            low,
            low == 15 ? "" : entry.label};
}

std::array<StepCode, 256> describe_all() {
    std::array<StepCode, 256> codes{};
    for (int code = 0; code < 256; ++code) codes[static_cast<std::size_t>(code)] = describe(code);
    return codes;
}

}  // namespace

const StepCode& step_code(std::uint8_t code) {
    static const std::array<StepCode, 256> kCodes = describe_all();
    return kCodes[code];
}

std::string step_keys(std::uint8_t code) {
    const StepCode& step = step_code(code);
    if (!step.named) return {};
    std::string keys = step.prefix == Prefix::f ? "F " : step.prefix == Prefix::k ? "K " : "";
    keys += step.mnemonic;
    if (step.register_digit >= 0) keys += std::string(" ") + register_digit(step.register_digit);
    return keys;
}

char register_digit(int r) { return "0123456789abcdef"[r & 15]; }

std::string unnamed_code_word(std::uint8_t code) { return "?" + hex_code(code); }

std::string hex_code(std::uint8_t byte) { return {kHexDigits[byte >> 4], kHexDigits[byte & 15]}; }

std::optional<std::uint8_t> raw_code_word(std::string_view word) {
    if (word.size() != 3 || word[0] != '?') return std::nullopt;
    const int high = hex_digit_value(word[1]), low = hex_digit_value(word[2]);
    if (high < 0 || low < 0) return std::nullopt;
    return static_cast<std::uint8_t>(high * 16 + low);
}
