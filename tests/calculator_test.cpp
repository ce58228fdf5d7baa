#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "calculator/code_table.h"
#include "calculator/display.h"
#include "calculator/function_accuracy.h"
#include "calculator/keys.h"
#include "calculator/machine.h"
#include "support/calculator_script.h"
#include "support/temporary_folder.h"

namespace {

std::vector<std::uint8_t> codes_of(const std::string& hex) {
    std::vector<std::uint8_t> codes;
    std::istringstream in(hex);
    for (std::string pair; in >> pair;) codes.push_back(static_cast<std::uint8_t>(std::stoi(pair, nullptr, 16)));
    return codes;
}

Decimal number(const std::string& text) {
    Decimal value;
    EXPECT_TRUE(parse_decimal(text, value)) << text;
    return value;
}

// Keys by their command-line words; R/S runs until the program stops.
Calculator run_keys(const std::string& program, const std::string& keys,
                    const std::vector<std::pair<int, std::string>>& registers = {},
                    AngleMode angle = AngleMode::radians) {
    Calculator calculator;
    const auto codes = codes_of(program);
    calculator.load_program(codes.data(), static_cast<int>(codes.size()));
    calculator.set_angle_mode(angle);
    for (const auto& [r, value] : registers) calculator.set_register(r, number(value));
    std::istringstream in(keys);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    std::string bad;
    const auto presses = parse_keys(words, bad);
    EXPECT_TRUE(presses) << bad;
    for (const KeyPress& key : presses.value_or(std::vector<KeyPress>{})) {
        if (key.kind == KeyPress::Kind::code)
            calculator.press_code(key.code);
        else if (key.kind == KeyPress::Kind::return_to_start)
            calculator.press_return();
        else if (key.kind == KeyPress::Kind::go_to)
            calculator.press_goto(key.address);
        else
            calculator.run(1'000'000);
    }
    return calculator;
}

// Results observed on the microcode simulator.
TEST(Calculator, KnownResults) {
    struct Case {
        std::string program, keys;
        std::vector<std::pair<int, std::string>> registers;
        std::string display;
    };
    const std::vector<Case> cases{
        {"01 0E 03 13 50", "RTN R/S", {}, "3.3333333-01"},
        {"01 0E 08 13 50", "RTN R/S", {}, "1.25 -01"},
        {"03 0C 01 01 23 50", "RTN R/S", {}, "3.3333333-12"},
        {"00 23 50", "RTN R/S", {}, "\xD0\x95\xD0\x93\xD0\x93\xD0\x9E\xD0\x93"},
        {"62 22 0E 20 12 04 13 50", "RTN R/S", {{2, "4"}}, "12.56637"},
        {"04 0E 83 21 02 10 84 10 03 12 8A 11 50", "RTN R/S", {{3, "5"}, {4, "7"}, {10, "12"}}, "18."},
        // The examples' programs, as the simulator runs them.
        {"02 00 40 41 02 21 5D 05 22 5B 08 50", "RTN R/S", {}, "1.6889469"},
        {"50 4A 53 08 20 12 51 00 6A 22 52", "2 RTN R/S R/S", {}, "12.56637"},
        {"00 44 05 40 50 57 19 5C 12 0B 51 14 02 12 64 10 44 5D 04 64 50", "RTN R/S 3 R/S 2 /-/ R/S 0 R/S", {}, "8."},
        {"40 01 60 12 5D 02 50", "10 RTN R/S", {}, "3628800."},
        // The fraction of a negative whole number keeps its sign.
        {"35 50", "-2 RTN R/S", {}, "-0."},
    };
    for (const Case& c : cases) {
        const Calculator calculator = run_keys(c.program, c.keys, c.registers);
        EXPECT_EQ(display_text(calculator), c.display) << c.program;
    }
    const Calculator indirect =
        run_keys("04 0E 83 21 02 10 84 10 03 12 8A 11 50", "RTN R/S", {{3, "5"}, {4, "7"}, {10, "12"}});
    EXPECT_EQ(number_display_text(indirect.register_value(3)), "00000004.");
    EXPECT_EQ(number_display_text(indirect.register_value(4)), "00000008.");
}

// Sergey Tarasov's eight queens (a public program collection's benchmark) and
// a program of our own that walks the address wrap-around past A4.
TEST(Calculator, LongProgramsAndTheWrapAround) {
    const std::string queens =
        "0D 4B 09 40 0D B0 60 5E 04 4C 6C 01 10 4C 08 BC 6B 01 10 4B 6C 4D 6D 01 11 57 56 59 56 4D DC DD 11 57 42 "
        "31 6C 6D 11 11 5E 22 00 4B DC 01 11 BC 5E 22 6C 01 11 4C 51 44 6B 01 11 5E 16 6C 08 11 5E 10 50";
    const Calculator solved = run_keys(queens, "RTN R/S");
    const char* expected[] = {"8.", "4.", "1.", "3.", "6.", "2.", "7.", "5."};
    for (int r = 1; r <= 8; ++r) EXPECT_EQ(number_display_text(solved.register_value(r)), expected[r - 1]) << r;

    // 10000 at 00-05, 100 at 14-17, 1 at 48-49, a stop at 96; the counter runs on past A4.
    std::string branches = "01 00 00 00 00 10 " + std::string(8 * 3, ' ');
    std::vector<std::string> steps(105, "54");
    const std::vector<std::pair<int, std::string>> placed{{0, "01"},  {1, "00"},  {2, "00"},  {3, "00"},  {4, "00"},
                                                          {5, "10"},  {14, "01"}, {15, "00"}, {16, "00"}, {17, "10"},
                                                          {48, "01"}, {49, "10"}, {96, "50"}};
    for (const auto& [at, code] : placed) steps[static_cast<std::size_t>(at)] = code;
    std::string program;
    for (const auto& code : steps) program += code + " ";
    Calculator calculator = run_keys(program, "CX RTN R/S");
    EXPECT_EQ(display_text(calculator), "10101.");
    calculator.run(1'000'000);
    EXPECT_EQ(display_text(calculator), "40302.");
    calculator.run(1'000'000);
    EXPECT_EQ(display_text(calculator), "70503.");
}

TEST(Calculator, DisplayForms) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"0", "0."},
        {"-3", "-3."},
        {"0.5", "5. -01"},
        {"1234567.8", "1234567.8"},
        {"12345678", "12345678."},
        {"123456780", "1.2345678 08"},
        {"-2E-3", "-2. -03"},
        {"1E99", "1. 99"},
        {"100000", "100000."},
    };
    for (const auto& [value, shown] : cases) EXPECT_EQ(number_display_text(number(value)), shown) << value;
    EXPECT_EQ(number_display_positions(number("0.125")), " 1.25     -01");
    EXPECT_EQ(number_display_positions(number("12.56637")), " 12.56637    ");
}

