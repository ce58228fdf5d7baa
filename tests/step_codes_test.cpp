#include <gtest/gtest.h>

#include <string>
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

}  // namespace
