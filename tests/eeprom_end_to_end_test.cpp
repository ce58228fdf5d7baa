// The MK-52's EEPROM from the command line: compile --eeprom, eeprom plan,
// and run --eeprom keeping the 512 bytes in a file between runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_process.h"
#include "support/temporary_folder.h"

namespace {

const std::string kFactorial = "; target: mk52\n#reg 0 n\n=n 1\nloop:\n@n *\nL0 loop\nSTOP\n";

class EepromFiles : public ::testing::Test {
protected:
    TemporaryFolder folder;
    ProcessResult brindlemark(const std::vector<std::string>& arguments) {
        return run_process(BRINDLEMARK_EXECUTABLE, arguments, folder.path().string(), ErrorOutput::captured,
                           "/dev/null");
    }
};

TEST_F(EepromFiles, CompileListsTheSwitchesAndKeysOrRefusesABadStart) {
    folder.write("fact.txt", kFactorial);
    const auto listed = brindlemark({"compile", "fact.txt", "--target", "mk52", "--eeprom", "16"});
    EXPECT_EQ(listed.exit_code, 0) << listed.err;
    EXPECT_TRUE(listed.out.starts_with("EEPROM block 1001607: units 0016 to 0029, steps 00 to 06\n")) << listed.out;
    for (const char* line : {"1. Erase: switch С/З/СЧ to С, key 1 0 0 1 6 0 7 А↑ ↑↓\n",
                             "3. Write: switch С/З/СЧ to З, key 1 0 0 1 6 0 7 А↑ ↑↓\n",
                             "4. Read it back: switch С/З/СЧ to СЧ, key 1 0 0 1 6 0 7 А↑ ↑↓\n"})
        EXPECT_NE(listed.out.find(line), std::string::npos) << line << listed.out;
    EXPECT_NE(listed.out.find("Д/П to П"), std::string::npos);
    const std::string listing = folder.read("fact.LST");
    EXPECT_NE(listing.find("STO 0"), std::string::npos);

    struct Refused {
        std::vector<std::string> arguments;
        std::string message;
    };
    for (const Refused& refused : std::vector<Refused>{
             {{"--eeprom", "1020"}, "runs past the EEPROM's 512 bytes"},
             {{"--eeprom", "1024"}, "no unit of the EEPROM"},
             {{"--eeprom", "2.5"}, "bad EEPROM start '2.5'"},
             {{"--eeprom", "0", "--target", "mk54"}, "the MK-54 has no EEPROM"},
         }) {
        std::vector<std::string> arguments{"compile", "fact.txt", "-o", "refused.lst"};
        arguments.insert(arguments.end(), refused.arguments.begin(), refused.arguments.end());
        const auto result = brindlemark(arguments);
        EXPECT_EQ(result.exit_code, 1) << refused.message;
        EXPECT_NE(result.err.find(refused.message), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("nothing written"), std::string::npos) << result.err;
        EXPECT_FALSE(folder.exists("refused.lst")) << refused.message;
    }
}

TEST_F(EepromFiles, PlanMapsProgramsAndDataBlocksOrSaysTheyDoNotFit) {
    folder.write("fact.txt", kFactorial);
    const auto planned = brindlemark({"eeprom", "plan", "fact.txt", "data:3", "fact.txt"});
    EXPECT_EQ(planned.exit_code, 0) << planned.err;
    EXPECT_EQ(planned.out, "address  units      bytes  block\n"
                           "1000007  0000-0013      7  fact.txt (7 steps)\n"
                           "1001621  0016-0057     21  data:3 (R0 to R2)\n"
                           "1006007  0060-0073      7  fact.txt (7 steps)\n"
                           "free     0076-1023  474 bytes\n");

    const auto full = brindlemark({"eeprom", "plan", "data:14", "data:14", "data:14", "data:14", "data:14", "data:3"});
    EXPECT_EQ(full.exit_code, 1);
    EXPECT_EQ(full.out, "");
    EXPECT_NE(full.err.find("data:3 (R0 to R2) does not fit: nothing planned"), std::string::npos) << full.err;
    EXPECT_EQ(brindlemark({"eeprom", "plan", "data:15"}).exit_code, 1);
    EXPECT_EQ(brindlemark({"eeprom", "plan", "missing.txt"}).exit_code, 1);
}

// A program written by one run is read back by another; the file is 512 bytes, written whole.
TEST_F(EepromFiles, RunKeepsTheEepromInItsFile) {
    folder.write("fact.txt", kFactorial);
    const auto written = brindlemark({"run", "fact.txt", "--eeprom", "kept.bin", "--eeprom-switch", "write", "1", "0",
                                      "0", "0", "0", "0", "7", "А↑", "↑↓", "--state"});
    EXPECT_EQ(written.exit_code, 0) << written.err;
    EXPECT_TRUE(written.out.starts_with("1000007.\n")) << written.out;
    const std::string kept = folder.read("kept.bin");
    ASSERT_EQ(kept.size(), 512u);
    EXPECT_EQ(kept.substr(0, 8), std::string("\x40\x01\x60\x12\x5D\x02\x50\x00", 8));

    const auto read = brindlemark({"run", "--codes", "00", "--eeprom", "kept.bin", "1", "0", "0", "0", "0", "0", "7",
                                   "А↑", "↑↓", "5", "RTN", "R/S"});
    EXPECT_EQ(read.exit_code, 0) << read.err;
    EXPECT_EQ(read.out, "120.\n");

    const auto registers = brindlemark({"run",      "--codes",
                                        "00",       "--set",
                                        "R1=-2.5",  "--eeprom",
                                        "kept.bin", "--eeprom-mode",
                                        "data",     "--eeprom-switch",
                                        "write",    "1",
                                        "0",        "0",
                                        "1",        "6",
                                        "1",        "4",
                                        "А↑",       "↑↓"});
    EXPECT_EQ(registers.exit_code, 0) << registers.err;
    const auto back = brindlemark({"run", "--codes", "00", "--eeprom", "kept.bin", "--eeprom-mode", "data", "1", "0",
                                   "0", "1", "6", "1", "4", "А↑", "↑↓", "--state"});
    EXPECT_NE(back.out.find("R1 = -2.5\n"), std::string::npos) << back.out;
    EXPECT_EQ(folder.read("kept.bin").substr(0, 8), kept.substr(0, 8));  // the program's block is untouched

    // A bad address stops the keys, as at a code the model does not know.
    const auto bad = brindlemark({"run", "--codes", "00", "--eeprom", "kept.bin", "1", "2", "А↑"});
    EXPECT_EQ(bad.exit_code, 4);
    EXPECT_NE(bad.err.find("А↑ with X not an address"), std::string::npos) << bad.err;
    // In a program too.
    const auto in_program = brindlemark({"run", "--codes", "55 50", "--eeprom", "kept.bin", "1", "2", "RTN", "R/S"});
    EXPECT_EQ(in_program.exit_code, 4);
    EXPECT_NE(in_program.err.find("step 00: code 55 is not supported: А↑ with X not an address"), std::string::npos)
        << in_program.err;

    folder.write("short.bin", "abc");
    const auto damaged = brindlemark({"run", "--codes", "00", "--eeprom", "short.bin"});
    EXPECT_EQ(damaged.exit_code, 1);
    EXPECT_NE(damaged.err.find("'short.bin' holds 3 bytes, an EEPROM file 512"), std::string::npos) << damaged.err;
    EXPECT_EQ(folder.read("short.bin"), "abc");
    EXPECT_EQ(brindlemark({"run", "fact.txt", "--eeprom", "fact.txt"}).exit_code, 2);
    EXPECT_EQ(folder.read("fact.txt"), kFactorial);
}

// As compile does, run takes the MK-52 for --eeprom unless another target is
// named, and a target without an EEPROM is refused before the file is touched.
TEST_F(EepromFiles, RunWithTheEepromIsOnTheMk52) {
    folder.write("plain.txt", "1\nSTOP\n");
    folder.write("mk61.txt", "; target: mk61\n1\nSTOP\n");
    folder.write("mk54.txt", "; target: mk54\n1\nSTOP\n");
    struct Case {
        std::vector<std::string> arguments;
        int exit_code;
        std::string model;  // of the state kept; for a refusal, the model named in the error
    };
    const std::vector<Case> cases{
        {{"plain.txt"}, 0, "MK-52"},
        {{"--codes", "0150"}, 0, "MK-52"},
        {{"plain.txt", "--target", "mk52"}, 0, "MK-52"},
        {{"plain.txt", "--target", "mk61"}, 2, "MK-61"},
        {{"mk61.txt"}, 2, "MK-61"},
        {{"mk54.txt"}, 2, "MK-54"},
        {{"plain.txt", "--target", "b3-34"}, 2, "B3-34"},
        // The option wins over the source's line, as everywhere.
        {{"mk61.txt", "--target", "mk52"}, 0, "MK-52"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{"run", "--eeprom", "chip.bin", "--save-state", "kept.mks"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const auto result = brindlemark(arguments);
        EXPECT_EQ(result.exit_code, c.exit_code) << c.arguments[0] << " " << result.err;
        if (c.exit_code == 0) {
            EXPECT_EQ(result.out, "1.\n");
            EXPECT_NE(folder.read("kept.mks").find("\nmodel: " + c.model + "\n"), std::string::npos)
                << folder.read("kept.mks");
        } else {
            EXPECT_TRUE(
                result.err.starts_with("brindlemark run: --eeprom is the MK-52's; the " + c.model + " has none\n"))
                << result.err;
            EXPECT_FALSE(folder.exists("chip.bin"));
        }
        std::filesystem::remove(folder.path() / "chip.bin");
        std::filesystem::remove(folder.path() / "kept.mks");
    }
    // A state kept as the MK-61, as runs with the EEPROM kept it before, still runs with it.
    ASSERT_EQ(brindlemark({"run", "plain.txt", "--save-state", "before.mks"}).exit_code, 0);
    EXPECT_NE(folder.read("before.mks").find("\nmodel: MK-61\n"), std::string::npos);
    const auto before = brindlemark({"run", "before.mks", "--eeprom", "chip.bin", "RTN", "R/S"});
    EXPECT_EQ(before.exit_code, 0) << before.err;
    EXPECT_EQ(before.out, "1.\n");
    // A state that would replace its own input is refused before the run: the EEPROM file stays as it was.
    std::filesystem::remove(folder.path() / "chip.bin");
    const auto in_place = brindlemark({"run", "before.mks", "--eeprom", "chip.bin", "--save-state", "before.mks"});
    EXPECT_EQ(in_place.exit_code, 1);
    EXPECT_EQ(in_place.out, "");
    EXPECT_EQ(in_place.err, "brindlemark: 'before.mks' is an input: it would be replaced by the output\n");
    EXPECT_FALSE(folder.exists("chip.bin"));
}

}  // namespace
