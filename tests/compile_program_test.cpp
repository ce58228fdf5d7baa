#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/compile_command.h"
#include "app/exit_codes.h"
#include "compiler/compile_driver.h"
#include "exchange/c3_writer.h"
#include "platform/exit_status.h"
#include "support/compile_text.h"
#include "support/device_node.h"
#include "support/fake_user_interface.h"
#include "support/source_text.h"
#include "support/temporary_folder.h"

namespace {

TEST(CompileWords, CaseDoesNotMatter) {
    for (const char* source : {"sin", "Sin", "SIN", "#Reg 1 x SIN", "#REG 1 x sin"}) {
        const auto compiled = compile_text(source);
        EXPECT_EQ(compiled->result, 0) << source;
        EXPECT_EQ(compiled->codes().back(), "1C") << source;
    }
}

TEST(CompileWords, PlainKeysAndPrefixes) {
    const auto compiled = compile_text("ENTER SIN ABS x\xC2\xB2 X\xB2 =5 @A");
    ASSERT_EQ(compiled->result, 0);
    EXPECT_EQ(compiled->codes_joined(), "0E 1C 31 22 22 45 6A");
    EXPECT_EQ(compiled->keys(),
              (std::vector<std::string>{"ENTER ", "F SIN ", "K ABS ", "F X\xB2 ", "F X\xB2 ", "STO 5", "RCL a"}));
}

struct LineCase {
    std::string source;
    std::string error_line;  // Status line 1
    std::string detail;      // Status line 2
};

TEST(CompileWords, ErrorsNameTheirLine) {
    const std::vector<LineCase> cases{
        {"SIN\r\nSINE\r\nCOS\r\n", "ERROR at line 2", "   unknown instruction SINE"},
        // The failing word's line as an editor shows it, whichever line ends the source has.
        {"SIN\nSINE\nCOS\n", "ERROR at line 2", "   unknown instruction SINE"},
        {"1\n2\nFOO\n", "ERROR at line 3", "   unknown instruction FOO"},
        {"1\r2\rFOO\r", "ERROR at line 3", "   unknown instruction FOO"},
        {"1\r\n2\r\nFOO\r\n", "ERROR at line 3", "   unknown instruction FOO"},
        {"1\n\r\n\rFOO", "ERROR at line 4", "   unknown instruction FOO"},
        {"SIN\nGOTO\n", "ERROR at line 3", "   unexpected end of file !"},
        {"#base 0\r\nSIN\r\nSINE\r\n", "ERROR at line 2", "   unknown instruction SINE"},
        {"SIN\rSINE\r", "ERROR at line 2", "   unknown instruction SINE"},
        {"SIN ; sine of x\r\nSIN;sine\r\n", "ERROR at line 2", "   unknown instruction SIN;SINE"},
        {"1\r\n2\r\nGOTO", "ERROR at line 3", "   unexpected end of file !"},
        {"#base", "ERROR at line 1", "   unexpected end of file !"},
        {"#c3", "ERROR at line 1", "   unexpected end of file !"},
        {"\r\n\r\nGOTO 3 RCL", "ERROR at line 3", "   unexpected end of file !"},
    };
    for (const auto& c : cases) {
        const auto compiled = compile_text(c.source);
        EXPECT_EQ(compiled->result, 1) << c.source;
        EXPECT_EQ(compiled->status()[1], c.error_line) << c.source;
        EXPECT_EQ(compiled->status()[2], c.detail) << c.source;
    }
}

TEST(CompileWords, SourceEndsCleanly) {
    EXPECT_EQ(compile_text("SIN")->codes_joined(), "1C");
    EXPECT_EQ(compile_text("SIN ; ends inside a comment")->result, 0);
    EXPECT_EQ(compile_text("")->result, 0);
}

TEST(CompileWords, MoreThanProgramMemoryFailsAtTheWord) {
    const auto compiled = compile_text(repeated("1", kProgramCapacity) + "\r\n2");
    EXPECT_EQ(compiled->result, 1);
    EXPECT_EQ(compiled->status()[2], "   program exceeds 512 steps !");
    EXPECT_EQ(compiled->status()[1], "ERROR at line 2");
    EXPECT_EQ(compiled->compilation->step_counter(), kProgramCapacity);

    const auto number = compile_text(repeated("1", kProgramCapacity - 1) + "$123");
    EXPECT_EQ(number->status()[2], "   program exceeds 512 steps !");
}

// Compiles files in a folder of their own, as the menu and batch mode do.
class CompileProgram : public ::testing::Test {
protected:
    TemporaryFolder folder;
    FakeUserInterface ui;
    Session session{RunMode::batch, {}, ui};

