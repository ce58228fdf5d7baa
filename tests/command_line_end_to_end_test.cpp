#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/c3_writer.h"
#include "support/run_process.h"
#include "support/temporary_folder.h"

namespace {

class CommandLine : public ::testing::Test {
protected:
    TemporaryFolder folder;
    ProcessResult brindlemark(const std::vector<std::string>& arguments, const std::string& input = "/dev/null") {
        return run_process(BRINDLEMARK_EXECUTABLE, arguments, folder.path().string(), ErrorOutput::captured, input);
    }
};

TEST_F(CommandLine, CompileWritesTheListingBesideTheSource) {
    folder.write("prog.txt", "SIN\r\nCOS\r\n");
    const auto result = brindlemark({"compile", "prog.txt"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "prog.txt: 2 steps\n");
    EXPECT_EQ(folder.read("prog.LST").substr(0, 20), "  Step | Code | Keys");
    EXPECT_FALSE(folder.exists("prog.C3"));

    EXPECT_EQ(brindlemark({"compile", "prog.txt", "-o", "other.LST", "--c3"}).exit_code, 0);
    EXPECT_TRUE(folder.exists("other.LST"));
    EXPECT_EQ(folder.read("prog.C3"), c3_file_text("1C1D"));
    EXPECT_EQ(brindlemark({"compile", "prog.txt", "--c3", "named.C3"}).exit_code, 0);
    EXPECT_EQ(folder.read("named.C3"), c3_file_text("1C1D"));

    const auto to_stdout = brindlemark({"compile", "-", "-o", "-"}, folder.file("prog.txt"));
    EXPECT_EQ(to_stdout.exit_code, 0);
    EXPECT_EQ(to_stdout.out, folder.read("prog.LST"));
    EXPECT_EQ(to_stdout.err, "<stdin>: 2 steps\n");
}

TEST_F(CommandLine, CompileErrorsAsEditorsReadThem) {
    folder.write("bad.txt", "SIN\nSINE\nCOS\n");
    folder.write("open.txt", "1\r\nREPEAT\r\n2\r\n");
    folder.write("good.txt", "SIN");
    folder.write("long.txt", std::string(106 * 4, 'x').replace(0, 106 * 4, [] {
        std::string nops;
        for (int i = 0; i < 106; ++i) nops += "NOP ";
        return nops;
    }()));
    struct Case {
        std::vector<std::string> arguments;
        int exit_code;
        std::string err;
    };
    const std::vector<Case> cases{
        {{"compile", "bad.txt"}, 1, "bad.txt:2: error: unknown instruction SINE\n"},
        {{"compile", "open.txt"}, 1, "open.txt:2: error: End of file: REPEAT (from step 1) Structure Not closed!\n"},
        {{"compile", "none.txt"}, 1, "brindlemark: cannot open 'none.txt': No such file or directory\n"},
        {{"compile", "open.txt", "-o", "./open.txt"},
         1,
         "open.txt:2: error: End of file: REPEAT (from step 1) Structure Not closed!\n"},
        {{"compile", "good.txt", "-o", "./good.txt"},
         1,
         "brindlemark: './good.txt' is an input: it would be replaced by the output\n"},
        {{"compile", "long.txt", "--c3"},
         1,
         "long.txt:1:421: warning: the program has 106 steps, more than the calculator's 105: from here on the steps "
         "do not fit [program-too-long]\n"
         "brindlemark: long.txt: the program has 106 steps, a C3 file holds at most 105: nothing written\n"},
    };
    for (const Case& c : cases) {
        const auto result = brindlemark(c.arguments);
        EXPECT_EQ(result.exit_code, c.exit_code) << c.arguments[1];
        EXPECT_EQ(result.err, c.err) << c.arguments[1];
    }
    EXPECT_EQ(folder.read("good.txt"), "SIN");
    EXPECT_FALSE(folder.exists("long.C3"));
    EXPECT_FALSE(folder.exists("long.LST"));
}

TEST_F(CommandLine, ImportAndDecompileWriteSources) {
    folder.write("prog.C3", c3_file_text("05455D0050"));
    const auto imported = brindlemark({"import", "prog.C3"});
    EXPECT_EQ(imported.exit_code, 0);
    // Registers by their number, and no steps for the empty cells after the program.
    EXPECT_EQ(imported.out, "Label1:\n    5\n    =5\n    L0    Label1\n    STOP\n");
    const auto decompiled = brindlemark({"decompile", "05455D0050", "-o", "prog.txt"});
    EXPECT_EQ(decompiled.exit_code, 0);
    EXPECT_EQ(decompiled.out, "");
    EXPECT_EQ(folder.read("prog.txt"),
              "#reg 0 MyReg0\n#reg 5 MyReg5\nLabel1:\n    5\n    =MyReg5\n    L0    Label1\n    STOP\n");
    folder.write("codes.txt", "05 45\n5D 00 50\n");
    EXPECT_EQ(brindlemark({"decompile", "-"}, folder.file("codes.txt")).out, folder.read("prog.txt"));

    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    };
    folder.write("empty.C3", "nothing");
    const std::vector<Case> failures{
        {{"import", "empty.C3"}, "brindlemark: empty.C3: no program in this C3 file\n"},
        {{"import", "none.C3"}, "brindlemark: cannot open 'none.C3': No such file or directory\n"},
        {{"import", "prog.C3", "-o", "prog.C3"},
         "brindlemark: 'prog.C3' is an input: it would be replaced by the output\n"},
        {{"decompile", "123"}, "brindlemark: decompile: the code string has an odd length\n"},
        {{"decompile", "5G"}, "brindlemark: decompile: bad step codes\n"},
    };
    for (const Case& c : failures) {
        const auto result = brindlemark(c.arguments);
        EXPECT_EQ(result.exit_code, 1) << c.arguments[1];
        EXPECT_EQ(result.err, c.err) << c.arguments[1];
    }
    EXPECT_EQ(folder.read("prog.C3"), c3_file_text("05455D0050"));
}

TEST_F(CommandLine, HelpVersionAndUsageErrors) {
    EXPECT_EQ(brindlemark({"--version"}).out, std::string("brindlemark ") + BRINDLEMARK_VERSION + "\n");
    for (const std::vector<std::string>& asked : std::vector<std::vector<std::string>>{{"--help"}, {"help"}}) {
        const auto help = brindlemark(asked);
        EXPECT_EQ(help.exit_code, 0);
        for (const char* word : {"compile", "run", "test", "import", "decompile"})
            EXPECT_NE(help.out.find(word), std::string::npos) << word;
    }
    for (const char* command : {"compile", "import", "decompile", "run", "test"}) {
        const auto help = brindlemark({command, "--help"});
        EXPECT_EQ(help.exit_code, 0) << command;
        EXPECT_NE(help.out.find(std::string("brindlemark ") + command), std::string::npos) << command << help.out;
    }
    for (const std::vector<std::string>& wrong : std::vector<std::vector<std::string>>{
             {"--frobnicate"}, {"compile"}, {"compile", "a.txt", "--frobnicate"}, {"import"}}) {
        const auto result = brindlemark(wrong);
        EXPECT_EQ(result.exit_code, 2) << wrong.back();
        EXPECT_NE(result.err.find("brindlemark: "), std::string::npos) << wrong.back();
    }
}

TEST_F(CommandLine, ImportReadsPublishedListings) {
    const std::string listings = std::string(BRINDLEMARK_SOURCE_DIR) + "/tests/data/listings/";
    const auto imported = brindlemark({"import", listings + "factorial.pmk", "-o", "prog.txt"});
    EXPECT_EQ(imported.exit_code, 0) << imported.err;
    EXPECT_EQ(brindlemark({"compile", "prog.txt", "--c3"}).exit_code, 0);
    EXPECT_EQ(folder.read("prog.C3"), c3_file_text("400160125D0250"));

    const auto unknown = brindlemark({"import", listings + "unknown.txt"});
    EXPECT_EQ(unknown.exit_code, 1);
    EXPECT_EQ(unknown.err, listings + "unknown.txt:2:1: unknown key '\xD0\x96\xD0\x96'\n");
    const auto forced = brindlemark({"import", "--format", "hex", listings + "factorial.pmk"});
    EXPECT_EQ(forced.exit_code, 1);
    EXPECT_NE(forced.err.find("factorial.pmk:2:9: bad code"), std::string::npos) << forced.err;
    EXPECT_EQ(brindlemark({"import", "--format", "words", listings + "dump.hex"}).exit_code, 2);
}

TEST_F(CommandLine, ListingsInTheCalculatorsOwnNamesAndExports) {
    folder.write("prog.txt", "=0 1 loop: @0 * L0 loop STOP");
    const auto cyrillic = brindlemark({"compile", "prog.txt", "--keys", "cyrillic", "-o", "-"});
    EXPECT_NE(cyrillic.out.find("  002  |  60  | \xD0\x98\xD0\x9F 0\r\n"), std::string::npos) << cyrillic.out;  // ИП 0
    const auto grid = brindlemark({"compile", "prog.txt", "--layout", "grid", "-o", "-"});
    EXPECT_EQ(grid.out.substr(0, 14), "00. STO 0  01.");
    EXPECT_EQ(brindlemark({"compile", "prog.txt", "--format", "hex"}).exit_code, 0);
    EXPECT_EQ(folder.read("prog.hex"), "40 01 60 12 5D 02 50\n");
    EXPECT_EQ(brindlemark({"compile", "prog.txt", "--format", "pmk"}).exit_code, 0);
    // Each export reads back as the same program.
    for (const char* name : {"prog.hex", "prog.pmk"}) {
        const auto back = brindlemark({"import", name});
        EXPECT_EQ(back.exit_code, 0) << name << back.err;
        EXPECT_NE(back.out.find("    L0    Label1"), std::string::npos) << name << back.out;
    }
    EXPECT_EQ(brindlemark({"compile", "prog.txt", "--keys", "greek"}).exit_code, 2);
}

// The time column: exact for a store, a range for a digit and a loop, none for an address step.
TEST_F(CommandLine, ListingWithEachStepsTime) {
    folder.write("prog.txt", "=0 1 loop: @0 * L0 loop STOP");
    const auto plain = brindlemark({"compile", "prog.txt", "-o", "-"});
    const auto timed = brindlemark({"compile", "prog.txt", "--times", "-o", "-"});
    EXPECT_EQ(timed.exit_code, 0) << timed.err;
    const std::string rule = "--------------------------------------\r\n\r\n";
    EXPECT_EQ(timed.out.substr(0, timed.out.find(rule)), "  Step | Code | Time        | Keys\r\n"
                                                         "--------------------------------------\r\n"
                                                         "  000  |  40  | 0.18 s      | STO 0\r\n"
                                                         "  001  |  01  | 0.16-0.25 s | 1 \r\n"
                                                         "  002  |  60  | 0.32 s      | RCL 0\r\n"
                                                         "  003  |  12  | 0.18 s      | * \r\n"
                                                         "  004  |  5D  | 0.30-0.37 s | F L0 \r\n"
                                                         "  005  |  02  |             | 0 2\r\n"
                                                         "  006  |  50  | 0.18 s      | STOP \r\n");
    // What follows the steps is the plain listing's.
    const std::string plain_rule = "------------------------\r\n\r\n";
    EXPECT_EQ(timed.out.substr(timed.out.find(rule) + rule.size()),
              plain.out.substr(plain.out.find(plain_rule) + plain_rule.size()));
    const auto cyrillic = brindlemark({"compile", "prog.txt", "--times", "--keys", "cyrillic", "-o", "-"});
    EXPECT_NE(cyrillic.out.find("  002  |  60  | 0.32 s      | \xD0\x98\xD0\x9F 0\r\n"), std::string::npos)
        << cyrillic.out;
}

// One argument that is no command word still names a command file.
TEST_F(CommandLine, ACommandFileNamedLikeACommandWord) {
    folder.write("prog.txt", "SIN");
    folder.write("compile", "prog.txt\r\nprog.LST\r\n2\r\n\r\n");
    EXPECT_EQ(brindlemark({"./compile"}).exit_code, 0);
    EXPECT_TRUE(folder.exists("prog.LST"));
    EXPECT_EQ(brindlemark({"compile"}).exit_code, 2);
}

// What is not understood is said, with the nearest command word.
TEST_F(CommandLine, MistypedCommandsAndSourcesGivenAsCommandFiles) {
    folder.write("sum.txt", "; the factorial\n#reg 0 n\n=n 1\nloop: @n * L0 loop\nSTOP\n");
    struct Case {
        std::vector<std::string> arguments;
        int exit_code;
        std::string err;
    };
    const std::vector<Case> cases{
        {{"compil", "sum.txt"},
         1,
         "brindlemark: 'compil' is no command (did you mean compile?); brindlemark --help lists the commands\n"},
        {{"rn", "sum.txt", "10", "RTN", "R/S"},
         1,
         "brindlemark: 'rn' is no command (did you mean run?); brindlemark --help lists the commands\n"},
        {{"sum.txt"},
         2,
         "brindlemark: sum.txt is not a command file (its third line holds no command number); to compile it: "
         "brindlemark compile sum.txt\n"},
        {{"missing.inf"}, 1, ""},
    };
    for (const Case& c : cases) {
        const auto result = brindlemark(c.arguments);
        EXPECT_EQ(result.exit_code, c.exit_code) << c.arguments[0];
        EXPECT_EQ(result.err, c.err) << c.arguments[0];
    }
    EXPECT_FALSE(folder.exists("sum.LST"));
}

// Blanks separate the codes of decompile, on the command line as on standard input.
TEST_F(CommandLine, DecompileTakesBlanksBetweenCodes) {
    const auto joined = brindlemark({"decompile", "4001601250"});
    EXPECT_EQ(joined.exit_code, 0);
    EXPECT_EQ(brindlemark({"decompile", "40 01 60 12 50"}).out, joined.out);
    folder.write("codes.txt", "40 01\n60 12 50\n");
    EXPECT_EQ(brindlemark({"decompile", "-"}, folder.file("codes.txt")).out, joined.out);
    // The display's letters for the digits A to F, the Cyrillic one too.
    EXPECT_EQ(brindlemark({"decompile", "-0 6\xD0\x93 50"}).out, brindlemark({"decompile", "A0 6D 50"}).out);
    const auto cut = brindlemark({"decompile", "4 001"});
    EXPECT_EQ(cut.exit_code, 1);
    EXPECT_EQ(cut.err, "brindlemark: decompile: blanks separate the codes, two hex digits each\n");
}

}  // namespace
