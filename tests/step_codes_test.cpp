#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "exchange/step_codes.h"

namespace {

TEST(StepCodes, MeaningOfCodes) {
    struct Case {
        int code;
        std::string mnemonic;
        Prefix prefix;
        StepOperand operand;
        std::string keys;
    };
    const std::vector<Case> cases{
        {0x00, "0", Prefix::none, StepOperand::none, "0"},
        {0x0F, "LASTX", Prefix::f, StepOperand::none, "F LASTX"},
        {0x1C, "SIN", Prefix::f, StepOperand::none, "F SIN"},
        {0x26, "HM>", Prefix::k, StepOperand::none, "K HM>"},
        {0x27, "", Prefix::none, StepOperand::none, ""},
        {0x3B, "RND", Prefix::k, StepOperand::none, "K RND"},
        {0x4A, "STO", Prefix::none, StepOperand::register_direct, "STO a"},
        {0x51, "GOTO", Prefix::none, StepOperand::address, "GOTO"},
        {0x54, "NOP", Prefix::k, StepOperand::none, "K NOP"},
        {0x5D, "L0", Prefix::f, StepOperand::address, "F L0"},
        {0x6F, "RCL", Prefix::none, StepOperand::register_direct, "RCL f"},
        {0x87, "GOTO", Prefix::k, StepOperand::register_indirect, "K GOTO 7"},
        {0xBE, "STO", Prefix::k, StepOperand::register_indirect, "K STO e"},
        {0xE0, "X=0", Prefix::k, StepOperand::register_indirect, "K X=0 0"},
        {0xF3, "", Prefix::none, StepOperand::none, ""},
    };
    for (const Case& c : cases) {
        const StepCode& step = step_code(static_cast<std::uint8_t>(c.code));
        EXPECT_EQ(step.mnemonic, c.mnemonic) << c.code;
        EXPECT_EQ(step.prefix, c.prefix) << c.code;
        EXPECT_EQ(step.operand, c.operand) << c.code;
        EXPECT_EQ(step_keys(static_cast<std::uint8_t>(c.code)), c.keys) << c.code;
        EXPECT_EQ(step.named, !c.mnemonic.empty()) << c.code;
    }
    EXPECT_EQ(unnamed_code_word(0x2B), "?2B");
}

TEST(StepCodes, ExactlyTheJumpsTakeAnAddress) {
    std::vector<int> jumps;
    for (int code = 0; code < 256; ++code)
        if (step_code(static_cast<std::uint8_t>(code)).address_follows()) jumps.push_back(code);
    EXPECT_EQ(jumps, (std::vector<int>{0x51, 0x53, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E}));
}

// A named code that names the wrong step would quietly change what the
// compiler, the model and the optimiser write and read.
TEST(StepCodes, NamedCodesAreTheStepsTheyName) {
    const std::vector<std::pair<std::uint8_t, std::string>> cases{
        {Code::zero, "0"},
        {Code::one, "1"},
        {Code::nine, "9"},
        {Code::point, "."},
        {Code::change_sign, "/-/"},
        {Code::enter_exponent, "EE"},
        {Code::clear_x, "CX"},
        {Code::enter, "ENTER"},
        {Code::add, "+"},
        {Code::subtract, "-"},
        {Code::multiply, "*"},
        {Code::divide, "/"},
        {Code::swap, "X<>Y"},
        {Code::common_logarithm, "F LOG"},
        {Code::natural_logarithm, "F LN"},
        {Code::square_root, "F SQR"},
        {Code::reciprocal, "F 1/X"},
        {Code::store, "STO 0"},
        {Code::stop, "STOP"},
        {Code::go_to, "GOTO"},
        {Code::return_from_subroutine, "RTN"},
        {Code::go_sub, "GOSUB"},
        {Code::no_operation, "K NOP"},
        {Code::loop_0, "F L0"},
        {Code::loop_1, "F L1"},
        {Code::loop_2, "F L2"},
        {Code::loop_3, "F L3"},
        {Code::test_zero, "F X=0"},
        {Code::recall, "RCL 0"},
        {Code::last_key, ""},
    };
    for (const auto& [code, keys] : cases) EXPECT_EQ(step_keys(code), keys) << hex_code(code);
    EXPECT_EQ(step_code(Code::last_key + 1).operand, StepOperand::register_direct);
    // The codes without a name that the calculator still has keys for.
    for (const std::uint8_t code : {Code::k_minus, Code::k_times, Code::k_divide, Code::k_one, Code::k_two})
        EXPECT_FALSE(step_code(code).named) << hex_code(code);
}

TEST(StepCodes, AddressBytesAreTheAddressDigits) {
    const std::vector<std::pair<int, std::uint8_t>> cases{
        {0, 0x00}, {7, 0x07}, {10, 0x10}, {59, 0x59}, {99, 0x99}, {100, 0xA0}, {104, 0xA4},
    };
    for (const auto& [address, byte] : cases) {
        EXPECT_EQ(address_byte(address), byte) << address;
        EXPECT_EQ(step_of_byte(byte), address) << address;
    }
    // Past A4 the bytes go on counting as the calculator reads them, hex digits as tens and units.
    EXPECT_EQ(step_of_byte(0xA5), 105);
    EXPECT_EQ(step_of_byte(0x5F), 65);
    EXPECT_EQ(step_of_byte(0xFF), 165);
}

}  // namespace
