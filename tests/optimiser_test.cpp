// The rewrites of -O: for each, a small program it applies to with the steps
// it saves, and one it must not apply to; the proof and its fall back.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "analysis/code_facts.h"
#include "calculator/code_table.h"
#include "calculator/machine.h"
#include "compiler/compile_driver.h"
#include "optimiser/optimise_compiled.h"
#include "optimiser/optimiser.h"
#include "optimiser/scratch.h"

namespace {

struct Result {
    Optimised optimised;
    int steps_before = 0;
    int steps_after = 0;

    int saved_by(const std::string& name) const {
        int saved = 0;
        for (const AppliedRewrite& rewrite : optimised.rewrites)
            if (rewrite.name == name) saved += rewrite.steps_saved;
        return saved;
    }
    bool applied(const std::string& name) const {
        return std::any_of(optimised.rewrites.begin(), optimised.rewrites.end(),
                           [&](const AppliedRewrite& r) { return r.name == name; });
    }
    std::string names() const {
        std::string text;
        for (const AppliedRewrite& rewrite : optimised.rewrites) text += rewrite.name + "; ";
        return text;
    }
};

// R0 to R3 and R7 to RE, which no check reads here.
constexpr LocationSet kFreeRegisters = (((LocationSet{1} << 8) - 1) << (kR0 + 7)) | (LocationSet{15} << kR0);

Result optimise(const std::string& source) {
    const CompileResult compiled = compile_source_text(source, CompileOptions{1, false});
    EXPECT_TRUE(compiled.ok()) << source;
    const Program program = read_program(compiled);
    Result result{optimise_program(program, {read_scratch_declaration(source).locations, kFreeRegisters}),
                  program.length(), 0};
    result.steps_after = result.optimised.program.length();
    return result;
}

// A loop with five ways out to one place after the stack is dead; the last becomes the test that
// goes on into it, the four others jump to it.
constexpr const char* kFourWaysOut =
    "; scratch: X1 Y Z T\n=1 CX =2\nloop: @2 1 + =2 @1 2 - =1 IF(X=0)THEN GOTO done ENDIF\n"
    "@1 3 - =1 IF(X=0)THEN GOTO done ENDIF\n@1 5 - =1 IF(X=0)THEN GOTO done ENDIF\n"
    "@1 7 - =1 IF(X=0)THEN GOTO done ENDIF\n@1 9 - =1 IF(X=0)THEN GOTO done ENDIF\nGOTO loop\ndone: @2 STOP\n";

struct Case {
    const char* rewrite;
    const char* source;
    int saved;  // by the rewrite itself
    int steps_after;
};

TEST(Optimiser, EachRewriteSavesItsStepsWhereItApplies) {
    const Case cases[] = {
        {kJumpToJump, "STOP GOTO a\nb: 5 STOP\na: GOTO b", 0, 7},
        {kJumpToNext, "STOP IF(X<0)THEN ENDIF @1 STOP", 2, 3},
        {kUnreachable, "STOP GOTO a\n 1 2 3\na: 4 STOP", 3, 5},
        {kJumpToReturn, "STOP GOSUB s STOP\ns: IF(X<0)THEN GOTO r ENDIF CHS\nr: RTN", 1, 9},
        {kJumpToStop, "STOP IF(X<0)THEN CHS GOTO e ENDIF 2 *\ne: STOP", 1, 8},
        {kTailCall, "start: GOSUB s STOP GOTO start\ns: GOSUB t RTN\nt: 2 * RTN", 1, 8},
        {kInvertedTest, "STOP CX DO 1 - WHILE(X>=0) LOOP 5 STOP", 2, 8},
        {kSharedTail, "STOP IF(X<0)THEN 1 + =1 ELSE 2 + =1 ENDIF @2 STOP", 2, 11},
        {kCountingLoop, "; scratch: R0 X1 Y Z T\n0 =5 $6 =0 REPEAT @5 2 + =5 @0 1 - =0 UNTIL(X=0) @5 STOP", 4, 11},
        {kRecallOfX, "; scratch: Y Z T\n=3 FOR 0 @3 2 + =3 NEXT @3 STOP", 1, 8},
        // The count in R5, scratch, moves to R0 for F L0.
        {kCountingLoop, "; scratch: R5 X1 Y Z T\n0 =6 $6 =5 REPEAT @6 2 + =6 @5 1 - =5 UNTIL(X=0) @6 STOP", 4, 11},
        {kShorterNumber, "=1 $1000000 * STOP", 4, 6},
        {kShorterNumber, "=1 $-0.001 * STOP", 1, 8},
        {kShorterSequence, "CX CX STOP", 1, 2},
        {kShorterSequence, "; scratch: X1\n@1 @2 X<>Y X<>Y STOP", 2, 3},
        {kReturnForStep01, "STOP DO\n @1 1 + =1\nLOOP", 1, 6},
        {kAddressAsInstruction,
         "start: STOP X<0 more GOTO ten\nn: @2 * STOP GOTO start\nten: 1 + GOTO n\nmore: + GOTO n", 3, 14},
        // Four jumps to done after R7 is set: K X<>0 7 for F X<>0 NN, less the address and STO 7.
        {kJumpThroughRegister, kFourWaysOut, 1, 38},
        // Five steps the subroutine ends with, called from the main loop: GOSUB is two.
        {kSharedTailByCall, "start: STOP =1 =2 5 =3 7 =4 @1 STOP GOSUB s @3 STOP GOTO start\ns: X<>Y =2 5 =3 7 =4 RTN",
         3, 19},
        // Both ways end * =1 @2 + GOTO start: the second jumps into the first's.
        {kSharedTailByJump, "start: STOP IF(X<0)THEN 2 * =1 @2 + GOTO start ENDIF 3 - 2 * =1 @2 + GOTO start", 4, 15},
        // Both subroutines end * =1 @2 + RTN: b jumps into a's.
        {kSharedTailByJump, "s: STOP GOSUB a STOP GOSUB b STOP GOTO s\na: 2 * =1 @2 + RTN\nb: 3 - 2 * =1 @2 + RTN", 3,
         20},
        // R5 holds X only until @2 @3 * has pushed the product above it.
        {kValueKeptOnStack, "; scratch: X1 Y Z T R5\nstart: STOP =5 @2 @3 * @5 + =6 @6 STOP GOTO start", 1, 11},
        // Three calls pending at the copy in d: the call is a fourth.
        {kSharedTailByCall,
         "start: STOP GOSUB b @1 STOP GOTO start\nb: GOSUB c CHS RTN\nc: GOSUB d CHS =2 5 =3 7 =4 RTN\n"
         "d: =2 5 =3 7 =4 @1 RTN",
         3, 24},
    };
    for (const Case& c : cases) {
        const Result result = optimise(c.source);
        EXPECT_TRUE(result.applied(c.rewrite)) << c.rewrite << "\n" << c.source << "\n" << result.names();
        EXPECT_EQ(result.saved_by(c.rewrite), c.saved) << c.rewrite << "\n" << c.source;
        EXPECT_EQ(result.steps_after, c.steps_after) << c.rewrite << "\n" << c.source << "\n" << result.names();
    }
}

TEST(Optimiser, EachRewriteKeepsOffWhereItWouldChangeWhatTheProgramDoes) {
    const std::string four_ways_out = kFourWaysOut;
    std::string recalled_through_r5 = four_ways_out, started_by_hand = four_ways_out;
    recalled_through_r5.replace(recalled_through_r5.find("done: @2"), 8, "done: @(5)");
    started_by_hand.insert(started_by_hand.find("=1 IF"), "\nhand: ");
    const std::pair<const char*, const char*> cases[] = {
        // The GOTO ends the number: without it 1 and 2 would make 12.
        {kJumpToNext, "1 GOTO a\na: 2 STOP"},
        // ENTER keeps the next number from pushing X up; the GOTO does not.
        {kJumpToNext, "ENTER GOTO a\na: 2 STOP"},
        // A label no jump names is a start by hand.
        {kUnreachable, "STOP GOTO a\nhand: 1 2 STOP\na: 4 STOP"},
        // R/S after that R/S goes on with 1, not with what follows the GOTO.
        {kJumpToStop, "STOP IF(X<0)THEN CHS GOTO e ENDIF 2 * STOP\ne: STOP 1"},
        // After the last R/S the program runs into the subroutine: its RTN takes a return left
        // from a run started again after an error.
        {kTailCall, "GOSUB s STOP\ns: GOSUB t RTN\nt: 2 * RTN"},
        // The GOTO is a jump target of its own.
        {kInvertedTest, "STOP X<0 a\nb: GOTO c\na: 1 GOTO b\nc: STOP"},
        // The steps both ways share begin with a digit, which goes on with what came before.
        {kSharedTail, "STOP IF(X<0)THEN 2 * 5 ELSE 3 * 5 ENDIF STOP"},
        // The count comes from X: not a whole number for certain.
        {kCountingLoop, "; scratch: R0 X1 Y Z T\n0 =5 =0 REPEAT @5 2 + =5 @0 1 - =0 UNTIL(X=0) @5 STOP"},
        // The body reads the counter, which F L leaves as 00000004.
        {kCountingLoop, "; scratch: R0 X1 Y Z T\n0 =5 $6 =0 REPEAT @0 @5 + =5 @0 1 - =0 UNTIL(X=0) @5 STOP"},
        // The stack at the stop shows what the loop left.
        {kCountingLoop, "0 =5 $6 =0 REPEAT @5 2 + =5 @0 1 - =0 UNTIL(X=0) @5 STOP"},
        // R5 moved to R0 would keep 6 where the stop shows it 0.
        {kCountingLoop, "; scratch: X1 Y Z T\n0 =6 $6 =5 REPEAT @6 2 + =6 @5 1 - =5 UNTIL(X=0) @6 STOP"},
        // R0 to R3 are the program's: F L has no register to count in.
        {kCountingLoop, "; scratch: R5 X1 Y Z T\n0 =0 =1 =2 =3 =6 $6 =5 REPEAT @6 2 + =6 @5 1 - =5 UNTIL(X=0) @6 STOP"},
        // After a stop the digits go on with a number typed by hand.
        {kShorterNumber, "STOP $1000000 * STOP"},
        {kShorterNumber, "=1 $12345.678 STOP"},
        // The copy RCL pushes into Y shows at the stop.
        {kRecallOfX, "=3 FOR 0 @3 2 * =3 NEXT @3 STOP"},
        // ENTER keeps the next number from pushing X up, X<>Y does not: the 1 would push.
        {kShorterSequence, "; scratch: X1\nENTER X<>Y 1 STOP"},
        // The GOTO after ENTER lets 5 push X up; moved before ENTER it would not.
        {kSharedTail, "STOP IF(X=0)THEN + $10 ENTER ELSE ENTER ENDIF $5 STOP"},
        // B/O from the label with nothing called runs the test's address step at 01 as a digit.
        {kJumpToJump, "IF(X>=0)THEN CHS ENDIF GOTO end STOP\nend: STOP GOTO end\nhand: RTN"},
        // GOTO 01 runs the GOSUB's address step as an instruction.
        {kJumpToJump, "GOSUB s STOP GOTO 01\ns: GOTO t\nt: 1 RTN"},
        // Started by hand at the GOTO, the program would stop at 00 before storing.
        {kSharedTail, "STOP =3 STOP\nhand: GOTO 01"},
        // X1 differs, and the stop shows it.
        {kShorterSequence, "@1 @2 X<>Y STOP"},
        // The GOTO runs inside a subroutine: B/O would return to the caller.
        {kReturnForStep01, "STOP GOSUB s STOP\ns: GOTO 01"},
        // Indirect jumps: no step moves.
        {kUnreachable, "STOP X<0 a\n 1 STOP\na: GOTO (7)\n 5 5"},
        {kInvertedTest, "STOP DO 1 - WHILE(X>=0) LOOP GOTO (7)"},
        // The 1 may go on with a number typed at the stop: X - 1 may then be too large to show,
        // which the test shows as it holds.
        {kInvertedTest, "STOP DO 1 - WHILE(X>=0) LOOP 5 STOP"},
        // Doubled often enough R3 is too large to show: RCL 3 shows it and stops.
        {kRecallOfX, "; scratch: Y Z T\n=3 FOR 0 @3 2 * =3 NEXT @3 STOP"},
        // Three jumps save three steps, which the number and its store cost.
        {kJumpThroughRegister,
         "; scratch: X1 Y Z T\n=1 CX =2\nloop: @2 1 + =2 @1 2 - =1 IF(X=0)THEN GOTO done ENDIF\n"
         "@1 3 - =1 IF(X=0)THEN GOTO done ENDIF\n@1 5 - =1 IF(X=0)THEN GOTO done ENDIF\nGOTO loop\ndone: @2 STOP\n"},
        // The number would push the stack, which the stop shows.
        {kJumpThroughRegister, kFourWaysOut + std::string_view("; scratch: X1 Y Z T\n").size()},
        // K RCL through R5 may read any register: none is free.
        {kJumpThroughRegister, recalled_through_r5.c_str()},
        // A start by hand after every place where the stack is dead comes to the jumps first.
        {kJumpThroughRegister, started_by_hand.c_str()},
        // The product may be too large to show: RCL 2 shows it and stops, inside the subroutine once
        // called; a start by hand leaves its return pending, and the last RTN, run with nothing called
        // after the last stop, would take it.
        {kSharedTailByCall, "STOP @1 2 * =2 @2 STOP GOSUB s STOP\ns: @1 2 * =2 @2 RTN"},
        // X<>Y brings back the product, which RTN would show and stop at where the copy goes on.
        {kSharedTailByCall,
         "start: STOP @5 @5 * 7 X<>Y =2 =3 =4 @1 STOP GOSUB s @3 STOP GOTO start\ns: @6 7 X<>Y =2 =3 =4 RTN"},
        // Each copy begins with a digit, which goes on with the number or pushes X by what came before.
        {kSharedTailByJump, "start: STOP IF(X<0)THEN 2 * 5 GOTO e ENDIF 3 * 5 GOTO e\ne: + STOP GOTO start"},
        // R5 shows at the stops, and so does the product's error stop.
        {kValueKeptOnStack, "; scratch: X1 Y Z T\nstart: STOP =5 @2 @3 * @5 + =6 @6 STOP GOTO start"},
        // X^2 takes the value: Y after the steps between is not it.
        {kValueKeptOnStack, "; scratch: X1 Y Z T R5\nstart: STOP =5 X^2 @3 * @5 + =6 @6 STOP GOTO start"},
        // Without the store the 2 would go on with the number typed at the stop.
        {kValueKeptOnStack, "; scratch: X1 Y Z T R5\nstart: STOP =5 2 @3 * @5 + =6 @6 STOP GOTO start"},
        // The stop shows Y, which RCL leaves the value in Z for: + brings it down.
        {kValueKeptOnStack, "; scratch: X1 R5\nstart: STOP =5 @2 @3 * @5 + =6 @6 STOP GOTO start"},
        // X^2 twice may be too large to show: RCL shows it and stops, X<>Y would not.
        {kValueKeptOnStack, "; scratch: X1 Y Z T R5\nstart: STOP X^2 X^2 =5 @2 @3 * @5 + =6 @6 STOP GOTO start"},
        // Four calls are pending at the copy in d: the call would be a fifth.
        {kSharedTailByCall, "start: STOP GOSUB a @1 STOP GOTO start\na: GOSUB b CHS RTN\nb: GOSUB c CHS RTN\n"
                            "c: GOSUB d CHS =2 5 =3 7 =4 RTN\nd: =2 5 =3 7 =4 @1 RTN"},
    };
    for (const auto& [rewrite, source] : cases) {
        const Result result = optimise(source);
        EXPECT_FALSE(result.applied(rewrite)) << rewrite << "\n" << source << "\n" << result.names();
    }
}

// What the program leaves after the keys, run on the model: X and the registers.
struct Observed {
    Decimal x;
    std::array<Decimal, kMemoryRegisters> registers;
    StopReason last = StopReason::stopped;
};

Observed run_rewritten(const Program& program, const std::vector<std::pair<int, const char*>>& registers,
                       const std::vector<std::string>& words) {
    const std::vector<std::uint8_t> codes = program_codes(lay_out(program));
    Calculator calculator;
    calculator.load_program(codes.data(), static_cast<int>(codes.size()));
    for (const auto& [r, text] : registers) {
        Decimal value;
        EXPECT_TRUE(parse_decimal(text, value)) << text;
        calculator.set_register(r, value);
    }
    std::string bad;
    const auto keys = parse_keys(words, bad);
    EXPECT_TRUE(keys) << bad;
    StopReason last = StopReason::stopped;
    for (const KeyPress& key : keys.value_or(std::vector<KeyPress>{})) {
        switch (key.kind) {
            case KeyPress::Kind::code: calculator.press_code(key.code); break;
            case KeyPress::Kind::return_to_start: calculator.press_return(); break;
            case KeyPress::Kind::go_to: calculator.press_goto(key.address); break;
            case KeyPress::Kind::run_stop: last = calculator.run(100000); break;
        }
    }
    Observed observed{calculator.x(), {}, last};
    for (int r = 0; r < kMemoryRegisters; ++r)
        observed.registers[static_cast<std::size_t>(r)] = calculator.register_value(r);
    return observed;
}

// Values the display cannot show: below 1E-99 a step that shows X makes a true 0
// of it, from 1E100 on such a step stops with the error display; and a negative
// zero, which RCL recalls as 0. Each program is
// one the rewrites once changed; the results are the simulator's.
TEST(Optimiser, ValuesTheDisplayCannotShowKeepTheRewritesOffThatWouldChangeThem) {
    struct ValueCase {
        const char* source;
        std::vector<std::pair<int, const char*>> registers;
        std::vector<std::string> keys;
        int location;       // kX or a register's
        const char* value;  // nothing: the program stops with the error display
    };
    const ValueCase cases[] = {
        // F X<>0 shows 1E-198 as 0 before the X=0 test: removed, the test finds it not 0.
        {"X^2\nIF(X=0)GOTO next\nnext:\nIF(X<>0)GOTO big\n0 STOP\nbig:\n1 STOP\n",
         {},
         {"1E-99", "RTN", "R/S"},
         kX,
         "0"},
        // F X=0 leaves 1E-198 alone and jumps; F X<>0 in its place would hold and show it as 0.
        {"X^2\nX=0 a\nGOTO b\na: IF(X<>0)GOTO big\n0 STOP\nbig: 1 STOP\nb: 2 STOP\n",
         {},
         {"1E-99", "RTN", "R/S"},
         kX,
         "1"},
        // GOTO goes on with 1E120 in X, RTN shows it and stops.
        {"CX\nloop: @1 1 + =1\n$30000 =0 FOR 0 NEXT\n@2 X^2 =2\nGOTO loop\n",
         {{2, "1E60"}},
         {"RTN", "R/S"},
         kR0 + 1,
         "2"},
        // ENTER shows 1E120 and stops: the store before it is seen.
        {"@1 @1 * 2 =0\nX<>Y ENTER 4 =0 @0 STOP\n", {{1, "1E60"}}, {"RTN", "R/S"}, kR0, "2"},
        // RCL 4 shows 1E120 and stops: the searched table, which drops it, never met such a register.
        {"; scratch: Y Z T\n@1 X^2 =4 CX @4 LASTX 1 STOP\n", {{1, "1E60"}}, {"RTN", "R/S"}, kX, nullptr},
        // {x} of -3 is -0, which RCL recalls as 0: dropped, the stop would show -0.
        {"; scratch: Y Z T\nFRAC =2 @2 X<>Y X<>Y STOP\n", {}, {"-3", "RTN", "R/S"}, kX, "0"},
        {"; scratch: Y Z T\nFRAC =2 @2 FRAC =3 STOP\n", {}, {"-3", "RTN", "R/S"}, kR0 + 3, "0"},
        // RCL shows what it recalls: dropped, X keeps the value the register's recall shows as 0.
        {"; scratch: Y Z T\n$1E-60 X^2 =3 @3 IF(X<>0)GOTO big\n0 STOP\nbig: 1 STOP\n", {}, {"RTN", "R/S"}, kX, "0"},
    };
    for (const ValueCase& c : cases) {
        const Result result = optimise(c.source);
        const Observed observed = run_rewritten(result.optimised.program, c.registers, c.keys);
        if (c.value == nullptr) {
            EXPECT_EQ(observed.last, StopReason::error) << c.source << "\n" << result.names();
            continue;
        }
        Decimal want;
        ASSERT_TRUE(parse_decimal(c.value, want));
        const Decimal& got =
            c.location == kX ? observed.x : observed.registers[static_cast<std::size_t>(c.location - kR0)];
        EXPECT_EQ(got, want) << c.source << "\n" << result.names();
    }
}

// Random structured programs: with nothing declared scratch, any difference the
// proof finds is a rewrite that is not sound.
std::string random_block(std::mt19937& random, int depth);

std::string random_statement(std::mt19937& random, int depth) {
    static const char* const kTests[] = {"X<0", "X=0", "X>=0", "X<>0"};
    static const char* const kWords[] = {"@1",    "@2",  "=1",  "=2",  "+",    "-",     "*",     "X<>Y",
                                         "ENTER", "CX",  "CHS", "1",   "2",    "$10",   "$0.50", "LASTX",
                                         "ROT",   "X^2", "ABS", "INT", "STOP", "SUM 2", "MUL 3", "$1000000"};
    const auto test = [&] { return std::string(kTests[random() % 4]); };
    switch (depth > 2 ? 0 : random() % 9) {
        case 1:
            return "IF(" + test() + ")THEN " + random_block(random, depth + 1) +
                   (random() % 2 ? " ELSE " + random_block(random, depth + 1) : "") + " ENDIF";
        case 2:
            return "DO " + random_block(random, depth + 1) + " WHILE(" + test() + ") " +
                   random_block(random, depth + 1) + " LOOP";
        case 3: return "REPEAT " + random_block(random, depth + 1) + " UNTIL(" + test() + ")";
        case 4: return "$2 =0 FOR 0 " + random_block(random, depth + 1) + " NEXT";
        case 5: return "GOSUB sub";
        case 6: return "GOTO end";
        default: return kWords[random() % std::size(kWords)];
    }
}

std::string random_block(std::mt19937& random, int depth) {
    std::string block;
    for (int n = 1 + static_cast<int>(random() % 4); n > 0; --n) block += random_statement(random, depth) + " ";
    return block;
}

TEST(Optimiser, RandomStructuredProgramsPassTheirProof) {
    std::mt19937 random(22);
    for (int i = 0; i < 120; ++i) {
        const std::string source = random_block(random, 0) + "\nend: STOP GOTO end\nsub: " + random_block(random, 2) +
                                   " RTN\nhand: " + random_block(random, 2) + " GOSUB sub RTN\n";
        const CompileResult compiled = compile_source_text(source, {1, false});
        if (!compiled.ok() || compiled.steps.size() > static_cast<std::size_t>(kProgramSteps)) continue;
        const OptimisedProgram optimised = optimise_compiled(compiled, source);
        // A proof cut at its bound leaves the program unoptimised; a difference is a fault.
        EXPECT_TRUE(optimised.proof.same) << source << "\n" << optimised.proof.difference;
    }
}

// A handler the optimiser forgets makes its codes unknown, which loses rewrites silently.
TEST(Optimiser, KnowsEveryCodeButTheRandomNumbers) {
    for (int code = 0; code < 256; ++code) {
        const bool random = code_row(static_cast<std::uint8_t>(code)).handler == Handler::random_number;
        EXPECT_EQ(code_facts(static_cast<std::uint8_t>(code)).known, !random) << std::hex << code;
    }
    const std::pair<const char*, int> cases[] = {
        {"; scratch: Y Z T\n=1 @1 SQRT STOP", 3},
        {"; scratch: Y Z T\n=1 @1 X^2 STOP", 3},
        {"; scratch: Y Z T\n=1 @1 1/X STOP", 3},
        {"; scratch: Y Z T\n=1 @1 SIN STOP", 3},
    };
    for (const auto& [source, steps] : cases) {
        const Result result = optimise(source);
        EXPECT_TRUE(result.applied(kRecallOfX)) << source << "\n" << result.names();
        EXPECT_EQ(result.steps_after, steps) << source;
    }
}

TEST(Optimiser, WithIndirectJumpsOnlyAddressBytesChange) {
    const Result result = optimise("STOP X<0 a\n 1 STOP\na: GOTO b\nb: GOTO (7)\n 5 5");
    EXPECT_TRUE(result.applied(kJumpToJump)) << result.names();
    EXPECT_EQ(result.steps_after, result.steps_before);
    EXPECT_EQ(result.optimised.program.fixed_reason, "indirect jumps");
}

// Runs code, then "1 R/S" when the test holds and "2 R/S" when it jumps.
int test_outcome(std::uint8_t test, const Decimal& x) {
    const std::uint8_t codes[] = {0x60, test, 0x05, 0x01, 0x50, 0x02, 0x50};
    Calculator calculator;
    calculator.load_program(codes, 7);
    calculator.set_register(0, x);
    calculator.press_return();
    calculator.run(100);
    return static_cast<int>(calculator.x().mantissa / 10'000'000);
}

TEST(Optimiser, OppositeTestsHoldExactlyWhenTheOthersDoNot) {
    std::vector<Decimal> values{Decimal{},
                                Decimal{true, 0, 0},
                                Decimal{false, 4, 7},
                                Decimal{true, 123, 7},
                                from_nibbles(0x8FFFFFFFu),
                                from_nibbles(0x80000000u)};
    for (const char* text : {"1", "-1", "1E-99", "-9.9999999E99", "0.5"}) {
        Decimal value;
        parse_decimal(text, value);
        values.push_back(value);
    }
    for (const std::uint8_t test : {0x57, 0x59, 0x5C, 0x5E}) {
        const auto opposite = opposite_test(test);
        ASSERT_TRUE(opposite);
        for (const Decimal& x : values)
            EXPECT_NE(test_outcome(test, x), test_outcome(*opposite, x))
                << std::hex << int(test) << " " << x.mantissa << "e" << x.exponent;
    }
}

TEST(Optimiser, ScratchDeclarationsNameRegistersAndStackLevels) {
    const ScratchDeclaration declared =
        read_scratch_declaration("1 2 ; scratch: R7 r8 Y z T X1\n; scratch: Re R14 Q X\n; not scratch: R1\n");
    EXPECT_EQ(declared.locations, register_bit(7) | register_bit(8) | location_bit(kY) | location_bit(kZ) |
                                      location_bit(kT) | location_bit(kX1) | register_bit(14));
    ASSERT_EQ(declared.problems.size(), 2u);
    EXPECT_EQ(declared.problems[0].line, 2);
    EXPECT_EQ(declared.problems[0].message, "'Q' is no register or stack level");
    EXPECT_EQ(declared.problems[1].message, "X cannot be scratch: the display shows it");
}

TEST(Optimiser, TheSuccessLineGivesBothStepCountsAndKeptAddresses) {
    const std::string shorter = "=1 $1000000 * STOP\n";
    const OptimisedProgram optimised = optimise_compiled(compile_source_text(shorter, {1, false}), shorter);
    EXPECT_EQ(optimisation_summary(optimised), "6 steps (-O: 10 \xE2\x86\x92 6)");
    EXPECT_TRUE(optimised.proved);
    EXPECT_TRUE(optimised.proof.same);
    EXPECT_EQ(optimisation_explanation(optimised, "p.txt"),
              "p.txt:1: a number keyed in fewer steps: 01 1; 02 0; 03 0; 04 0; 05 0; 06 0; 07 0 \xE2\x86\x92 01 1; "
              "02 EE; 03 6 (4 steps fewer)\n");

    const std::string indirect = "STOP GOTO a\na: GOTO (7)\n";
    const OptimisedProgram kept = optimise_compiled(compile_source_text(indirect, {1, false}), indirect);
    EXPECT_EQ(optimisation_summary(kept),
              "4 steps (-O: 4 \xE2\x86\x92 4; every step kept at its address: indirect jumps)");
}

// The first stop comes after the proof's bound: what the program does there is
// not compared, so the proof is not finished and the program stays as it was.
TEST(Optimiser, AProofCutAtItsBoundIsNoProofUnlessUnprovenIsAsked) {
    const std::string source = "=1 $1000000 * $200000 =0 FOR 0 NEXT STOP\n";
    const CompileResult compiled = compile_source_text(source, {1, false});
    const OptimisedProgram kept = optimise_compiled(compiled, source);
    EXPECT_EQ(kept.steps_after, kept.steps_before);
    EXPECT_TRUE(kept.rewrites.empty());
    ASSERT_EQ(kept.warnings.size(), 1u);
    EXPECT_EQ(kept.warnings[0], "not proved on the model: 20000 steps a run, " + std::to_string(kept.proof.runs) +
                                    " of " + std::to_string(kept.proof.runs) +
                                    " inputs run on without stopping; the program is written unoptimised (-O "
                                    "--unproven writes it)");

    const OptimisedProgram written = optimise_compiled(compiled, source, true);
    EXPECT_LT(written.steps_after, written.steps_before);
    EXPECT_TRUE(written.warnings.empty());
    const std::string summary = optimisation_summary(written);
    EXPECT_NE(summary.find("; proved to 20000 steps a run, "), std::string::npos) << summary;

    // Too long for the calculator: not proved at all.
    std::string long_source;
    for (int i = 0; i < 60; ++i) long_source += "=1 $1000000 * ";
    long_source += "STOP\n";
    const OptimisedProgram too_long = optimise_compiled(compile_source_text(long_source, {1, false}), long_source);
    EXPECT_EQ(too_long.steps_after, too_long.steps_before);
    ASSERT_EQ(too_long.warnings.size(), 1u);
    EXPECT_EQ(too_long.warnings[0],
              "not proved on the model: the original does not fit into the calculator's 105 steps; the program is "
              "written unoptimised (-O --unproven writes it)");
    EXPECT_LT(optimise_compiled(compile_source_text(long_source, {1, false}), long_source, true).steps_after,
              too_long.steps_before);
}

// The made-up inputs reach every angle mode and the values at the ends of
// what a person can key in or leave in a register.
TEST(Optimiser, TheProofsInputsCoverTheValueClasses) {
    const std::vector<ProofInput> inputs = generated_inputs({12}, 24);
    bool angles[3] = {false, false, false};
    bool negative_zero = false, hexadecimal = false, largest = false, smallest = false, from_entry = false;
    Decimal largest_value, smallest_value;
    ASSERT_TRUE(parse_decimal("9.9999999E99", largest_value));
    ASSERT_TRUE(parse_decimal("1E-99", smallest_value));
    for (const ProofInput& input : inputs) {
        angles[static_cast<int>(input.angle)] = true;
        for (const auto& [r, value] : input.registers) {
            negative_zero |= value.negative && value.is_zero() && !value.hexadecimal;
            hexadecimal |= value.hexadecimal;
            largest |= value == largest_value;
            smallest |= value == smallest_value;
        }
        for (const KeyPress& key : input.keys) from_entry |= key.kind == KeyPress::Kind::go_to && key.address == 12;
    }
    EXPECT_TRUE(angles[0] && angles[1] && angles[2]);
    EXPECT_TRUE(negative_zero);
    EXPECT_TRUE(hexadecimal);
    EXPECT_TRUE(largest);
    EXPECT_TRUE(smallest);
    EXPECT_TRUE(from_entry);
}

TEST(Optimiser, ADifferenceOnTheModelWritesTheOriginalAndNamesTheRewrite) {
    // R5 is declared scratch, but the check recalls it at the stop and shows it at the next.
    const std::string source = "; scratch: R5\n@1 =5 STOP\nDO STOP LOOP\n; check: 7 STO 1 RTN R/S RCL 5 R/S => 7\n";
    const CompileResult compiled = compile_source_text(source, {1, false});
    const OptimisedProgram optimised = optimise_compiled(compiled, source);
    EXPECT_FALSE(optimised.proof.same);
    EXPECT_EQ(optimised.steps_after, optimised.steps_before);
    EXPECT_TRUE(optimised.rewrites.empty());
    ASSERT_EQ(optimised.warnings.size(), 1u);
    EXPECT_NE(optimised.warnings[0].find("after \"" + std::string(kShorterSequence) + "\" at line 2"),
              std::string::npos)
        << optimised.warnings[0];
    std::vector<std::uint8_t> before, after;
    for (const Step& step : compiled.steps) before.push_back(step.code);
    for (const Step& step : optimised.compiled.steps) after.push_back(step.code);
    EXPECT_EQ(after, before);
}

// The register the jumps go through is one no check reads, proved on the
// model with what it holds at the stops passed over.
TEST(Optimiser, JumpsGoThroughARegisterNoCheckReads) {
    const std::string source =
        "; scratch: X1 Y Z T\n=1 CX =2\n@1 2 - =1 IF(X=0)THEN GOTO done ENDIF\n@1 3 - =1 IF(X=0)THEN GOTO done "
        "ENDIF\n@1 5 - =1 IF(X=0)THEN GOTO done ENDIF\n@1 7 - =1 IF(X=0)THEN GOTO done ENDIF\n@1 9 - =1 "
        "IF(X=0)THEN GOTO done ENDIF\n@1 STOP\ndone: @2 STOP\n; check: 5 RTN R/S => 0\n";
    const auto steps_of = [](const OptimisedProgram& optimised) {
        std::vector<std::uint8_t> codes;
        for (const Step& step : optimised.compiled.steps) codes.push_back(step.code);
        return codes;
    };
    for (const auto& [check, r] : {std::pair{"", 7}, std::pair{" R7=0", 8}}) {
        const std::string text = source.substr(0, source.size() - 1) + check + "\n";
        const OptimisedProgram optimised = optimise_compiled(compile_source_text(text, {1, false}), text);
        EXPECT_TRUE(optimised.proved && optimised.proof.same) << optimised.proof.difference;
        EXPECT_EQ(optimised.steps_after, 34) << check;
        const std::vector<std::uint8_t> codes = steps_of(optimised);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), static_cast<std::uint8_t>(0x70 + r)), 5) << check;
        EXPECT_EQ(std::count(codes.begin(), codes.end(), static_cast<std::uint8_t>(Code::store + r)), 1) << check;
    }
}

