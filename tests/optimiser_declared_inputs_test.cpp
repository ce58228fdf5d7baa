// "; input:" lines: what a person gives the program, for the proof on the
// model. The proof draws its inputs from the declared ranges and follows each
// run further; what it proves then holds for those inputs only, and the
// success line says so. A line that declares nothing sound is an error.
#include <gtest/gtest.h>

#include <filesystem>

#include "analysis/locations.h"
#include "compiler/compile_driver.h"
#include "optimiser/declared_inputs.h"
#include "optimiser/optimise_compiled.h"
#include "optimiser/proof.h"
#include "support/temporary_folder.h"

namespace {

TEST(DeclaredInputs, TheLineNamesInputsAndTheirRanges) {
    const InputDeclaration declared =
        read_input_declaration("1 2 ; input: X Y 0..99 integer, R1 -1.5..2E10\n; Input: re 0..1\nSTOP\n");
    ASSERT_TRUE(declared.declared());
    ASSERT_EQ(declared.inputs.size(), 3u);
    EXPECT_EQ(declared.find(kX)->range.text, "0..99 integer");
    EXPECT_TRUE(declared.find(kY)->range.integer);
    EXPECT_FALSE(declared.find(kR0 + 1)->range.integer);
    EXPECT_EQ(declared.find(kR0 + 1)->line, 1);
    // Not "input" in that case: a comment like any other.
    EXPECT_EQ(declared.find(kR0 + 14), nullptr);
    EXPECT_TRUE(declared.problems.empty());
    EXPECT_EQ(declared.text(), "X Y 0..99 integer, R1 -1.5..2E10");
    EXPECT_FALSE(read_input_declaration("; entry:\n; scratch: R7\n1 STOP\n").declared());
}

TEST(DeclaredInputs, AMalformedLineSaysWhatIsWrong) {
    struct Case {
        const char* line;
        const char* problem;
    };
    const Case cases[] = {
        {"; input: X", "no range after X: write LOW..HIGH, such as 0..999"},
        {"; input: 0..9", "'0..9' is no input: name X, Y or a register R0 to Re, then a range such as 0..999"},
        {"; input: Z 0..9", "'Z' is no input: name X, Y or a register R0 to Re, then a range such as 0..999"},
        {"; input: X 0-9", "'0-9' is no range: write LOW..HIGH, two numbers such as 0..999 or -1.5..2E10"},
        {"; input: X 0..", "'0..' is no range: write LOW..HIGH, two numbers such as 0..999 or -1.5..2E10"},
        {"; input: X 1..1E100", "'1..1E100' is no range: write LOW..HIGH, two numbers such as 0..999 or -1.5..2E10"},
        {"; input: X 9..1", "the range 9..1 holds no number: its low end comes first"},
        {"; input: X 0..9 whole", "'whole' after the range: only 'integer' may follow it"},
        {"; input: X 0..2.5 integer", "an integer range has whole ends from -99999999 to 99999999, not 0..2.5"},
        {"; input: X 0..1E9 integer", "an integer range has whole ends from -99999999 to 99999999, not 0..1E9"},
        {"; input: X 0..9, X 1..2", "X is declared twice"},
        {"; input: Y 0..9", "Y is typed with X as Y ENTER X: declare X too"},
        {"; input:", "no input named: write X 0..999 or R1 0..9 integer"},
    };
    for (const Case& c : cases) {
        const InputDeclaration declared = read_input_declaration(std::string("STOP\n") + c.line + "\n");
        ASSERT_EQ(declared.problems.size(), 1u) << c.line;
        EXPECT_EQ(declared.problems[0].line, 2) << c.line;
        EXPECT_EQ(declared.problems[0].message, c.problem) << c.line;
    }
}

TEST(DeclaredInputs, AMalformedLineKeepsOFromWritingAProgram) {
    const std::string source = "=1 $1000000 * STOP\n; input: X 5..1\n";
    const CompileResult compiled = compile_source_text(source, {1, false});
    ASSERT_TRUE(compiled.ok());
    const OptimisedProgram optimised = optimise_compiled(compiled, source);
    ASSERT_EQ(optimised.errors.size(), 1u);
    EXPECT_EQ(optimised.errors[0].line, 2);
    EXPECT_EQ(optimised.errors[0].message, "the range 5..1 holds no number: its low end comes first");
    EXPECT_TRUE(optimised.rewrites.empty());
}

TEST(DeclaredInputs, MadeUpInputsKeepToTheRangesAndTryTheirEnds) {
    const InputDeclaration declared = read_input_declaration("; input: X Y -3..40 integer, R2 -0.5..0.75\n");
    const std::vector<ProofInput> inputs = generated_inputs({}, 60, declared);
    ASSERT_EQ(inputs.size(), 60u);
    const InputRange& whole = declared.find(kX)->range;
    const InputRange& fraction = declared.find(kR0 + 2)->range;
    bool low_end = false, high_end = false, negative_zero = false;
    for (const ProofInput& input : inputs) {
        bool r2 = false;
        for (const auto& [r, value] : input.registers)
            if (r == 2) {
                r2 = true;
                EXPECT_TRUE(in_range(fraction, value)) << number_word(value);
                negative_zero |= value.is_zero() && value.negative;
            }
        EXPECT_TRUE(r2);
        // Each number the keys type: the digits up to a key that is none.
        Calculator calculator;
        bool typing = false;
        for (const KeyPress& key : input.keys) {
            const bool entry = key.kind == KeyPress::Kind::code && key.code <= 0x0C;
            if (entry) {
                calculator.press_code(key.code);
                typing = true;
                continue;
            }
            if (typing) {
                const Decimal x = calculator.x();
                EXPECT_TRUE(in_range(whole, x)) << number_word(x);
                low_end |= compare(x, whole.low) == 0;
                high_end |= compare(x, whole.high) == 0;
                calculator = Calculator();
            }
            typing = false;
        }
    }
    EXPECT_TRUE(low_end);
    EXPECT_TRUE(high_end);
    EXPECT_TRUE(negative_zero);
}

// |x| dropped: the same for X from 0 on, not for a negative X. The
// proof for declared inputs finds the difference only where the range holds
// such a value, so a program proved so is proved for its range alone.
TEST(DeclaredInputs, TheProofHoldsForTheDeclaredRangeOnly) {
    const auto codes = [](const char* source) {
        const CompileResult compiled = compile_source_text(source, {1, false});
        std::vector<std::uint8_t> out;
        for (const Step& step : compiled.steps) out.push_back(step.code);
        return out;
    };
    const std::vector<std::uint8_t> original = codes("ABS STOP GOTO 00\n");
    const ProvedProgram without_abs{codes("STOP GOTO 00 GOTO 00\n"), {0, 1, 2, 3, 4}};
    struct Case {
        const char* declaration;
        bool same;
    };
    const Case cases[] = {
        {"", false},
        {"; input: X 1..99 integer", true},
        {"; input: X 0..99 integer", true},    // -0 typed is 0
        {"; input: X -1..99 integer", false},  // the low end
        {"; input: X 1E-99..1", true},
        {"; input: X -5..5", false},
        {"; input: R1 1..99", false},  // X is typed as for any program
    };
    for (const Case& c : cases) {
        const InputDeclaration declared = read_input_declaration(c.declaration);
        const ProofOutcome outcome = compare_on_model(original, without_abs, location_bit(kX1),
                                                      generated_inputs({}, 24, declared), kDeclaredProofStepsPerRun);
        EXPECT_EQ(outcome.same, c.same) << c.declaration << ": " << outcome.difference;
    }
}

// The published tasks that run on for made-up fractions: each is proved only with its line.
TEST(DeclaredInputs, ALongLoopIsProvedOnlyForTheInputsItDeclares) {
    const std::filesystem::path folder =
        std::filesystem::path(BRINDLEMARK_SOURCE_DIR) / "tests" / "data" / "published_tasks";
    struct Case {
        const char* file;
        const char* declared;
    };
    const Case cases[] = {
        {"lucky_tickets.txt", "X R4 0..999999 integer"},
        {"wythoff.txt", "X Y 0..99 integer"},
        {"sportloto_6_45.txt", "X 0..1"},
    };
    for (const Case& c : cases) {
        const std::string source = read_file((folder / c.file).string());
        const auto line = source.find("; input: ");
        ASSERT_NE(line, std::string::npos) << c.file;
        std::string without = source;
        without.erase(line, source.find('\n', line) + 1 - line);
        const CompileResult compiled = compile_source_text(source, {1, false});
        ASSERT_TRUE(compiled.ok()) << c.file;

        const OptimisedProgram proved = optimise_compiled(compiled, source);
        EXPECT_LT(proved.steps_after, proved.steps_before) << c.file;
        EXPECT_TRUE(proved.proof.same && proved.proof.runs_cut == 0) << c.file;
        EXPECT_EQ(proved.inputs_declared, c.declared);
        EXPECT_NE(optimisation_summary(proved).find(std::string("; proved for the inputs declared: ") + c.declared),
                  std::string::npos)
            << optimisation_summary(proved);

        const OptimisedProgram unproved = optimise_compiled(compiled, without);
        EXPECT_EQ(unproved.steps_after, unproved.steps_before) << c.file;
        EXPECT_GT(unproved.proof.runs_cut, 0) << c.file;
        EXPECT_TRUE(unproved.inputs_declared.empty());
    }
}

}  // namespace