// Observed on the simulator: the guard digit of addition, the truncated
// division, the product rounded only when it has sixteen digits.
TEST(Calculator, ArithmeticDigitForDigit) {
    struct Case {
        std::string y, x;
        Outcome (*operation)(Decimal, Decimal);
        std::string result;
    };
    const std::vector<Case> cases{
        {"1", "6E-8", subtract, "9.999999 -01"},
        {"1", "5E-8", add, "1.0000001"},
        {"5", "6E-9", subtract, "5."},
        {"12345678", "1.9", add, "12345680."},
        {"12345678", "1.9", subtract, "12345676."},
        {"99999999", "99999999", add, "2. 08"},
        {"5", "4.9E-8", add, "5.0000001"},
        {"5", "5.1E-8", subtract, "5."},
        {"5", "1.4E-7", subtract, "4.9999999"},
        {"-978.67339", "420.71067", subtract, "-1399.3841"},
        {"2", "3", divide, "6.6666666-01"},
        {"3", "7", divide, "4.2857142-01"},
        {"1", "1.0000001", divide, "9.999999 -01"},
        {"1.2345678", "1.2345678", multiply, "1.5241576"},
        {"4.0339759", "4.0339759", multiply, "16.272962"},
        {"2.9014674", "0.23992906", multiply, "6.9614634-01"},
        {"1E-50", "1E-50", multiply, "0."},
    };
    for (const Case& c : cases) {
        const Outcome outcome = c.operation(number(c.y), number(c.x));
        EXPECT_FALSE(outcome.error) << c.y << " " << c.x;
        EXPECT_EQ(number_display_text(outcome.value), c.result) << c.y << " " << c.x;
    }
    // Below 1E-99 the value is kept, though the display reads it as 0.
    EXPECT_EQ(multiply(number("1E-50"), number("1E-50")).value, (Decimal{false, 10'000'000, -100}));
    EXPECT_TRUE(multiply(number("1E50"), number("1E50")).error);
    EXPECT_TRUE(divide(number("5"), number("0")).error);
    // Two operands too large to show are an error for ×, but x² squares one
    // (the exponent kept in three digits, as on the simulator).
    const Decimal too_large{false, 40'000'000, 198};
    EXPECT_TRUE(multiply(too_large, too_large).error);
    EXPECT_TRUE(multiply(too_large, too_large).value.is_zero());
    EXPECT_EQ(square(too_large).value, (Decimal{false, 16'000'000, 397}));
    EXPECT_EQ(square(Decimal{false, 10'000'000, 140}).value, (Decimal{false, 10'000'000, 280}));
}

