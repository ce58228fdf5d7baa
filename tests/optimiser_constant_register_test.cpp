// A number keyed more than once, stored in a free register after the place
// every way to the others passes, and recalled there in one step.
#include <gtest/gtest.h>

#include <algorithm>

#include "compiler/compile_driver.h"
#include "exchange/step_codes.h"
#include "optimiser/optimise_compiled.h"
#include "optimiser/rewrites.h"

namespace {

int saved_by_constant(const OptimisedProgram& optimised) {
    int saved = 0;
    for (const AppliedRewrite& rewrite : optimised.rewrites)
        if (rewrite.name == kConstantInRegister) saved += rewrite.steps_saved;
    return saved;
}

OptimisedProgram optimised(const std::string& source) {
    const CompileResult compiled = compile_source_text(source, {1, false});
    EXPECT_TRUE(compiled.ok()) << source;
    return optimise_compiled(compiled, source);
}

TEST(ConstantInRegister, ANumberKeyedAgainAfterTheFirstIsRecalled) {
    struct Case {
        const char* source;
        int saved;      // by this rewrite
        int registers;  // R7.. it takes
    };
    const Case cases[] = {
        // Nine keys again, one RCL and the STO after the first.
        {"DO ENTER $0.4095124 / =1 STOP @1 $0.4095124 * STOP LOOP\n", 7, 1},
        // Three times: both later ones recalled.
        {"=1 $273.15 + STOP @1 $273.15 - $273.15 * STOP\n", 9, 1},
        // Each constant its own register.
        {"=1 $4.552249 / $2400 / STOP @1 $2400 * $4.552249 * STOP\n", 8, 2},
        // A GOTO, a test and a call before the later ones leave the lift on as well.
        {"=1 $273.15 + STOP IF(X<0)THEN @1 $273.15 * ENDIF STOP\n", 4, 1},
        // Keyed on both ways of a test: the number and its store go before it, where the stack is dead;
        // two recalls for twelve keys, less the seven.
        {"; scratch: Y Z T\n=1 SIN =2 @1 COS IF(X<0)THEN @2 $273.15 + ELSE @2 $273.15 - ENDIF STOP\n", 3, 1},
    };
    for (const Case& c : cases) {
        const OptimisedProgram out = optimised(c.source);
        EXPECT_EQ(saved_by_constant(out), c.saved) << c.source;
        EXPECT_TRUE(out.proved && out.proof.same && out.proof.runs_cut == 0) << c.source << out.proof.difference;
        int stores = 0;
        for (const Step& step : out.compiled.steps)
            stores += step.code >= Code::store + 7 && step.code <= Code::store + 14;
        EXPECT_EQ(stores, c.registers) << c.source;
        EXPECT_TRUE(out.warnings.empty()) << c.source << out.warnings.front();
    }
}

TEST(ConstantInRegister, KeepsOffWhereARecallWouldNotDoWhatTheDigitsDo) {
    const char* const cases[] = {
        // The later one is reached by a way that does not pass the first.
        "IF(X<0)THEN =1 $273.15 + ELSE =1 $273.15 - ENDIF STOP\n",
        // The same before both ways: the stack the number would push is what the stop shows.
        "=1 SIN =2 @1 COS IF(X<0)THEN @2 $273.15 + ELSE @2 $273.15 - ENDIF STOP\n",
        // A label is a start by hand: no place of its own there, and none before it that every start passes.
        "; scratch: Y Z T\n=1 SIN =2\nback: @1 COS IF(X<0)THEN @2 $273.15 + ELSE @2 $273.15 - ENDIF STOP GOTO back\n",
        // A label is a start by hand: R7 is not stored when the program starts there.
        "=1 $273.15 + STOP\nback: @1 $273.15 - STOP\n",
        // ENTER keeps the digits from pushing X up; RCL would push (the ENTER stays: it ends the 5).
        "=1 $273.15 + STOP @1 5 ENTER $273.15 - STOP\n",
        // After R/S the digits go on with a number typed by hand.
        "=1 $273.15 + STOP $273.15 - STOP\n",
        // The number is shown at the stop as typed, 273.15 and not the number RCL shows.
        "$273.15 =1 STOP @1 STOP $273.15 STOP\n",
        // K RCL may read any register: none is free.
        "=1 $273.15 + STOP @(1) $273.15 - STOP\n",
        // A check reads them all... through K STO: none is free either.
        "=1 $273.15 + =(2) STOP @1 $273.15 - STOP\n",
        // Code no path reaches keeps every step where it is: it may be started by an address.
        "=1 $273.15 + STOP @1 $273.15 - STOP GOTO 00\n7 STOP\n",
        // Two keys only twice: the STO takes what the RCL saves.
        "=1 $40 + STOP @1 $40 - STOP\n",
    };
    for (const char* source : cases) {
        const OptimisedProgram out = optimised(source);
        EXPECT_EQ(saved_by_constant(out), 0) << source;
        EXPECT_TRUE(out.warnings.empty()) << source << out.warnings.front();
    }
}

}  // namespace