// What the K forms through R7 do with 42 in it, as the simulator showed it:
// each goes where its direct form goes, the test on when its condition fails.
TEST(Optimiser, TheKFormsThroughR7GoWhereTheirDirectFormsGo) {
    struct Seen {
        std::uint8_t code;
        const char* x;
        const char* shown;
    };
    const Seen cases[] = {
        {0xE7, "0", "1"}, {0xE7, "3", "5"}, {0xE7, "-3", "5"},  // K X=0 7
        {0x77, "0", "5"}, {0x77, "3", "1"}, {0x77, "-3", "1"},  // K X<>0 7
        {0xC7, "0", "5"}, {0xC7, "3", "5"}, {0xC7, "-3", "1"},  // K X<0 7
        {0x97, "0", "1"}, {0x97, "3", "1"}, {0x97, "-3", "5"},  // K X>=0 7
        {0x87, "0", "5"}, {0xA7, "0", "6"},                     // K GOTO 7, K GOSUB 7 (returning to 1 +)
    };
    for (const Seen& c : cases) {
        // 00 the K form, 01 1, 02 + (after the call), 03 R/S; 42 5, 43 R/S or RTN.
        std::vector<std::uint8_t> codes(44, 0x54);
        codes[0] = c.code;
        codes[1] = 0x01;
        codes[2] = c.code == 0xA7 ? Code::add : Code::stop;
        codes[3] = Code::stop;
        codes[42] = 0x05;
        codes[43] = c.code == 0xA7 ? Code::return_from_subroutine : Code::stop;
        Calculator calculator;
        calculator.load_program(codes.data(), static_cast<int>(codes.size()));
        Decimal address, shown;
        ASSERT_TRUE(parse_decimal("42", address) && parse_decimal(c.shown, shown));
        calculator.set_register(7, address);
        // X keyed as the simulator had it: Cx, 3, or 3 /-/.
        const std::string x = c.x;
        if (x == "0") calculator.press_code(Code::clear_x);
        if (x != "0") calculator.press_code(0x03);
        if (x == "-3") calculator.press_code(Code::change_sign);
        calculator.press_return();
        calculator.run(1000);
        EXPECT_EQ(normalized(calculator.x()), normalized(shown)) << std::hex << int(c.code) << " " << c.x;
    }
}

