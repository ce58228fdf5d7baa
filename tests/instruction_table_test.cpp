#include <gtest/gtest.h>

#include <set>
#include <string>

#include "compiler/instruction_table.h"

namespace {

TEST(InstructionTable, HasAllEntriesAndGroupStarts) {
    EXPECT_EQ(load_instruction_table(), 105);
    const int starts[] = {1, 4, 29, 51, 69, 73, 83, 85};
    for (int group = 0; group < 8; ++group) EXPECT_EQ(group_start(group), starts[group]) << group;
    std::set<std::string_view> names;
    for (int index = 1; index <= instruction_count(); ++index) {
        EXPECT_TRUE(names.insert(instruction(index).name).second) << instruction(index).name;
        if (index > 1) {
            EXPECT_GE(instruction(index).group, instruction(index - 1).group);
        }
    }
}

TEST(InstructionTable, FindsExactNamesOnly) {
    const std::vector<std::pair<std::string, int>> cases{
        {"SIN", 29},      {"sin", 0},  {"#C3", 3},           {"#C4", 0}, {"", 0},       {"SIN ", 0},
        {"#REG", 1},      {"MUL", 105}, {"IF(X>=0)GOTO", 79}, {"X\xB2", 41}, {"X^2", 42}, {"LASTX", 48},
    };
    for (const auto& [word, index] : cases) EXPECT_EQ(find_instruction(word), index) << word;
}

TEST(InstructionTable, SynonymsShareTheirCode) {
    const std::vector<std::vector<std::string>> synonyms{
        {"ARCTAN", "ARCTG"}, {"TAN", "TG"}, {"/-/", "CHS"}, {"R/S", "STOP", "INPUT"}, {"[X]", "INT"},
    };
    for (const auto& group : synonyms)
        for (const auto& name : group)
            EXPECT_EQ(instruction(find_instruction(name)).code, instruction(find_instruction(group[0])).code) << name;
}

TEST(InstructionTable, OffsetsOtherPartsRelyOn) {
    EXPECT_EQ(instruction(group_start(kPlainKeys) + kPlusOffset).name, "+");
    EXPECT_EQ(instruction(group_start(kPlainKeys) + kTimesOffset).name, "*");
    EXPECT_EQ(instruction(group_start(kJumps) + kGotoOffset).name, "GOTO");
    EXPECT_EQ(instruction(group_start(kRegisters) + kStoOffset).name, "STO");
    const char* tests[] = {"X<0", "X=0", "X>=0", "X<>0"};
    const char* reciprocal[] = {"IF(X>=0)GOTO", "IF(X<>0)GOTO", "IF(X<0)GOTO", "IF(X=0)GOTO"};
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(instruction(group_start(kJumps) + t).name, tests[t]);
        EXPECT_EQ(find_instruction(reciprocal[t]) - kReciprocalTestDistance, group_start(kJumps) + t);
        EXPECT_EQ(instruction(find_instruction(reciprocal[t])).code, instruction(group_start(kJumps) + t).code);
    }
    for (int n = 0; n < 4; ++n) EXPECT_EQ(instruction(group_start(kLoops) + n).name, std::string("L").append(std::to_string(n)));
}

}  // namespace