TEST(Calculator, KeyEntryAndTheStack) {
    struct Case {
        std::string keys;
        std::string x, y, z;
    };
    const std::vector<Case> cases{
        {"1 ENTER 2 + 3", "3.", "3.", "0."},       {"1 ENTER 2 CX 5 CX 7", "7.", "1.", "0."},
        {"4 ENTER /-/ 3", "3.", "4.", "0."},       {"5 STO 1 CX 5 RCL 1", "5.", "5.", "0."},
        {"2 ENTER 3 LASTX", "0.", "3.", "2."},     {"1 ENTER 2 ENTER 3 ROT", "2.", "1.", "0."},
        {"2 /-/ EE 3 /-/", "-2. -03", "0.", "0."}, {"1 2 3 4 5 6 7 8 9", "12345678.", "0.", "0."},
        {"1 EE 1 2 3", "1. 23", "0.", "0."},
    };
    for (const Case& c : cases) {
        const Calculator calculator = run_keys("50", c.keys);
        EXPECT_EQ(number_display_text(calculator.x()), c.x) << c.keys;
        EXPECT_EQ(number_display_text(calculator.y()), c.y) << c.keys;
        EXPECT_EQ(number_display_text(calculator.z()), c.z) << c.keys;
    }
}

// Every instruction as the simulator ran it (tests/data/calculator/instructions.txt).
// Each row must agree digit for digit, display and all registers, except the
// rows of a function core whose last field allows X a number of units of its
// last digit: the model's distance there when the row was pinned.
TEST(Calculator, EveryInstructionAsTheSimulatorRunsIt) {
    const std::string table =
        read_file(std::string(BRINDLEMARK_SOURCE_DIR) + "/tests/data/calculator/instructions.txt");
    std::istringstream lines(table);
    const std::string register_keys[15] = {"0", "1", "2", "3",   "4",  "5",  "6",    "7",
                                           "8", "9", ".", "/-/", "EE", "CX", "ENTER"};
    int rows = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        for (std::size_t start = 0;;) {
            const auto bar = line.find('|', start);
            fields.push_back(line.substr(start, bar - start));
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
        ASSERT_TRUE(fields.size() == 25u || fields.size() == 26u) << line;
        const int code = std::stoi(fields[0], nullptr, 16);
        if (code == 0x3B) continue;  // K СЧ's numbers are this program's own, not the calculator's
        const bool indirect = code >= 0x70 && code <= 0xEF;
        std::string script = "code " + fields[1] + "\n";
        for (int r = 0; r < 15; ++r) {
            std::string value = indirect ? std::to_string(r + 2)
                                         : (r < 9 ? std::to_string(r + 1) : "1" + std::to_string(r - 9)) + ".25";
            for (const char c : value) script += std::string("key ") + c + "\n";
            script += "key STO\nkey " + register_keys[r] + "\n";
        }
        for (const std::string& part :
             {std::string("CX"), fields[3], std::string("ENTER"), fields[2], std::string("XY XY RTN")}) {
            std::istringstream keys(part);
            for (std::string key; keys >> key;) script += "key " + key + "\n";
        }
        script += "run 3000\ndisplay\nstate\n";
        std::istringstream model(run_calculator_script(script));
        std::vector<std::string> got;
        for (std::string out; std::getline(model, out);) got.push_back(out.substr(out.find(' ') + 1));
        ASSERT_EQ(got.size(), 21u);
        ++rows;
        std::string display = fields[4];
        // The simulator's glyph table writes the digit 13 as R.
        if (display != "ERROR")
            for (std::size_t at; (at = display.find('R')) != std::string::npos;) display.replace(at, 1, "\xD0\x93");
        while (!got[0].empty() && got[0].back() == ' ') got[0].pop_back();
        const std::string where = "code " + fields[0] + " with X " + fields[2] + ", Y " + fields[3];
        // Y, Z, T, X1 and the registers digit for digit in every row.
        for (int i = 1; i < 20; ++i)
            EXPECT_EQ(got[static_cast<std::size_t>(i + 1)], fields[static_cast<std::size_t>(i + 5)]) << where;
        if (fields.size() == 25u) {
            EXPECT_EQ(got[0], display) << where;
            EXPECT_EQ(got[1], fields[5]) << where;
            continue;
        }
        ASSERT_NE(code_row(static_cast<std::uint8_t>(code)).core, FunctionCore::none) << where;
        const auto value_of = [](const std::string& text) {
            std::istringstream in(text);
            std::string sign, mantissa;
            int exponent = 0;
            in >> sign >> mantissa >> exponent;
            return Decimal{sign == "-", static_cast<std::uint32_t>(std::stoul(mantissa)), exponent};
        };
        EXPECT_LE(units_apart(value_of(got[1]), value_of(fields[5])), std::stoi(fields[25]))
            << where << ": expected " << fields[5] << ", got " << got[1];
    }
    EXPECT_GT(rows, 300);
}

