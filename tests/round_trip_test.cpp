#include <gtest/gtest.h>

#include "app/c3_import.h"
#include "app/code_conversion.h"
#include "app/compile_command.h"
#include "support/fake_user_interface.h"
#include "support/source_text.h"
#include "support/compile_text.h"
#include "support/temporary_folder.h"

namespace {


// Compile, write the C3 file, read it back, convert, compile again: the same codes.
TEST(RoundTrip, SourceToC3ToSourceGivesTheSameSteps) {
    const std::vector<std::string> sources{
        "$20 =0 =1 2 here: SQR L0 here there: X^2 L1 there STOP",
        "#reg 0 n #reg e x FOR n @x SUM (e) IF(X<0)THEN LASTX ELSE CHS ENDIF NEXT GOSUB sub sub: RTN",
        "DO RCL 0 WHILE(X>=0) 1 - STO 0 GOTO (F) LOOP =F @F MUL F X=0 (3)",
        // A jump beyond step 99 has an address with the "-" digit.
        "GOTO 101 " + nops(100) + "SIN",
    };
    for (const std::string& source : sources) {
        SCOPED_TRACE(source);
        TemporaryFolder folder;
        folder.write("first.txt", source);
        FakeUserInterface ui;
        Session session{RunMode::batch, {}, ui};
        ASSERT_EQ(compile_program(folder.file("first.txt"), folder.file("first.LST"), folder.file("first.C3"), session), 0)
            << session.status[1] << session.status[2];
        const auto first = compile_text(source);

        ASSERT_EQ(read_c3_file(folder.file("first.C3"), session), 0);
        // The C3 file holds all 105 steps; the ones after the program come back as "0" lines.
        session.status[0].resize(2 * first->compilation->program.size());
        ASSERT_EQ(convert_codes_to_source(folder.file("second.txt"), session), 0);

        const auto second = compile_text(folder.read("second.txt"));
        ASSERT_EQ(second->result, 0) << second->status()[1] << second->status()[2] << folder.read("second.txt");
        EXPECT_EQ(second->codes(), first->codes());
    }
}

TEST(RoundTrip, WholeC3ProgramComesBackWithZeroSteps) {
    TemporaryFolder folder;
    folder.write("prog.txt", "SIN");
    FakeUserInterface ui;
    Session session{RunMode::batch, {}, ui};
    ASSERT_EQ(compile_program(folder.file("prog.txt"), folder.file("prog.LST"), folder.file("prog.C3"), session), 0);
    ASSERT_EQ(read_c3_file(folder.file("prog.C3"), session), 0);
    ASSERT_EQ(convert_codes_to_source(folder.file("back.txt"), session), 0);
    const auto back = compile_text(folder.read("back.txt"));
    ASSERT_EQ(back->result, 0);
    ASSERT_EQ(back->codes().size(), 105u);
    EXPECT_EQ(back->codes()[0], "1C");
    EXPECT_EQ(back->codes()[104], "00");
}

}  // namespace