// What K GOTO through a register holding 12 leaves in it, as the simulator
// showed it: R0 to R3 counted down, R4 to R6 up, R7 to RE the same number,
// each rewritten as a counter (00000012, exponent 7). A register that holds
// a constant the program computes with changes its form at the first such
// jump, which every stop shows: none can double as the jump's address.
TEST(Optimiser, AJumpThroughARegisterRewritesItAsACounter) {
    struct Seen {
        int r;
        std::uint32_t mantissa;  // the register after the jump, exponent 7
        const char* shown;       // 11 1, 12 R/S, 13 3, 14 R/S
    };
    const Seen cases[] = {{7, 12, "12"}, {14, 12, "12"}, {4, 13, "3"}, {0, 11, "1"}};
    for (const Seen& c : cases) {
        std::vector<std::uint8_t> codes(20, 0x54);
        codes[0] = static_cast<std::uint8_t>(0x80 + c.r);
        codes[11] = 0x01;
        codes[12] = Code::stop;
        codes[13] = 0x03;
        codes[14] = Code::stop;
        Calculator calculator;
        calculator.load_program(codes.data(), static_cast<int>(codes.size()));
        Decimal twelve, shown;
        ASSERT_TRUE(parse_decimal("12", twelve) && parse_decimal(c.shown, shown));
        // 1 2 STO r keyed, as on the simulator: X holds 12 too.
        calculator.press_code(0x01);
        calculator.press_code(0x02);
        calculator.set_register(c.r, twelve);
        calculator.press_return();
        calculator.run(1000);
        EXPECT_EQ(normalized(calculator.x()), shown) << "R" << c.r;
        EXPECT_EQ(calculator.register_value(c.r), (Decimal{false, c.mantissa, 7})) << "R" << c.r;
    }
}