// The observations of a fixture (codes | keys | display | registers), run on
// the model the script line names: the display, X, and every other register
// that is not zero. The number of cases it held.
int check_observations(const std::string& fixture, const std::string& model_line) {
    std::istringstream lines(read_file(std::string(BRINDLEMARK_SOURCE_DIR) + "/tests/data/calculator/" + fixture));
    int cases = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        for (std::size_t start = 0;;) {
            const auto bar = line.find(" | ", start);
            fields.push_back(line.substr(start, bar - start));
            if (bar == std::string::npos) break;
            start = bar + 3;
        }
        EXPECT_EQ(fields.size(), 4u) << line;
        if (fields.size() != 4) continue;
        std::string script = model_line + "code " + fields[0] + "\n";
        std::istringstream keys(fields[1]);
        for (std::string key; keys >> key;) script += key == "RS" ? "run\n" : "key " + key + "\n";
        std::istringstream output(run_calculator_script(script + "display\nstate\n"));
        std::string display, state;
        std::getline(output, display);
        // Where the calculator went astray the model stops there and says so.
        if (fields[2] == "astray") {
            EXPECT_TRUE(display.starts_with("unsupported ") && display.ends_with("goes astray"))
                << line << "\n  model: " << display;
            ++cases;
            continue;
        }
        std::istringstream shown(display.substr(8));
        std::string collapsed;
        for (std::string part; shown >> part;) collapsed += (collapsed.empty() ? "" : " ") + part;
        EXPECT_EQ(collapsed, fields[2]) << line;
        std::string expected = "; " + fields[3] + ";";
        for (std::string value; std::getline(output, value);) {
            const bool listed = expected.find("; " + value + ";") != std::string::npos;
            const bool zero = value.ends_with(" + 00000000 0") && !value.starts_with("X ");
            EXPECT_TRUE(listed || zero) << line << "\n  model: " << value;
            if (listed) expected.erase(expected.find("; " + value + ";"), value.size() + 2);
        }
        EXPECT_EQ(expected, ";") << line << "\n  not held: " << expected;
        ++cases;
    }
    return cases;
}

// Number entry, errors, counters and the display as the simulator showed them.
TEST(Calculator, ObservedOnTheSimulator) { EXPECT_GT(check_observations("observations.txt", ""), 40); }

// Sums and differences of operands with digits above 9, digit for digit as the calculator's
// loop leaves them.
TEST(Calculator, ObservedArithmeticOnDigitsAboveNine) {
    EXPECT_GT(check_observations("nibble_arithmetic.txt", ""), 400);
    EXPECT_GT(check_observations("nibble_differences.txt", ""), 400);
}

// Number entry after a value with digits above 9, and counters through a
// register holding one, as the calculator's digit loops leave them.
TEST(Calculator, ObservedEntryAndCountersOnDigitsAboveNine) {
    EXPECT_GT(check_observations("nibble_entry.txt", ""), 150);
    EXPECT_GT(check_observations("nibble_counters.txt", ""), 150);
}

// The MK-54's smaller memory, its registers and the codes it lacks, as the
// simulator built as the MK-54 showed them.
TEST(Calculator, ObservedOnTheMk54) { EXPECT_GT(check_observations("observations_mk54.txt", "model mk54\n"), 30); }

