// compile -O on real files: the listing of the shorter program with its
// labels at their new addresses, the success line, --explain, the C3 file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "exchange/c3_writer.h"
#include "support/run_process.h"
#include "support/temporary_folder.h"

namespace {

const std::string kData = std::string(BRINDLEMARK_SOURCE_DIR) + "/tests/data/optimiser/";

class Optimise : public ::testing::Test {
protected:
    TemporaryFolder folder;
    ProcessResult brindlemark(const std::vector<std::string>& arguments) {
        return run_process(BRINDLEMARK_EXECUTABLE, arguments, folder.path().string());
    }
};

TEST_F(Optimise, TheListingShowsTheShorterProgramWithItsLabelsMoved) {
    folder.write("sign.txt", read_file(kData + "sign.txt"));
    const auto result = brindlemark({"compile", "-O", "sign.txt", "--c3"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "sign.txt: 12 steps (-O: 14 \xE2\x86\x92 12)\n");
    EXPECT_EQ(folder.read("sign.LST"), read_file(kData + "sign.LST"));
    EXPECT_EQ(folder.read("sign.C3"), c3_file_text("59095E070051080150010B50"));
}

TEST_F(Optimise, ExplainListsEachRewriteAsEditorsReadIt) {
    folder.write("sign.txt", read_file(kData + "sign.txt"));
    const auto result = brindlemark({"compile", "-O", "--explain", "sign.txt", "-o", "-"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, read_file(kData + "sign.LST"));
    EXPECT_EQ(
        result.err,
        "sign.txt:2: a test that jumps over a GOTO is inverted: 00 F X<0 04; 02 GOTO 11 \xE2\x86\x92 00 F X>=0 09 "
        "(2 steps fewer)\n"
        "sign.txt: 12 steps (-O: 14 \xE2\x86\x92 12)\n");
}

TEST_F(Optimise, WithoutOTheOutputsAreTheCompilersOwn) {
    folder.write("sign.txt", read_file(kData + "sign.txt"));
    const auto plain = brindlemark({"compile", "sign.txt", "-o", "-"});
    EXPECT_EQ(plain.err, "sign.txt: 14 steps\n");
    EXPECT_NE(plain.out, read_file(kData + "sign.LST"));
    const auto explain_alone = brindlemark({"compile", "--explain", "sign.txt"});
    EXPECT_EQ(explain_alone.exit_code, 2);
    EXPECT_NE(explain_alone.err.find("--explain requires -O"), std::string::npos) << explain_alone.err;
}

TEST_F(Optimise, IndirectJumpsKeepEveryAddressAndTheLineSaysSo) {
    folder.write("jump_table.txt", read_file(kData + "jump_table.txt"));
    const auto result = brindlemark({"compile", "-O", "jump_table.txt", "-o", "-"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err,
              "jump_table.txt: 10 steps (-O: 10 \xE2\x86\x92 10; every step kept at its address: indirect jumps)\n");
}

TEST_F(Optimise, ScratchNamesThatAreNoneAreWarnedAbout) {
    folder.write("p.txt", "; scratch: R7 Q\n=1 $1000000 * STOP\n");
    const auto result = brindlemark({"compile", "-O", "p.txt", "-o", "-"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err,
              "p.txt: 6 steps (-O: 10 \xE2\x86\x92 6); warning: line 1: 'Q' is no register or stack level\n");
}

// A value a check reads is never scratch: -O would prove the program against nothing there.
TEST_F(Optimise, AScratchValueThatACheckReadsIsAnError) {
    struct Case {
        std::string source;
        std::string err;  // empty: compiled
    };
    const std::vector<Case> cases{
        {"; scratch: Y R0\n1 STO 0 2 STOP\n; check: RTN R/S => 2 R0=1\n",
         "p.txt:3: error: this check reads R0, which line 1 declares scratch: -O would be free to change it\n"},
        {"; scratch: r0\n1 STO 0 2 STOP\n; check: RTN R/S => 2 r0=1\n",
         "p.txt:3: error: this check reads r0, which line 1 declares scratch: -O would be free to change it\n"},
        {"; check: RTN R/S => 2 Y=1\n1 STO 0 2 STOP\n; scratch: Y\n",
         "p.txt:1: error: this check reads Y, which line 3 declares scratch: -O would be free to change it\n"},
        {"; scratch: R1\n1 STO 0 2 STOP\n; check: RTN R/S => 2 R0=1\n", ""},
    };
    for (const Case& c : cases) {
        folder.write("p.txt", c.source);
        const auto result = brindlemark({"compile", "-O", "p.txt", "-o", "p.LST"});
        if (c.err.empty()) {
            EXPECT_EQ(result.exit_code, 0) << c.source << result.err;
            EXPECT_TRUE(folder.exists("p.LST")) << c.source;
        } else {
            EXPECT_EQ(result.exit_code, 1) << c.source;
            EXPECT_EQ(result.err, c.err) << c.source;
            EXPECT_FALSE(folder.exists("p.LST")) << c.source;
        }
        std::filesystem::remove(folder.path() / "p.LST");
    }
}

// A proof for declared inputs says so; a declaration that declares nothing sound writes nothing.
TEST_F(Optimise, DeclaredInputsAreNamedOnTheSuccessLineAndAMalformedOneIsAnError) {
    folder.write("p.txt", "; input: X 0..9 integer\n=1 $1000000 * STOP\n");
    const auto proved = brindlemark({"compile", "-O", "p.txt", "-o", "p.LST"});
    EXPECT_EQ(proved.exit_code, 0);
    EXPECT_EQ(proved.err, "p.txt: 6 steps (-O: 10 \xE2\x86\x92 6; proved for the inputs declared: X 0..9 integer)\n");
    folder.write("p.txt", "=1 $1000000 * STOP\n; input: X 0..9 int\n");
    std::filesystem::remove(folder.path() / "p.LST");
    const auto refused = brindlemark({"compile", "-O", "p.txt", "-o", "p.LST"});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.err, "p.txt:2: error: 'int' after the range: only 'integer' may follow it\n");
    EXPECT_FALSE(folder.exists("p.LST"));
    EXPECT_EQ(brindlemark({"compile", "p.txt", "-o", "p.LST"}).exit_code, 0);
}

TEST_F(Optimise, ACheckThatTypesAnAddressMayMoveIsAnErrorAndNothingIsWritten) {
    folder.write("p.txt", "=1 $1000000 * STOP GOTO 00\nback: =2 $1000000 / STOP\n; check: 5 GOTO 12 R/S => 0.000005\n");
    const auto refused = brindlemark({"compile", "-O", "p.txt"});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.err,
              "p.txt:3: error: the check types GOTO 12, an address -O may move: declare it (; entry: 12), which "
              "keeps every step where it is\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "p.LST"));
    // Without -O the check's address is the listing's.
    EXPECT_EQ(brindlemark({"compile", "p.txt"}).exit_code, 0);
}

}  // namespace
