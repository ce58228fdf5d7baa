#include <gtest/gtest.h>

#include "compiler/instruction_table.h"
#include "compiler/program_memory.h"
#include "support/compile_text.h"

namespace {

TEST(FormatAddress, EncodesCodeAndKeys) {
    const std::vector<std::pair<int, std::string>> cases{
        {0, "000 0"}, {7, "070 7"}, {42, "424 2"}, {99, "999 9"},
        {100, "-0. 0"}, {103, "-3. 3"}, {104, "-4. 4"}, {110, "-0. 0"}, {512, "-2. 2"},
    };
    for (const auto& [address, text] : cases) EXPECT_EQ(format_address(address), text) << address;
}

TEST(EmitStep, BuildsCodeAndKeysFromTheEntry) {
    FakeUserInterface ui;
    Session session{RunMode::batch, {}, ui};
    Compilation c("", session);
    emit_step(c, find_instruction("SIN"), kPrefixF, kNoRegister, "");
    emit_step(c, find_instruction("ENTER"), kNoPrefix, kNoRegister, "");
    emit_step(c, find_instruction("RCL"), kNoPrefix, 10, "6");
    emit_step(c, find_instruction("GOTO"), kPrefixK, 1024 + 7, "8");
    emit_step(c, -104, kPrefixK, 3, "ignored");
    const std::vector<std::pair<std::string, std::string>> expected{
        {"1C", "F SIN "}, {"0E", "ENTER "}, {"6A", "RCL a"}, {"87", "K GOTO 7"}, {"-4", ". 4"}};
    ASSERT_EQ(c.step_counter(), 5);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(c.program[i].code, expected[i].first);
        EXPECT_EQ(c.program[i].keys, expected[i].second);
    }
}

TEST(EmitStep, NeverWritesPastTheLastStep) {
    FakeUserInterface ui;
    Session session{RunMode::batch, {}, ui};
    Compilation c("", session);
    for (int i = 0; i < kProgramCapacity; ++i) emit_step(c, find_instruction("1"), kNoPrefix, kNoRegister, "");
    EXPECT_FALSE(c.program_overflow);
    emit_step(c, find_instruction("2"), kNoPrefix, kNoRegister, "");
    EXPECT_TRUE(c.program_overflow);
    EXPECT_EQ(c.step_counter(), kProgramCapacity);
}

}  // namespace