// A value that went through a function core the model does not give digit
// for digit carries the core's doubt wherever it goes; exact cores, the
// arithmetic and a new number carry none; a test or loop on such a value
// leaves its doubt on the program's path.
TEST(Calculator, DoubtFollowsTheValuesOfInexactCores) {
    struct Case {
        std::string program, keys;
        FunctionCore x, y, r0, flow;
    };
    const FunctionCore none = FunctionCore::none, sine = FunctionCore::sine, exp = FunctionCore::exponential;
    const std::vector<Case> cases{
        {"01 1C 50", "RTN R/S", sine, none, none, none},
        {"01 1C 0E 12 50", "RTN R/S", sine, none, none, none},
        {"01 1C 14 50", "RTN R/S", none, sine, none, none},
        {"01 1C 40 0D 60 50", "RTN R/S", sine, none, sine, none},
        {"01 1C 0D 50", "RTN R/S", none, none, none, none},
        {"01 16 50", "RTN R/S", exp, none, none, none},
        {"01 1C 0E 16 10 50", "RTN R/S", sine, none, none, none},  // the worse bound of the two
        {"02 21 22 23 50", "RTN R/S", none, none, none, none},
        {"01 30 50", "RTN R/S", none, none, none, none},  // →°′″ is digit for digit
        {"01 1C 5E 05 01 50", "RTN R/S", sine, none, none, sine},
        {"01 1C 40 5D 03 50", "RTN R/S", sine, none, sine, sine},
        {"01 1C 50", "RTN R/S 5", none, sine, none, none},
    };
    for (const Case& c : cases) {
        const Calculator calculator = run_keys(c.program, c.keys);
        EXPECT_EQ(calculator.x_doubt().core, c.x) << c.program;
        EXPECT_EQ(calculator.y_doubt().core, c.y) << c.program;
        EXPECT_EQ(calculator.register_doubt(0).core, c.r0) << c.program;
        EXPECT_EQ(calculator.flow_doubt().core, c.flow) << c.program;
        EXPECT_EQ(calculator.x_doubt().any(), c.x != none) << c.program;
    }
}

// К СЧ replaces X by a fraction of seven places from 0 up to 1, Y stays and
// X1 gets the X it replaced, as on the simulator; the same seed gives the
// same numbers.
TEST(Calculator, RandomNumbersOfTheCalculatorsForm) {
    const std::uint8_t program[] = {0x05, 0x0E, 0x07, 0x3B, 0x50};
    const auto first_numbers = [&](std::uint64_t seed) {
        std::vector<std::string> shown;
        Calculator calculator;
        calculator.load_program(program, 5);
        calculator.set_random_seed(seed);
        EXPECT_EQ(calculator.run(100), StopReason::stopped);
        EXPECT_EQ(calculator.y(), (Decimal{false, 50000000, 0}));
        EXPECT_EQ(calculator.last_x(), (Decimal{false, 70000000, 0}));
        for (int i = 0; i < 300; ++i) {
            const Decimal x = calculator.x();
            EXPECT_FALSE(x.negative);
            EXPECT_LT(x.exponent, 0) << display_text(calculator);
            EXPECT_EQ(normalized(x), x);
            // Seven places: ten million times it is a whole number.
            std::uint32_t places_off = 1;
            for (int e = x.exponent; e < 0; ++e) places_off *= 10;
            EXPECT_EQ(x.mantissa % places_off, 0u) << display_text(calculator);
            shown.push_back(display_text(calculator));
            calculator.press_code(0x3B);
        }
        return shown;
    };
    const auto first = first_numbers(0);
    EXPECT_EQ(first_numbers(0), first);
    EXPECT_NE(first_numbers(1), first);
    EXPECT_NE(std::set<std::string>(first.begin(), first.end()).size(), 1u);
}

TEST(Calculator, ARunEndsWithItsStepBudget) {
    Calculator calculator;
    const std::uint8_t forever[] = {0x51, 0x00};
    calculator.load_program(forever, 2);
    calculator.press_return();
    EXPECT_EQ(calculator.run(1000), StopReason::budget);
    EXPECT_EQ(calculator.unsupported_message(), "");
}

TEST(CalculatorKeys, WordsOfTheCommandLine) {
    std::string bad;
    EXPECT_TRUE(parse_keys({"10", "-2.5", "1.5E-3", "ENTER", "STO", "a", "RCL", "14", "SIN", "frac", "X<>Y", "R/S",
                            "RTN", "/-/", "EE", "."},
                           bad));
    for (const std::vector<std::string>& words :
         std::vector<std::vector<std::string>>{{"SINE"}, {"STO", "f"}, {"RCL"}, {"1..2"}, {"GOTO", "105"}}) {
        EXPECT_FALSE(parse_keys(words, bad)) << words[0];
    }
    EXPECT_EQ(bad, "GOTO 105");
    const auto number_keys = parse_keys({"-2.5E-3"}, bad);
    ASSERT_TRUE(number_keys);
    std::string codes;
    for (const KeyPress& key : *number_keys) codes += std::to_string(key.code) + " ";
    EXPECT_EQ(codes, "2 10 5 11 12 3 11 ");
}

}  // namespace
