#include <gtest/gtest.h>

#include <filesystem>

#include "exchange/c3_writer.h"
#include "support/device_node.h"
#include "support/run_process.h"
#include "support/source_text.h"
#include "support/temporary_folder.h"

namespace {

std::string crlf(const std::vector<std::string>& lines) { return crlf_lines(lines); }

// count NOP steps, one a line.
std::string nop_lines(int count) {
    return crlf_lines(std::vector<std::string>(static_cast<std::size_t>(count), "NOP"));
}

// Runs the built program in batch mode in a folder of its own. Whatever the
// command, the command file stays as it was, nothing is printed and no
// settings file appears.
class Batch : public ::testing::Test {
protected:
    TemporaryFolder folder;
    std::string command_file;

    ProcessResult run(const std::vector<std::string>& lines) {
        command_file = crlf(lines);
        folder.write("cmd.inf", command_file);
        return run_process(BRINDLEMARK_EXECUTABLE, {"cmd.inf"}, folder.path().string());
    }

    void TearDown() override {
        if (!command_file.empty()) {
            EXPECT_EQ(folder.read("cmd.inf"), command_file);
        }
        EXPECT_FALSE(folder.exists("brindlemark.inf"));
    }
};

TEST_F(Batch, MissingCommandFile) {
    const auto result = run_process(BRINDLEMARK_EXECUTABLE, {"none.inf"}, folder.path().string());
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "");
}

