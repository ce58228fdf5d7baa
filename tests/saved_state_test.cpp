#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "calculator/display.h"
#include "calculator/key_run.h"
#include "calculator/keys.h"
#include "calculator/machine.h"
#include "calculator/saved_state.h"

namespace {

void press(Calculator& calculator, const std::string& keys) {
    std::istringstream in(keys);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    std::string bad;
    const auto presses = parse_keys(words, bad);
    ASSERT_TRUE(presses) << bad;
    press_keys(calculator, *presses, calculator.steps_executed() + 100'000);
}

Calculator loaded(const std::vector<std::uint8_t>& codes) {
    Calculator calculator;
    calculator.load_program(codes.data(), static_cast<int>(codes.size()));
    return calculator;
}

// A calculator restored from the text of another is that calculator: the same
// text, the same display, and the same from every key pressed next.
TEST(SavedState, RestoredCalculatorGoesOnAsTheOne_kept) {
    struct Case {
        std::string what;
        std::vector<std::uint8_t> program;
        std::string before, after;
    };
    const std::vector<Case> cases{
        {"a number half keyed, in its exponent", {}, "1 . 2 5 EE 3", "/-/ 4 ENTER 2 *"},
        {"a point keyed, the next digit goes after it", {}, "7 .", "5 ENTER"},
        {"stack and registers, X1", {}, "3 STO 7 4 ENTER 5 + 9 STO E", "LASTX RCL 7 RCL E"},
        // ПП 05 С/П ... 05: 7 С/П В/О: stopped inside the subroutine, its return on the stack.
        {"stopped in a subroutine", {0x53, 0x05, 0x50, 0x00, 0x00, 0x07, 0x50, 0x52}, "RTN R/S", "R/S R/S"},
        {"an error on the display", {}, "0 1/X", "CX 2"},
        {"digits above 9 from a logical operation", {}, "8 . 0 1 2 3 4 NOT", "EE 2 ENTER"},
        {"digits above 9 shown, their exponent half keyed", {}, "8 . 0 1 2 3 4 NOT /-/ EE 1", "2 ENTER /-/"},
        {"random numbers go on where they were", {}, "RND RND", "RND RND +"},
        {"degrees and a counted register", {0x1C, 0x5D, 0x00, 0x50}, "9 0 STO 0 RTN R/S", "R/S"},
        // 5 В↑ 27: the point after the error fails, as В↑ ended the number.
        {"stopped at an error after В↑", {0x05, 0x0E, 0x27, 0x04, 0x0A, 0x01, 0x50}, "RTN R/S", "R/S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Calculator kept = loaded(c.program);
        kept.set_angle_mode(AngleMode::degrees);
        kept.set_random_seed(12345);
        press(kept, c.before);
        const std::string text = saved_state_text(kept);

        Calculator restored;
        const auto error = restore_saved_state(restored, text);
        ASSERT_FALSE(error) << *error;
        EXPECT_EQ(saved_state_text(restored), text);
        EXPECT_EQ(display_positions(restored), display_positions(kept));
        press(kept, c.after);
        press(restored, c.after);
        EXPECT_EQ(display_positions(restored), display_positions(kept));
        EXPECT_EQ(saved_state_text(restored), saved_state_text(kept));
    }
}

// A text that is not a state the calculator can be in changes nothing and says
// which line is wrong.
TEST(SavedState, DamagedTextIsRefusedAndChangesNothing) {
    Calculator source = loaded({0x01, 0x02, 0x50});
    press(source, "4 STO 3 1 . 5");
    const std::string good = saved_state_text(source);
    const auto with_line = [&](const std::string& name, const std::string& line) {
        std::istringstream in(good);
        std::string out;
        for (std::string l; std::getline(in, l);) out += (l.rfind(name + " ", 0) == 0 ? line : l) + "\n";
        return out;
    };
    struct Case {
        std::string what, text, error;
    };
    const std::vector<Case> cases{
        {"nothing", "", "line 1:"},
        {"another format", "brindlemark calculator 2\n", "line 1:"},
        {"a program too short", with_line("program", "program 0102"), "line 2: the program"},
        {"a program with a letter past F", with_line("program", "program 0G" + std::string(208, '0')),
         "line 2: the program"},
        {"a mantissa of nine digits", with_line("x", "x + 100000000 0 - 0 0"), "line 3: x"},
        {"an exponent past the three digits", with_line("y", "y + 12345678 500 - 0 0"), "line 4: y"},
        {"a number with a plus", with_line("z", "z + +5 0 - 0 0"), "line 5: z"},
        {"nibbles that are not the mantissa", with_line("t", "t + 1 0 8FFFFFFF 0 0"), "line 6: t"},
        {"a function core that does not exist", with_line("x1", "x1 + 0 0 - 3 99"), "line 7: x1"},
        {"a register line missing a word", with_line("r3", "r3 + 40000000 0 -"), "line 11: r3"},
        {"a return address past FF", with_line("returns", "returns 0 0 0 0 166"), "line 24: the return stack"},
        {"a negative counter", with_line("counter", "counter -1"), "line 25: the counter"},
        {"an angle switch of four positions", with_line("angle", "angle 3"), "line 26: the angle"},
        {"nine digits keyed", with_line("entry", "entry 1 0 1 0 15 9 1 1 0 0 0 0"), "line 27: the number being keyed"},
        {"more whole digits than digits", with_line("entry", "entry 1 0 1 0 15 1 2 1 0 0 0 0"),
         "line 27: the number being keyed"},
        {"a flag of 2", with_line("lift", "lift 2 1"), "line 28: the lift"},
        {"a second flag of 2", with_line("lift", "lift 1 2"), "line 28: the lift"},
        {"a third flag", with_line("lift", "lift 1 1 1"), "line 28: the lift"},
        {"random numbers past 64 bits", with_line("random", "random 18446744073709551616"),
         "line 31: the random numbers"},
        {"a stop at a cell past the memory", with_line("stop", "stop 0 80 105"), "line 32: the stop"},
        {"lines swapped", with_line("x", "y + 0 0 - 0 0"), "line 3: x"},
        {"cut short", good.substr(0, good.find("\nreturns")), "line 24: the return stack"},
        {"more after it", good + "program 00\n", "line 34: more than"},
        {"a Windows line end", good.substr(0, good.size() - 1) + "\r\n", "line 33: the counts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Calculator target = loaded({0x0E, 0x50});
        press(target, "7 STO 9 2");
        const std::string before = saved_state_text(target);
        const auto error = restore_saved_state(target, c.text);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->rfind(c.error, 0), 0U) << *error;
        EXPECT_EQ(saved_state_text(target), before);
    }
}

// A state the page kept before the lift line had its second flag still opens:
// the number counts as ended, as after any key by hand.
TEST(SavedState, AStateKeptWithTheLiftAloneOpens) {
    Calculator source = loaded({0x01, 0x02, 0x50});
    press(source, "4 STO 3 1 . 5 ENTER");
    std::string text = saved_state_text(source);
    const std::size_t at = text.find("\nlift 0 1\n");
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, 10, "\nlift 0\n");
    Calculator restored;
    const auto error = restore_saved_state(restored, text);
    ASSERT_FALSE(error) << *error;
    EXPECT_EQ(saved_state_text(restored), saved_state_text(source));
}

}  // namespace