    int compile(const std::string& source, RunMode mode = RunMode::batch, const std::string& c3 = "") {
        folder.write("prog.txt", source);
        session.run_mode = mode;
        return compile_program(folder.file("prog.txt"), folder.file("prog.LST"), c3.empty() ? "" : folder.file(c3),
                               session);
    }
};

TEST_F(CompileProgram, WritesTheListingAndReportsSuccess) {
    EXPECT_EQ(compile("SIN\r\nCOS\r\n"), kExitOk);
    EXPECT_EQ(session.status[1], "Compilation successfull!");
    EXPECT_EQ(session.status[2], "2 steps used.");
    EXPECT_EQ(folder.read("prog.LST"),
              "  Step | Code | Keys\r\n------------------------\r\n  000  |  1C  | F SIN \r\n"
              "  001  |  1D  | F COS \r\n------------------------\r\n\r\n--     END OF FILE    --\r\n");
}

TEST_F(CompileProgram, ReplacesALongerOldListing) {
    folder.write("prog.LST", std::string(5000, 'x'));
    ASSERT_EQ(compile("SIN"), kExitOk);
    EXPECT_EQ(folder.read("prog.LST").find('x'), std::string::npos);
}

TEST_F(CompileProgram, ErrorLeavesAnEmptyListingAndShowsTheMessageBoxInBatchMode) {
    folder.write("prog.LST", "an older listing");
    EXPECT_EQ(compile("1\r\n2\r\nFOO\r\n"), 3 * 256 + 10);
    EXPECT_EQ(folder.read("prog.LST"), "");
    ASSERT_EQ(ui.message_boxes.size(), 1u);
    EXPECT_EQ(ui.message_boxes[0], "Compilation|ERROR at line 3    unknown instruction FOO ");
}

TEST_F(CompileProgram, ErrorAtTheEndUsesTheLastLine) {
    EXPECT_EQ(compile("GOTO x\r\n\r\n"), 3 * 256 + 10);
    ASSERT_EQ(ui.message_boxes.size(), 1u);
    // Where the caller sees only the low byte of the exit code, the line goes into the text.
    const std::string line = exit_code_reaches_caller_whole() ? "" : "at line 3";
    EXPECT_EQ(ui.message_boxes[0], "Compilation|Error: unresolved reference X  " + line);
}

TEST_F(CompileProgram, InteractiveModeShowsProgressAndNoMessageBox) {
    folder.write("prog.LST", "");
    compile("FOO", RunMode::interactive);
    EXPECT_EQ(ui.lines,
              (std::vector<std::string>{" Opening source file prog.txt...", " Creating compiled file prog.LST..."}));
    EXPECT_TRUE(ui.message_boxes.empty());
    EXPECT_EQ(session.status[1], "ERROR at line 1");
}

TEST_F(CompileProgram, MissingSourceTouchesNothing) {
    folder.write("prog.LST", "kept");
    EXPECT_EQ(compile_program(folder.file("none.txt"), folder.file("prog.LST"), "", session), kExitCantOpenSource);
    EXPECT_EQ(session.status[1], "Can't open source file!");
    EXPECT_EQ(folder.read("prog.LST"), "kept");
}

TEST_F(CompileProgram, ListingThatCannotBeCreated) {
    folder.write("prog.txt", "SIN");
    EXPECT_EQ(compile_program(folder.file("prog.txt"), folder.file("no/such/folder.LST"), "", session),
              kExitCantCreateListing);
    EXPECT_EQ(session.status[1], "Can't create output file!");
}

TEST_F(CompileProgram, ListingNeverOverwritesTheSource) {
    folder.write("prog.LST", "SIN COS");
    const int result = compile_program(folder.file("prog.LST"), folder.file("prog.LST"), "", session);
    EXPECT_EQ(result, kExitCantCreateListing);
    EXPECT_EQ(session.status[1], "Can't create output file!");
    EXPECT_EQ(folder.read("prog.LST"), "SIN COS");
    // The same file under another name.
    const std::string other_name = folder.path().string() + "/./prog.LST";
    EXPECT_EQ(compile_program(folder.file("prog.LST"), other_name, "", session), kExitCantCreateListing);
    EXPECT_EQ(folder.read("prog.LST"), "SIN COS");
}

TEST_F(CompileProgram, WriteErrorOnTheListingIsNoSuccess) {
    // A full device of the test's own: were the check for devices to break, the
    // write would replace this node, never the machine's /dev/full.
    if (!make_character_device(folder.file("full"), 1, 7)) GTEST_SKIP() << "this user may make no device node";
    folder.write("prog.txt", "SIN");
    EXPECT_EQ(compile_program(folder.file("prog.txt"), folder.file("full"), folder.file("prog.C3"), session),
              kExitCantCreateListing);
    EXPECT_EQ(session.status[1], "Can't write output file!");
    EXPECT_FALSE(folder.exists("prog.C3"));
    EXPECT_TRUE(std::filesystem::is_character_file(folder.file("full")));
}

TEST_F(CompileProgram, BatchWritesTheC3FileWhenLineFourNamesOne) {
    EXPECT_EQ(compile("#c3 0 5 =5 STOP", RunMode::batch, "prog.C3"), kExitOk);
    EXPECT_EQ(folder.read("prog.C3"), c3_file_text("054550"));
    EXPECT_EQ(compile("#c3 2 SIN"), kExitOk);
    EXPECT_FALSE(folder.exists("prog.LST.C3"));
    EXPECT_EQ(folder.read("prog.C3"), c3_file_text("054550"));  // untouched by the run without line 4
}

TEST_F(CompileProgram, InteractiveC3ModesFollowTheDirective) {
    EXPECT_EQ(compile("#c3 2 SIN", RunMode::interactive, "auto.C3"), kExitOk);
    EXPECT_EQ(folder.read("auto.C3"), c3_file_text("1C"));
    EXPECT_TRUE(ui.dialogs.empty());

    ui.chosen.push_back(folder.file("asked.C3"));
    EXPECT_EQ(compile("#c3 1 COS", RunMode::interactive, "auto.C3"), kExitOk);
    ASSERT_EQ(ui.dialogs.size(), 1u);
    EXPECT_EQ(ui.dialogs[0].title, "Select Calc 3000 output file...");
    EXPECT_EQ(ui.dialogs[0].pattern, "C3 (*.C3)|*.C3|All files (*.*)|*.*");
    EXPECT_EQ(folder.read("asked.C3"), c3_file_text("1D"));
    EXPECT_EQ(folder.read("auto.C3"), c3_file_text("1C"));

    EXPECT_EQ(compile("#c3 1 TAN", RunMode::interactive, "auto.C3"), kExitOk);  // cancelled
    EXPECT_EQ(session.status[3], "");
    for (const char* source : {"#c3 0 TAN", "#c3 7 TAN", "TAN"}) {
        EXPECT_EQ(compile(source, RunMode::interactive, "auto.C3"), kExitOk);
        EXPECT_EQ(folder.read("auto.C3"), c3_file_text("1C")) << source;
    }
}

TEST_F(CompileProgram, ProgramsLongerThanTheCalculatorGetNoC3File) {
    EXPECT_EQ(compile(repeated("NOP", 105), RunMode::batch, "ok.C3"), kExitOk);
    EXPECT_TRUE(folder.exists("ok.C3"));
    EXPECT_EQ(compile(repeated("NOP", 106), RunMode::batch, "long.C3"), kExitOk);
    EXPECT_EQ(session.status[1], "Compilation successfull!");
    EXPECT_EQ(session.status[2], "106 steps used.");
    EXPECT_EQ(session.status[3], "WARNING program exceeds 105 steps !");
    EXPECT_FALSE(folder.exists("long.C3"));
    EXPECT_NE(folder.read("prog.LST").find("  105  |  54  | K NOP "), std::string::npos);
}

TEST_F(CompileProgram, C3FileThatCannotBeWrittenIsReported) {
    EXPECT_EQ(compile("SIN", RunMode::batch, "missing/prog.C3"), kExitCantWriteC3);
    EXPECT_EQ(session.status[1], "Compilation successfull!");
    EXPECT_EQ(session.status[3], "WARNING can't create C3 file !");
    session.status = {};
    EXPECT_EQ(compile("#c3 2 SIN", RunMode::interactive, "missing/prog.C3"), kExitCantWriteC3);
    EXPECT_EQ(session.status[3], "WARNING can't create C3 file !");
}

TEST_F(CompileProgram, C3FileNeverReplacesTheSourceOrTheListing) {
    EXPECT_EQ(compile("SIN", RunMode::batch, "prog.txt"), kExitCantWriteC3);
    EXPECT_EQ(folder.read("prog.txt"), "SIN");
    EXPECT_EQ(compile("SIN", RunMode::batch, "prog.LST"), kExitCantWriteC3);
    EXPECT_EQ(folder.read("prog.LST").substr(0, 6), "  Step");
}

}  // namespace
