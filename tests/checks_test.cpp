#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculator/checks.h"

namespace {

// What a source line's comment is, in words: "check", "malformed: why", "mistyped" or "none".
std::string kind_of(const std::string& line) {
    std::vector<CheckLine> mistyped;
    const std::vector<CheckLine> checks = find_checks(line, &mistyped);
    if (!mistyped.empty()) return "mistyped";
    if (checks.empty()) return "none";
    return checks.front().error.empty() ? "check" : "malformed: " + checks.front().error;
}

// The one rule: past the ';' and blanks, the word check, an angle word or none, a colon.
TEST(Checks, WhichCommentsAreChecks) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"; check: RTN R/S => 6", "check"},
        {"STOP ; check: => 6", "check"},
        {";check:=>6", "check"},
        {"; Check degrees: 90 SIN => 1", "check"},
        {"; CHECK GRADS : => 1", "check"},
        {"; check RTN R/S => 6", "mistyped"},
        {"; checking: the loop => fine", "mistyped"},
        {"; checks: => 1", "mistyped"},
        {"; checked by hand", "none"},
        {"; a check: => 6", "none"},
        {"; note ; check: => 6", "none"},
        {"CHECK: => 6", "none"},
        {"; check degree: => 1", "malformed: unknown angle mode 'degree' in the check (radians, degrees or grads)"},
        {"; check: RTN R/S", "malformed: a check needs '=>' between the keys and the display"},
        {"; check: R/S =>", "malformed: a check needs the display it expects after '=>'"},
    };
    for (const auto& [line, kind] : cases) EXPECT_EQ(kind_of(line), kind) << line;
}

// An expected display or value the calculator cannot show is an error in the check, never cut to fit.
TEST(Checks, WhatTheCalculatorCannotShow) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"=> 5.00000009", "the display 5.00000009 cannot be shown: the calculator shows eight digits"},
        {"=> 123456789", "the display 123456789 cannot be shown: the calculator shows eight digits"},
        {"=> -1.2345678E5", ""},
        {"=> 100000000", ""},
        {"=> 0.000000012345678", ""},
        {"=> 0.00", ""},
        {"=> 1E99", ""},
        {"=> 1E100", "the display 1E100 cannot be shown: its exponent is past 99"},
        {"=> 0.001E-97", "the display 0.001E-97 cannot be shown: its exponent is past 99"},
        {"=> 1E999999999999", "the display 1E999999999999 cannot be shown: its exponent is past 99"},
        {"=> 3.3333333-01", ""},
        {"=> ЕГГОГ", ""},
        {"=> 1 R0=5.00000009", "the value R0=5.00000009 cannot be held: the calculator holds eight digits"},
        {"=> 1 R0=12345678", ""},
    };
    for (const auto& [body, error] : cases) {
        const auto checks = find_checks("; check: " + body);
        ASSERT_EQ(checks.size(), 1u) << body;
        EXPECT_EQ(checks[0].error, error) << body;
    }
}

// A check run in slices, however short, ends as it does in one run: runs
// resumed mid-loop, stops, errors, a budget spent, a note on a value in doubt.
TEST(Checks, ACheckRunInSlicesEndsAsInOneRun) {
    struct Case {
        std::vector<std::uint8_t> codes;
        std::string check;
    };
    const std::vector<Case> cases{
        // 5 STO 0, then R0 counts down to 0 by L0: a loop of many steps, then a stop.
        {{0x40, 0x60, 0x10, 0x5D, 0x01, 0x50}, "; check: 5 RTN R/S => 15 R0=1"},
        {{0x40, 0x60, 0x10, 0x5D, 0x01, 0x50}, "; check: 5 RTN R/S => 16"},
        {{0x51, 0x00}, "; check: RTN R/S => 0"},
        {{0x01, 0x50, 0x02, 0x10, 0x50}, "; check: RTN R/S R/S => 3"},
        {{0x1C, 0x50, 0x51, 0x00}, "; check: 2 RTN R/S 2 R/S => 0.9092974"},
        {{0x00, 0x23, 0x50}, "; check: RTN R/S => ЕГГОГ"},
        {{0x50}, "; check: RTN R/S FOO => 0"},
    };
    for (const Case& c : cases) {
        const auto lines = find_checks(c.check);
        ASSERT_EQ(lines.size(), 1u) << c.check;
        const Check& check = lines[0].check;
        std::string whole_note;
        std::uint64_t whole_cycles = 0;
        const auto whole = run_check(c.codes, check, 5000, &whole_note, 0, &whole_cycles);
        for (const std::uint64_t slice : {1u, 7u, 333u}) {
            CheckRunner runner(c.codes, check, 5000);
            int slices = 0;
            while (!runner.advance(slice)) ++slices;
            EXPECT_EQ(runner.failure(), whole) << c.check << " in slices of " << slice;
            if (!whole) {
                EXPECT_EQ(runner.note(), whole_note) << c.check;
            }
            EXPECT_EQ(runner.macro_cycles(), whole_cycles) << c.check << " in slices of " << slice;
            EXPECT_LE(runner.steps_executed(), static_cast<std::uint64_t>(slices + 1) * slice) << c.check;
        }
    }
}

// Lines end where the compiler ends a comment: at CR LF, LF or a lone CR.
TEST(Checks, LinesEndAsTheCompilerEndsAComment) {
    const auto checks = find_checks("\xEF\xBB\xBF; check: => 1 R0=1\r1 STOP\r; check: => 2\r\n; check: => 3\n");
    ASSERT_EQ(checks.size(), 3u);
    EXPECT_EQ(checks[0].line, 1);
    EXPECT_EQ(checks[0].error, "");
    EXPECT_EQ(checks[0].check.values.size(), 1u);
    EXPECT_EQ(checks[1].line, 3);
    EXPECT_EQ(checks[1].check.display, "2");
    EXPECT_EQ(checks[2].line, 4);
}

}  // namespace
