#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/state_files.h"
#include "calculator/keys.h"
#include "exchange/state_file.h"

namespace {

Calculator ran(CalculatorModel model, const std::vector<std::uint8_t>& codes, const std::vector<std::string>& words) {
    Calculator calculator(model);
    calculator.load_program(codes.data(), static_cast<int>(codes.size()));
    std::string bad;
    for (const KeyPress& key : parse_keys(words, bad).value_or(std::vector<KeyPress>{})) {
        if (key.kind == KeyPress::Kind::code)
            calculator.press_code(key.code);
        else if (key.kind == KeyPress::Kind::return_to_start)
            calculator.press_return();
        else if (key.kind != KeyPress::Kind::go_to)
            calculator.run(100000);
    }
    return calculator;
}

void expect_same(const Calculator& a, const Calculator& b) {
    EXPECT_EQ(a.model(), b.model());
    EXPECT_EQ(a.x(), b.x());
    EXPECT_EQ(a.y(), b.y());
    EXPECT_EQ(a.z(), b.z());
    EXPECT_EQ(a.t(), b.t());
    EXPECT_EQ(a.last_x(), b.last_x());
    EXPECT_EQ(a.angle_mode(), b.angle_mode());
    EXPECT_EQ(a.program_counter(), b.program_counter());
    for (int r = 0; r < model_facts(a.model()).registers; ++r) EXPECT_EQ(a.register_value(r), b.register_value(r)) << r;
    for (int i = 0; i < model_facts(a.model()).steps; ++i) EXPECT_EQ(a.code_at(i), b.code_at(i)) << i;
}

// What a run leaves comes back from the file as it was kept: a counter's
// unnormalised form, digits above 9, a negative value, E as R0 on the MK-54.
TEST(StateFile, KeepsWhatTheRunLeft) {
    struct Case {
        CalculatorModel model;
        std::vector<std::uint8_t> codes;
        std::vector<std::string> keys;
    };
    const std::vector<Case> cases{
        // 7 STO 4, K RCL 4 counts R4 up to 00000008, then 8 ∨ 7 has a digit above 9.
        {CalculatorModel::mk61, {0x07, 0x44, 0xD4, 0x08, 0x0E, 0x07, 0x38, 0x50, 0x01, 0x50}, {"RTN", "R/S"}},
        {CalculatorModel::mk61, {0x02, 0x0B, 0x0C, 0x05, 0x4A, 0x1C, 0x50}, {"RTN", "R/S"}},
        {CalculatorModel::mk54, {0x05, 0x4E, 0x03, 0x50, 0x10, 0x50}, {"RTN", "R/S"}},
        {CalculatorModel::b3_34, {0x09, 0x6F, 0x50}, {"RTN", "R/S", "R/S"}},
    };
    for (const Case& c : cases) {
        const Calculator before = ran(c.model, c.codes, c.keys);
        const std::string text = state_file_text(state_of(before, "prog.txt"));
        std::string error;
        const auto read = read_state_file(text, error);
        ASSERT_TRUE(read) << error << "\n" << text;
        EXPECT_EQ(read->source, "prog.txt");
        expect_same(before, calculator_from(*read));
        EXPECT_EQ(state_file_text(*read), text);
    }
}

TEST(StateFile, StepsShowTheirCodeAndKeys) {
    const Calculator calculator = ran(CalculatorModel::mk61, {0x68, 0x50}, {});
    const std::string text = state_file_text(state_of(calculator, ""));
    EXPECT_NE(text.find("\nprogram:\n00. 6 8   \xD0\x98\xD0\x9F 8\n01. 5 0   \xD0\xA1/\xD0\x9F\n"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("source:"), std::string::npos);
    const Calculator mk54 = ran(CalculatorModel::mk54, {0x68}, {});
    EXPECT_NE(state_file_text(state_of(mk54, "")).find("\n00. 6 8   \xD0\x9F\xE2\x86\x92x 8\n"), std::string::npos);
}

// A damaged file is refused with the line that is wrong.
TEST(StateFile, DamagedFilesNameTheirLine) {
    const std::string good = state_file_text(state_of(ran(CalculatorModel::mk54, {0x01, 0x50}, {}), "p.txt"));
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        std::string text, error;
    };
    const std::vector<Case> cases{
        {"model: MK-54\n", "line 1: not a state file (it starts with \"; brindlemark state\")"},
        {replaced("model: MK-54", "model: MK-62"), "line 2: unknown model 'MK-62' (MK-61, MK-52, MK-54 or B3-34)"},
        {replaced("angle: radians", "angle: gradians"), "line 4: the angle is radians, degrees or grads"},
        {replaced("start: 00", "start: 0"), "line 5: the start is an address such as 05 or A2"},
        {replaced("X: + 00000000 0", "X: + 0000000x 0"),
         "line 6: a value is written \"+ 50000000 0\" (sign, digits, exponent)"},
        {replaced("RD: + 00000000 0\n", ""), "line 122: no value of RD"},  // found at the end
        {replaced("angle: radians\n", ""), "line 122: no angle"},
        {replaced("start: 00\n", ""), "line 122: no start"},
        {replaced("RD: ", "RE: "), "line 24: unknown name 'RE'"},
        {replaced("01. 5 0", "02. 5 0"), "line 27: step 02 where step 01 was expected"},
        {replaced("01. 5 0", "01. 50 "), "line 27: a step is written \"NN. H L   KEYS\""},
        {replaced("01. 5 0", "01. 5 G"), "line 27: the step's code is two hex digits, \"6 8\""},
        {good + "98. 0 0\n", "line 124: more steps than the MK-54 holds"},
        // Cut short: the steps left out are not taken for zeros.
        {good.substr(0, good.find("\n97. ") + 1),
         "line 122: the program ends before step 97; a state file holds all 98 steps of the MK-54"},
        {good.substr(0, good.find("\n00. ") + 1),
         "line 25: the program ends before step 00; a state file holds all 98 steps of the MK-54"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(read_state_file(c.text, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
