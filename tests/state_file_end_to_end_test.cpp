#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/run_process.h"
#include "support/temporary_folder.h"

namespace {

class StateFiles : public ::testing::Test {
protected:
    TemporaryFolder folder;
    ProcessResult brindlemark(const std::vector<std::string>& arguments) {
        return run_process(BRINDLEMARK_EXECUTABLE, arguments, folder.path().string(), ErrorOutput::captured,
                           "/dev/null");
    }
};

// A run kept where it stopped goes on from there; import reads its program.
TEST_F(StateFiles, RunGoesOnWhereTheFileKeptIt) {
    folder.write("sum.txt", "; target: mk54\n5\nSTO 1\n7\nSTOP\n+\nSTOP\n");
    const auto first = brindlemark({"run", "sum.txt", "--save-state", "sum.mks"});
    EXPECT_EQ(first.exit_code, 0);
    EXPECT_EQ(first.out, "7.\n");
    const std::string kept = folder.read("sum.mks");
    EXPECT_TRUE(kept.starts_with("; brindlemark state\nmodel: MK-54\nsource: sum.txt\nangle: radians\nstart: 04\n"))
        << kept;
    EXPECT_NE(kept.find("\n01. 4 1   x\xE2\x86\x92\xD0\x9F 1\n"), std::string::npos) << kept;

    EXPECT_EQ(brindlemark({"run", "sum.mks"}).out, "12.\n");
    EXPECT_EQ(brindlemark({"run", "sum.mks", "RTN", "R/S"}).out, "7.\n");
    const auto again = brindlemark({"run", "sum.mks", "--save-state", "next.mks", "--state"});
    EXPECT_NE(again.out.find("R1 = 5."), std::string::npos) << again.out;
    EXPECT_NE(folder.read("next.mks").find("\nstart: 06\n"), std::string::npos);
    EXPECT_NE(folder.read("next.mks").find("\nsource: sum.txt\n"), std::string::npos);

    const auto imported = brindlemark({"import", "sum.mks"});
    EXPECT_EQ(imported.exit_code, 0);
    EXPECT_TRUE(imported.out.starts_with("; target: mk54")) << imported.out;

    // The file a run reads is never the one it writes.
    const auto refused = brindlemark({"run", "sum.mks", "--save-state", "sum.mks"});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(folder.read("sum.mks"), kept);
}

// Checks written in a state file start from the state it keeps.
TEST_F(StateFiles, TestRunsTheChecksOfAStateFile) {
    folder.write("sum.txt", "5\nSTO 1\n7\nSTOP\n+\nSTOP\n");
    ASSERT_EQ(brindlemark({"run", "sum.txt", "--save-state", "sum.mks"}).exit_code, 0);
    folder.write("checked.mks",
                 folder.read("sum.mks") + "; check: R/S => 12 R1=5\n; check: 2 R/S => 9\n; check: RTN R/S => 8\n");
    const auto result = brindlemark({"test", "checked.mks"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "2 passed, 1 failed\n");
    const std::string kept = folder.read("sum.mks");
    const auto third_check = std::count(kept.begin(), kept.end(), '\n') + 3;
    EXPECT_EQ(result.err, "checked.mks:" + std::to_string(third_check) + ": expected 8, got 7.\n");
}

TEST_F(StateFiles, ADamagedFileSaysWhichLine) {
    folder.write("bad.mks", "; brindlemark state\nmodel: MK-61\nangle: sideways\n");
    const auto run = brindlemark({"run", "bad.mks"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "brindlemark: bad.mks: line 3: the angle is radians, degrees or grads\n");
    const auto imported = brindlemark({"import", "bad.mks"});
    EXPECT_EQ(imported.exit_code, 1);
    EXPECT_EQ(imported.err, "bad.mks:3:1: the angle is radians, degrees or grads\n");
}

}  // namespace
