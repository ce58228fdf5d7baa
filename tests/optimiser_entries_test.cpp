// Where a program is started by hand: step 00, its labels, what the source
// declares. Code no path reaches stays, at its address, unless the source
// says where the program starts; a check that types an address -O may move
// is an error.
#include <gtest/gtest.h>

#include "calculator/machine.h"
#include "compiler/compile_driver.h"
#include "analysis/entries.h"
#include "optimiser/optimise_compiled.h"

namespace {

TEST(Entries, TheDeclarationNamesAddressesAndLabels) {
    const EntryDeclaration declared = read_entry_declaration("1 2 ; entry: 32, 42 A1\n; entry: back 105 +\nSTOP\n");
    EXPECT_TRUE(declared.declared);
    ASSERT_EQ(declared.addresses.size(), 3u);
    EXPECT_EQ(declared.addresses[0].address, 32);
    EXPECT_EQ(declared.addresses[1].address, 42);
    EXPECT_EQ(declared.addresses[2].address, 101);
    ASSERT_EQ(declared.labels.size(), 1u);
    EXPECT_EQ(declared.labels[0].name, "back");
    EXPECT_EQ(declared.labels[0].line, 2);
    ASSERT_EQ(declared.problems.size(), 2u);
    EXPECT_EQ(declared.problems[0].message, "'105' is no address or label");
    EXPECT_EQ(declared.problems[1].message, "'+' is no address or label");

    EXPECT_FALSE(read_entry_declaration("; scratch: Y\n1 STOP\n").declared);
    // Nothing after the colon: step 00 and the labels only.
    const EntryDeclaration only_labels = read_entry_declaration(";entry:\n");
    EXPECT_TRUE(only_labels.declared);
    EXPECT_TRUE(only_labels.addresses.empty());
}

// What the program leaves in X after the keys, run on the model.
Decimal x_after(const CompileResult& compiled, const std::vector<std::string>& words) {
    std::vector<std::uint8_t> codes;
    for (const Step& step : compiled.steps) codes.push_back(step.code);
    Calculator calculator;
    calculator.load_program(codes.data(), static_cast<int>(codes.size()));
    std::string bad;
    for (const KeyPress& key : parse_keys(words, bad).value_or(std::vector<KeyPress>{})) {
        switch (key.kind) {
            case KeyPress::Kind::code: calculator.press_code(key.code); break;
            case KeyPress::Kind::return_to_start: calculator.press_return(); break;
            case KeyPress::Kind::go_to: calculator.press_goto(key.address); break;
            case KeyPress::Kind::run_stop: calculator.run(10000); break;
        }
    }
    return calculator.x();
}

// Two conversions in one program, as imported programs hold them: the second
// one no jump reaches, its user starts it with GOTO 12 R/S.
constexpr const char* kTwoConversions = "=1 $1000000 * STOP GOTO 00\n=2 $1000000 / STOP\n";

TEST(Entries, CodeNoPathReachesStaysAtItsAddressUnlessTheSourceSaysWhereItStarts) {
    struct Case {
        const char* declaration;
        int steps_after;
        const char* kept;  // why every step stayed, or ""
    };
    const Case cases[] = {
        {"", 22, "no jump reaches 12-21, and the source states no entries"},
        {"; entry:\n", 8, ""},
        {"; entry: 12\n", 22, "the entry 12 is typed as an address"},
        {"; entry: 00 12 A4\n", 22, "the entry 12 is typed as an address"},
        {"; entry: 12, 15\n", 22, "the entries 12, 15 are typed as addresses"},
    };
    for (const Case& c : cases) {
        const std::string source = std::string(c.declaration) + kTwoConversions;
        const CompileResult compiled = compile_source_text(source, {1, false});
        ASSERT_TRUE(compiled.ok());
        const OptimisedProgram optimised = optimise_compiled(compiled, source);
        EXPECT_TRUE(optimised.errors.empty()) << source;
        EXPECT_EQ(optimised.steps_after, c.steps_after) << source;
        EXPECT_EQ(optimised.addresses_kept, c.kept) << source;
        if (optimised.steps_after == optimised.steps_before) {
            Decimal want;
            ASSERT_TRUE(parse_decimal("0.000005", want));
            EXPECT_EQ(x_after(optimised.compiled, {"5", "GOTO", "12", "R/S"}), want) << source;
        }
    }
}

TEST(Entries, ACheckThatTypesAnAddressNeedsItDeclared) {
    const std::string body = "=1 $1000000 * STOP GOTO 00\nback: =2 $1000000 / STOP\n";
    const std::string check = "; check: 5 GOTO 12 R/S => 0.000005\n";
    const std::string moved = body + check;
    const OptimisedProgram refused = optimise_compiled(compile_source_text(moved, {1, false}), moved);
    ASSERT_EQ(refused.errors.size(), 1u);
    EXPECT_EQ(refused.errors[0].line, 3);
    EXPECT_EQ(refused.errors[0].message,
              "the check types GOTO 12, an address -O may move: declare it (; entry: 12), which keeps every step "
              "where it is");

    const std::string declared = "; entry: 12\n" + body + check;
    const OptimisedProgram kept = optimise_compiled(compile_source_text(declared, {1, false}), declared);
    EXPECT_TRUE(kept.errors.empty());
    EXPECT_TRUE(kept.warnings.empty()) << kept.warnings.front();

    // From step 00 the address does not move.
    const std::string from_start = body + "; check: 5 GOTO 00 R/S => 5000000\n";
    EXPECT_TRUE(optimise_compiled(compile_source_text(from_start, {1, false}), from_start).errors.empty());

    const std::string named = "; entry: nowhere 99\n" + body;
    const OptimisedProgram warned = optimise_compiled(compile_source_text(named, {1, false}), named);
    ASSERT_EQ(warned.warnings.size(), 2u);
    EXPECT_EQ(warned.warnings[0], "line 1: 'nowhere' is no label");
    EXPECT_EQ(warned.warnings[1], "line 1: no step begins at 99");
}

}  // namespace