// A command file holds at most 64 KiB: a line longer than that is said to be, and nothing runs.
TEST_F(Batch, ALineLongerThanACommandFileMayBeIsSaidSo) {
    const std::string long_line(70'000, 'x');
    struct Case {
        std::vector<std::string> lines;
        std::string err;
    };
    const std::vector<Case> cases{
        {{long_line, "prog.LST", "2", ""},
         "brindlemark: cmd.inf: line 1 is longer than a command file may be (64 KiB)\n"},
        {{"prog.txt", "prog.LST", "2", long_line},
         "brindlemark: cmd.inf: line 4 is longer than a command file may be (64 KiB)\n"},
        // Too large a file of short lines is no such case.
        {{std::string(30'000, 'a'), std::string(30'000, 'b'), "2", std::string(30'000, 'c')}, ""},
    };
    folder.write("prog.txt", "SIN");
    for (const Case& c : cases) {
        const auto result = run(c.lines);
        EXPECT_EQ(result.exit_code, 1) << c.err;
        EXPECT_EQ(result.err, c.err);
        EXPECT_FALSE(folder.exists("prog.LST"));
    }
}

TEST_F(Batch, SecondArgumentIsIgnored) {
    folder.write("prog.txt", "SIN");
    command_file = crlf({"prog.txt", "prog.LST", "2", ""});
    folder.write("cmd.inf", command_file);
    EXPECT_EQ(run_process(BRINDLEMARK_EXECUTABLE, {"cmd.inf", "other.inf"}, folder.path().string()).exit_code, 0);
    EXPECT_TRUE(folder.exists("prog.LST"));
}

TEST_F(Batch, UnknownCommandsRunNothing) {
    folder.write("prog.txt", "SIN");
    for (const char* command : {"2 ", "02", "", "1", "3", "4", "5", "6", "Q", "q", "9"}) {
        const auto result = run({"prog.txt", "prog.LST", command, "prog.C3"});
        EXPECT_EQ(result.exit_code, 2) << command;
        EXPECT_EQ(result.out + result.err, "") << command;
    }
    EXPECT_FALSE(folder.exists("prog.LST"));
    EXPECT_FALSE(folder.exists("brindlemark-help.txt"));
}

TEST_F(Batch, CompileWithoutSource) {
    EXPECT_EQ(run({"", "prog.LST", "2", ""}).exit_code, 2);
    EXPECT_FALSE(folder.exists("prog.LST"));
}

TEST_F(Batch, CompileSucceeds) {
    folder.write("prog.txt", "$20 =0 =1\r\n2\r\nhere:\r\n   SQR\r\nL0 here\r\n");
    const auto result = run({"prog.txt", "prog.LST", "2", ""});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out + result.err, "");
    EXPECT_NE(folder.read("prog.LST").find("  007  |  05  | 0 5\r\n"), std::string::npos);
}

TEST_F(Batch, UnreadableSource) {
    folder.write("prog.LST", "kept");
    EXPECT_EQ(run({"missing.txt", "prog.LST", "2", ""}).exit_code, 8);
    EXPECT_EQ(folder.read("prog.LST"), "kept");
}

TEST_F(Batch, ListingThatCannotBeCreatedOrNamesTheSource) {
    folder.write("prog.txt", "SIN");
    EXPECT_EQ(run({"prog.txt", "no/such/prog.LST", "2", ""}).exit_code, 9);
    EXPECT_EQ(run({"prog.txt", "./prog.txt", "2", ""}).exit_code, 9);
    EXPECT_EQ(folder.read("prog.txt"), "SIN");
}

TEST_F(Batch, CompileErrorGivesTheLineOnStandardError) {
    folder.write("prog.txt", "SIN\r\nCOS\r\nFOO\r\n");
    folder.write("prog.LST", "an older listing");
    const auto result = run({"prog.txt", "prog.LST", "2", "prog.C3"});
    EXPECT_EQ(result.exit_code, (3 * 256 + 10) & 0xFF);
    EXPECT_EQ(result.err, "Compilation: ERROR at line 3    unknown instruction FOO \n");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(folder.read("prog.LST"), "");
    EXPECT_FALSE(folder.exists("prog.C3"));
}

// The line as an editor shows it, whatever ends the source's lines.
TEST_F(Batch, CompileErrorLineCountsLinesAsEditorsDo) {
    for (const std::string end : {"\r\n", "\n", "\r"}) {
        folder.write("prog.txt", "1" + end + "2" + end + "FOO" + end);
        const auto result = run({"prog.txt", "prog.LST", "2", ""});
        EXPECT_EQ(result.exit_code, (3 * 256 + 10) & 0xFF) << end.size();
        EXPECT_EQ(result.err, "Compilation: ERROR at line 3    unknown instruction FOO \n") << end.size();
    }
}

TEST_F(Batch, LineFourAloneDecidesAboutTheC3File) {
    folder.write("prog.txt", "#c3 0\r\n5 =5 STOP\r\n");
    EXPECT_EQ(run({"prog.txt", "prog.LST", "2", "prog.C3"}).exit_code, 0);
    EXPECT_EQ(folder.read("prog.C3"), c3_file_text("054550"));

    folder.write("auto.txt", "#c3 2\r\nSIN\r\n");
    EXPECT_EQ(run({"auto.txt", "auto.LST", "2", ""}).exit_code, 0);
    EXPECT_FALSE(folder.exists("auto.C3"));
}

TEST_F(Batch, C3FileInAMissingFolder) {
    folder.write("prog.txt", "SIN");
    EXPECT_EQ(run({"prog.txt", "prog.LST", "2", "missing/prog.C3"}).exit_code, 11);
    EXPECT_TRUE(folder.exists("prog.LST"));
}

TEST_F(Batch, ProgramLongerThanTheCalculator) {
    folder.write("prog.txt", nop_lines(106));
    EXPECT_EQ(run({"prog.txt", "prog.LST", "2", "prog.C3"}).exit_code, 0);
    EXPECT_FALSE(folder.exists("prog.C3"));
    EXPECT_NE(folder.read("prog.LST").find("  105  |"), std::string::npos);
}

TEST_F(Batch, ImportFromC3) {
    EXPECT_EQ(run({"prog.txt", "", "7", "missing.C3"}).exit_code, 3);
    folder.write("empty.C3", "nothing");
    EXPECT_EQ(run({"prog.txt", "", "7", "empty.C3"}).exit_code, 4);
    EXPECT_FALSE(folder.exists("prog.txt"));

    std::filesystem::copy_file(std::string(BRINDLEMARK_SOURCE_DIR) + "/tests/data/program_after_group.c3",
                               folder.file("binary.C3"));
    const auto result = run({"prog.txt", "ignored", "7", "binary.C3"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(folder.read("prog.txt"), crlf({"#reg 0 MyReg0", "#reg 5 MyReg5", "Label1:", "    5", "    =MyReg5",
                                             "    L0    Label1", "    STOP"}));
}

TEST_F(Batch, ConvertCodes) {
    folder.write("prog.txt", "precious");
    EXPECT_EQ(run({"prog.txt", "", "8", "123"}).exit_code, 5);
    EXPECT_EQ(run({"prog.txt", "", "8", ""}).exit_code, 5);
    EXPECT_EQ(run({"prog.txt", "", "8", "5G"}).exit_code, 6);
    EXPECT_EQ(run({"prog.txt", "", "8", "51"}).exit_code, 6);
    EXPECT_EQ(folder.read("prog.txt"), "precious");
    EXPECT_EQ(run({"missing/prog.txt", "", "8", "50"}).exit_code, 7);
    EXPECT_EQ(run({"prog.txt", "", "8", "05455d0050"}).exit_code, 0);
    EXPECT_EQ(folder.read("prog.txt").substr(0, 15), "#reg 0 MyReg0\r\n");
}

}  // namespace

namespace {

// No output of a command may replace the command file, nor an import the C3
// file it reads: refused like an output that cannot be created.
TEST_F(Batch, OutputsNeverReplaceTheCommandFileOrTheFileRead) {
    folder.write("prog.txt", "SIN");
    std::filesystem::copy_file(std::string(BRINDLEMARK_SOURCE_DIR) + "/tests/data/program_after_group.c3",
                               folder.file("in7.C3"));
    const std::string c3_before = folder.read("in7.C3");
    struct Case {
        std::vector<std::string> lines;
        int exit_code;
    };
    const std::vector<Case> cases{
        {{"prog.txt", "cmd.inf", "2", ""}, 9},
        {{"prog.txt", "./cmd.inf", "2", ""}, 9},
        {{"prog.txt", "prog.LST", "2", "cmd.inf"}, 11},
        {{"cmd.inf", "", "8", "0102"}, 7},
        {{"cmd.inf", "", "7", "in7.C3"}, 7},
        {{"in7.C3", "", "7", "in7.C3"}, 7},
        {{"./in7.C3", "", "7", "in7.C3"}, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.lines).exit_code, c.exit_code) << c.lines[0] << " " << c.lines[1] << " " << c.lines[3];
        EXPECT_EQ(folder.read("cmd.inf"), command_file);
    }
    EXPECT_EQ(folder.read("in7.C3"), c3_before);
    EXPECT_EQ(folder.read("prog.txt"), "SIN");
}

// An endless device read as a file stops at a bound, with that file's message.
// The device is a node of the test's own, so that no test touches the machine's.
TEST_F(Batch, EndlessInputIsAnUnreadableFile) {
    const std::string zero = folder.file("zero");
    if (!make_character_device(zero, 1, 5)) GTEST_SKIP() << "this user may make no device node";
    EXPECT_EQ(run({zero, "prog.LST", "2", ""}).exit_code, 8);
    EXPECT_EQ(run({"prog.txt", "", "7", zero}).exit_code, 3);
    EXPECT_FALSE(folder.exists("prog.txt"));
    command_file.clear();
    const auto result = run_process(BRINDLEMARK_EXECUTABLE, {zero}, folder.path().string());
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, "");
}

TEST_F(Batch, ErrorAtTheEndNamesItsLineOnStandardError) {
    folder.write("prog.txt", "1\r\nGOTO x\r\n\r\n");
    const auto result = run({"prog.txt", "prog.LST", "2", ""});
    EXPECT_EQ(result.exit_code, (4 * 256 + 10) & 0xFF);
    EXPECT_EQ(result.err, "Compilation: Error: unresolved reference X  at line 4\n");
}

// Nobody reads standard error: the exit code is still the compile's.
TEST_F(Batch, ExitCodeSurvivesAClosedStandardError) {
    folder.write("prog.txt", "FOO");
    command_file = crlf({"prog.txt", "prog.LST", "2", ""});
    folder.write("cmd.inf", command_file);
    const auto result =
        run_process(BRINDLEMARK_EXECUTABLE, {"cmd.inf"}, folder.path().string(), ErrorOutput::closed_pipe);
    EXPECT_EQ(result.exit_code, (1 * 256 + 10) & 0xFF);
}

}  // namespace
