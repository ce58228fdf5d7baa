#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/compile_driver.h"
#include "compiler/listing.h"

namespace {

TEST(CompileResult, StepsCarryTheirByteKeysAndSourceLine) {
    const CompileResult result = compile_source_text("#reg 3 n\r\n$1.5\r\nloop: =n\r\n\r\nGOTO 102\nFOR 1 NEXT");
    ASSERT_TRUE(result.ok());
    struct Expected {
        int byte;
        std::string keys;
        int line;
        StepKind kind;
    };
    const std::vector<Expected> expected{
        {0x01, "1", 2, StepKind::instruction},     {0x0A, ".", 2, StepKind::instruction},
        {0x05, "5", 2, StepKind::instruction},     {0x43, "STO 3", 3, StepKind::instruction},
        {0x51, "GOTO ", 5, StepKind::instruction}, {0xA2, ". 2", 5, StepKind::address},
        {0x5B, "F L1 ", 6, StepKind::instruction}, {0x06, "0 6", 6, StepKind::address},
    };
    ASSERT_EQ(result.steps.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(result.steps[i].code, expected[i].byte) << i;
        EXPECT_EQ(result.steps[i].keys, expected[i].keys) << i;
        EXPECT_EQ(result.steps[i].line, expected[i].line) << i;
        EXPECT_EQ(result.steps[i].kind, expected[i].kind) << i;
    }
    EXPECT_EQ(result.register_names[3], "N");
    ASSERT_EQ(result.labels.size(), 1u);
    EXPECT_EQ(result.labels[0].name, "LOOP");
    EXPECT_EQ(result.labels[0].address, 3);
}

TEST(CompileResult, LinesFollowTheBaseDirective) {
    const CompileResult result = compile_source_text("SIN\r\n#base 100\r\nCOS\r\n", CompileOptions{1, false});
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.steps[0].line, 1);
    EXPECT_EQ(result.steps[1].line, 102);  // two LF bytes before it, plus the new base
}

// Lines are 32-bit numbers: a base near the largest one wraps past it, as the
// exit code does, and a base below 1 numbers lines 0 and below.
TEST(CompileResult, LinesFromAFarBaseWrapInThirtyTwoBits) {
    struct Case {
        std::string source;
        int first_step_line;
        int line;       // what "ERROR at line" says
        int word_line;  // the failing word's, or the open structure's
    };
    const std::vector<Case> cases{
        {"#base 2147483647\r\nSIN\r\nSINE\r\n", -2147483647 - 1, -2147483647, -2147483647},
        {"#base $7FFFFFFF SIN\r\nSINE", 2147483647, -2147483647 - 1, -2147483647 - 1},
        // Thirty-four digits read as -1 in the low 32 bits.
        {"#base 0099999999999999999999999999999999\r\nSIN\r\nFOO", 0, 1, 1},
        {"#base -2147483648\r\nSIN\r\n\r\nFOO", -2147483647 - 1 + 1, -2147483647 - 1 + 3, -2147483647 - 1 + 3},
        // The structure was opened on line 0: that is the line, not the last one.
        {"#base -1\r\nREPEAT\r\nSIN\r\n", 1, 2, 0},
        {"#base 2147483647\r\nREPEAT\r\nSIN\r\n", -2147483647, -2147483646, -2147483647 - 1},
    };
    for (const Case& c : cases) {
        const CompileResult result = compile_source_text(c.source, CompileOptions{1, false});
        ASSERT_FALSE(result.ok()) << c.source;
        ASSERT_FALSE(result.steps.empty()) << c.source;
        EXPECT_EQ(result.steps[0].line, c.first_step_line) << c.source;
        EXPECT_EQ(result.diagnostic->line, c.line) << c.source;
        EXPECT_EQ(result.diagnostic->word_line, c.word_line) << c.source;
        if (!result.diagnostic->at_end) {
            EXPECT_EQ(result.diagnostic->summary, "ERROR at line " + std::to_string(c.line)) << c.source;
        }
    }
}

TEST(CompileResult, TheC3RequestIsKeptOnlyWhenInteractive) {
    EXPECT_EQ(compile_source_text("#c3 2 SIN", CompileOptions{1, true}).c3_request, 2);
    EXPECT_EQ(compile_source_text("#c3 2 SIN", CompileOptions{1, false}).c3_request, 0);
}

TEST(CompileResult, OneDiagnosticOnFailure) {
    struct Case {
        std::string source;
        std::string summary;
        std::string message;
        int line;       // what "ERROR at line" says
        int word_line;  // where an editor puts the cursor
        bool at_end;
    };
    const std::vector<Case> cases{
        {"SIN\nSINE\nCOS\n", "ERROR at line 2", "unknown instruction SINE", 2, 2, false},
        {"SIN\rSINE\rCOS\r", "ERROR at line 2", "unknown instruction SINE", 2, 2, false},
        {"SIN\r\nGOTO\r\n", "ERROR at line 3", "unexpected end of file !", 3, 2, false},
        {"1\r\nGOTO nowhere\r\n2\r\n", "Error: unresolved reference NOWHERE", "unresolved reference NOWHERE", 4, 2,
         true},
        {"1\r\n2\r\nREPEAT\r\n", "End of file: REPEAT (from step 2) Structure Not closed!",
         "End of file: REPEAT (from step 2) Structure Not closed!", 4, 3, true},
    };
    for (const Case& c : cases) {
        const CompileResult result = compile_source_text(c.source);
        ASSERT_FALSE(result.ok()) << c.source;
        EXPECT_EQ(result.diagnostic->summary, c.summary) << c.source;
        EXPECT_EQ(result.diagnostic->message(), c.message) << c.source;
        EXPECT_EQ(result.diagnostic->line, c.line) << c.source;
        EXPECT_EQ(result.diagnostic->word_line, c.word_line) << c.source;
        EXPECT_EQ(result.diagnostic->at_end, c.at_end) << c.source;
    }
}

TEST(CompileResult, ListingOfTheResultEqualsTheListingOfTheCompilation) {
    const std::string source = "#reg a rate here: @rate GOTO here";
    Compilation c(source);
    ASSERT_EQ(compile_source(c), 0);
    EXPECT_EQ(listing_text(compile_source_text(source)), listing_text(c));
}

}  // namespace
