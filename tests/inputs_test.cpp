#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/flow.h"
#include "analysis/inputs.h"
#include "analysis/program.h"
#include "compiler/compile_driver.h"

namespace {

// The registers to set before B/O R/S, as the analysis finds them in a source.
TEST(Inputs, RegistersReadBeforeTheyAreSet) {
    struct Case {
        std::string what, source, registers;
    };
    const std::vector<Case> cases{
        {"read at once", "@0 @1 + STOP", "R0 R1"},
        {"stored before it is read", "5 =0 @0 STOP", ""},
        {"stored on one way only", "X<0 skip\n=3\nskip:\n@3 STOP", "R3"},
        {"a loop's counter", "1\nloop:\n2 *\nL0 loop\nSTOP", "R0"},
        {"a register read after a stop, stored before it", "=4 STOP\n@4 @5 + STOP", "R5"},
        {"an indirect recall reads its register", "@(7) STOP", "R7"},
        {"nothing read", "1 2 + STOP", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CompileResult compiled = compile_source_text(c.source, CompileOptions{1, false});
        ASSERT_TRUE(compiled.ok()) << compiled.diagnostic->message();
        const Program program = read_program(compiled);
        EXPECT_EQ(location_names(registers_read_before_set(program, analyse_flow(program))), c.registers);
    }
}

}  // namespace
