#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "compiler/instruction_table.h"

namespace {

TEST(InstructionTable, HasAllEntriesInGroupOrder) {
    EXPECT_EQ(load_instruction_table(), 105);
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
        {"SIN", 29}, {"sin", 0},   {"#C3", 3},           {"#C4", 0},    {"", 0},     {"SIN ", 0},
        {"#REG", 1}, {"MUL", 105}, {"IF(X>=0)GOTO", 79}, {"X\xB2", 41}, {"X^2", 42}, {"LASTX", 48},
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

TEST(InstructionTable, NamedEntriesThatStatementsBuildOn) {
    EXPECT_EQ(instruction(plus_entry()).name, "+");
    EXPECT_EQ(instruction(times_entry()).name, "*");
    EXPECT_EQ(instruction(goto_entry()).name, "GOTO");
    EXPECT_EQ(instruction(rcl_entry()).name, "RCL");
    EXPECT_EQ(instruction(sto_entry()).name, "STO");
    const char* tests[] = {"X<0", "X=0", "X>=0", "X<>0"};
    const char* reciprocal[] = {"IF(X>=0)GOTO", "IF(X<>0)GOTO", "IF(X<0)GOTO", "IF(X=0)GOTO"};
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(instruction(test_entry(static_cast<::Test>(t))).name, tests[t]);
        EXPECT_EQ(if_goto_test_entry(find_instruction(reciprocal[t])), test_entry(static_cast<::Test>(t)));
        EXPECT_EQ(instruction(find_instruction(reciprocal[t])).code,
                  instruction(test_entry(static_cast<::Test>(t))).code);
    }
    EXPECT_EQ(if_goto_test_entry(goto_entry()), 0);
    for (int n = 0; n < 4; ++n) EXPECT_EQ(instruction(loop_entry(n)).name, std::string("L").append(std::to_string(n)));
}

TEST(InstructionTable, FormsOfTheEntries) {
    struct Case {
        const char* name;
        Prefix prefix;
        OperandKind operand;
        int direct_code;
        int indirect_digit;
    };
    const std::vector<Case> cases{
        {"ENTER", Prefix::none, OperandKind::none, 0x0E, -1},
        {"SIN", Prefix::f, OperandKind::none, 0x1C, -1},
        {"NOP", Prefix::k, OperandKind::none, 0x54, -1},
        {"L2", Prefix::f, OperandKind::address, 0x58, -1},
        {"GOTO", Prefix::none, OperandKind::jump_target, 0x51, 8},
        {"GOSUB", Prefix::none, OperandKind::jump_target, 0x53, 10},
        {"X<0", Prefix::f, OperandKind::jump_target, 0x5C, 12},
        {"X<>0", Prefix::f, OperandKind::jump_target, 0x57, 7},
        {"RCL", Prefix::none, OperandKind::register_operand, 0x60, 13},
        {"STO", Prefix::none, OperandKind::register_operand, 0x40, 11},
        {"#BASE", Prefix::none, OperandKind::directive, 0, -1},
        {"WHILE(X=0)", Prefix::none, OperandKind::statement, 0, -1},
    };
    for (const Case& c : cases) {
        const InstructionForm form = instruction_form(find_instruction(c.name));
        EXPECT_EQ(form.prefix, c.prefix) << c.name;
        EXPECT_EQ(form.operand, c.operand) << c.name;
        EXPECT_EQ(form.direct_code, c.direct_code) << c.name;
        EXPECT_EQ(form.indirect_digit, c.indirect_digit) << c.name;
    }
    EXPECT_EQ(statement_form(find_instruction("UNTIL(X>=0)")).kind, StatementKind::until);
    EXPECT_EQ(statement_form(find_instruction("UNTIL(X>=0)")).test, ::Test::x_at_least_zero);
    EXPECT_EQ(statement_form(find_instruction("MUL")).kind, StatementKind::mul);
}

}  // namespace
