#include <gtest/gtest.h>

#include "compiler/instruction_table.h"
#include "compiler/program_memory.h"
#include "support/compile_text.h"

namespace {

TEST(FormatAddress, EncodesCodeAndKeys) {
    const std::vector<std::pair<int, std::string>> cases{
        {0, "000 0"},   {7, "070 7"},   {42, "424 2"},  {99, "999 9"},  {100, "-0. 0"},
        {103, "-3. 3"}, {104, "-4. 4"}, {110, "-0. 0"}, {512, "-2. 2"},
    };
    for (const auto& [address, text] : cases) EXPECT_EQ(format_address(address), text) << address;
}

// A step of a code that no source word names keeps the keys a compiled one
// shows: the optimiser's steps read as the compiler's own.
TEST(CompilerKeys, AsTheCompilerWritesTheCode) {
    const std::vector<std::pair<std::uint8_t, std::string>> cases{
        {0x07, "7"},     {0x0A, "."},     {0x0B, "/-/"},  {0x0C, "EE"},       {0x1E, "F TAN "}, {0x22, "F X^2 "},
        {0x45, "STO 5"}, {0x6F, "RCL f"}, {0x50, "R/S "}, {0x51, "GOTO "},    {0x5C, "F X<0 "}, {0x54, "K NOP "},
        {0x27, "K -"},   {0x56, "K 2"},   {0x2B, "?2B"},  {0x87, "K GOTO 7"}, {0xF3, "?F3"},
    };
    for (const auto& [code, keys] : cases) EXPECT_EQ(compiler_keys(code), keys) << hex_code(code);
}

TEST(EmitStep, BuildsCodeAndKeysFromTheEntry) {
    Compilation c("");
    emit_step(c, InstructionStep{find_instruction("SIN"), Prefix::f, 0x1C});
    emit_step(c, InstructionStep{find_instruction("ENTER"), Prefix::none, 0x0E});
    emit_step(c, InstructionStep{find_instruction("RCL"), Prefix::none, 0x6A, 10});
    emit_step(c, InstructionStep{find_instruction("GOTO"), Prefix::k, 0x87, 7});
    emit_address_step(c, 104);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"1C", "F SIN "}, {"0E", "ENTER "}, {"6A", "RCL a"}, {"87", "K GOTO 7"}, {"-4", ". 4"}};
    ASSERT_EQ(c.step_counter(), 5);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(c.program[i].code_text(), expected[i].first);
        EXPECT_EQ(c.program[i].keys, expected[i].second);
    }
    EXPECT_EQ(c.program[4].code, 0xA4);
    EXPECT_EQ(c.program[4].kind, StepKind::address);
}

TEST(EmitStep, NeverWritesPastTheLastStep) {
    Compilation c("");
    for (int i = 0; i < kProgramCapacity; ++i) emit_step(c, InstructionStep{find_instruction("1"), Prefix::none, 0x01});
    EXPECT_FALSE(c.program_overflow);
    emit_step(c, InstructionStep{find_instruction("2"), Prefix::none, 0x02});
    EXPECT_TRUE(c.program_overflow);
    EXPECT_EQ(c.step_counter(), kProgramCapacity);
}

}  // namespace