// A call made with three returns pending and its return leave the return
// stack as it was: after the returns B/O with nothing called goes to step 01
// again, as the simulator showed. 00 К НОП, 01 7, 02 R/S, 03 GOSUB 10, 05
// R/S, 06 8, 07 B/O; 10, 20 and 30 call on (30 to 50 or not), each then B/O;
// 50 B/O. The third R/S shows 7 from step 01, not 8 from a return left over.
TEST(Optimiser, ACallWithThreeReturnsPendingLeavesTheReturnStackAsItWas) {
    struct Layout {
        const char* what;
        std::uint8_t at_30, operand_31;
    };
    const Layout cases[] = {
        {"three pending, a fourth call and its return", Code::go_sub, 0x50},
        {"three pending, no call", 0x54, 0x54},
    };
    for (const Layout& c : cases) {
        std::vector<std::uint8_t> codes(60, 0x54);
        const std::pair<int, std::uint8_t> steps[] = {
            {1, 0x07},
            {2, Code::stop},
            {3, Code::go_sub},
            {4, 0x10},
            {5, Code::stop},
            {6, 0x08},
            {7, Code::return_from_subroutine},
            {10, Code::go_sub},
            {11, 0x20},
            {12, Code::return_from_subroutine},
            {20, Code::go_sub},
            {21, 0x30},
            {22, Code::return_from_subroutine},
            {30, c.at_30},
            {31, c.operand_31},
            {32, Code::return_from_subroutine},
            {50, Code::return_from_subroutine},
        };
        for (const auto& [address, code] : steps) codes[static_cast<std::size_t>(address)] = code;
        Calculator calculator;
        calculator.load_program(codes.data(), static_cast<int>(codes.size()));
        calculator.press_return();
        for (int run = 0; run < 3; ++run) EXPECT_EQ(calculator.run(10000), StopReason::stopped) << c.what;
        Decimal seven;
        ASSERT_TRUE(parse_decimal("7", seven));
        EXPECT_EQ(normalized(calculator.x()), seven) << c.what;
    }
}

TEST(Optimiser, TheProofComparesEveryStopExceptScratch) {
    const std::vector<std::uint8_t> original{0x61, 0x45, 0x50};  // RCL 1 STO 5 R/S
    const ProvedProgram without_store{{0x61, 0x50}, {0, 1, 1, 2}};
    std::string bad;
    const std::vector<ProofInput> inputs{
        {AngleMode::radians, {{1, Decimal{false, 30000000, 0}}}, *parse_keys({"RTN", "R/S"}, bad)}};
    const ProofOutcome differs = compare_on_model(original, without_store, 0, inputs);
    EXPECT_FALSE(differs.same);
    EXPECT_EQ(differs.difference, "input 1, stop 1: R5 is 3., not 0.");
    EXPECT_TRUE(compare_on_model(original, without_store, register_bit(5), inputs).same);
}

}  // namespace
