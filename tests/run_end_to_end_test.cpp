#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "exchange/c3_writer.h"
#include "support/run_process.h"
#include "support/temporary_folder.h"

namespace {

const std::string kExamples = std::string(BRINDLEMARK_SOURCE_DIR) + "/examples/";

class Run : public ::testing::Test {
protected:
    TemporaryFolder folder;
    ProcessResult brindlemark(const std::vector<std::string>& arguments) {
        return run_process(BRINDLEMARK_EXECUTABLE, arguments, folder.path().string());
    }
    ProcessResult brindlemark(const std::vector<std::string>& arguments, const std::string& input) {
        return run_process(BRINDLEMARK_EXECUTABLE, arguments, folder.path().string(), ErrorOutput::captured, input);
    }
};

TEST_F(Run, FinalDisplayOfASourceACodeStringAndAC3File) {
    struct Case {
        std::vector<std::string> arguments;
        std::string out;
    };
    folder.write("third.C3", c3_file_text("010E031350"));
    const std::vector<Case> cases{
        {{"run", kExamples + "factorial.txt", "5", "RTN", "R/S"}, "120.\n"},
        {{"run", "--codes", "01 0E 03 13 50"}, "3.3333333-01\n"},
        {{"run", "--codes", "010E081350"}, "1.25 -01\n"},
        {{"run", "--set", "R2=4", "--codes", "62 22 0E 20 12 04 13 50"}, "12.56637\n"},
        {{"run", "third.C3"}, "3.3333333-01\n"},
        {{"run", "--codes", "00 23 50"}, "\xD0\x95\xD0\x93\xD0\x93\xD0\x9E\xD0\x93\n"},
        {{"run", "--codes", "50", "2", "ENTER", "3.5", "+", "STO", "e", "CX", "RCL", "14"}, "5.5\n"},
    };
    for (const Case& c : cases) {
        const auto result = brindlemark(c.arguments);
        EXPECT_EQ(result.exit_code, 0) << c.arguments[1] << result.err;
        EXPECT_EQ(result.out, c.out) << c.arguments[1];
    }
}

TEST_F(Run, StopsStateAndTrace) {
    struct Case {
        std::vector<std::string> arguments;  // after run --stops
        int exit_code;
        std::string out;  // every stop, then the display as the keys left it
    };
    const std::vector<Case> cases{
        {{"--codes", "01 50 02 10 50", "RTN", "R/S", "R/S"}, 0, "1.\n3.\n"},
        // Keys after the last stop, and a last run that is still going when the steps run out.
        {{"--codes", "01 50 02 10 50", "RTN", "R/S", "5"}, 0, "1.\n5.\n"},
        {{"--max-steps", "1000", "--codes", "075001500D5105", "RTN", "R/S", "R/S", "R/S"}, 3, "7.\n1.\n0.\n"},
        // Each stop in doubt is marked, not only the last.
        {{"--codes", "1C505100", "2", "RTN", "R/S", "2", "R/S", "2", "R/S"},
         0,
         "9.0929745-01 ~\n9.0929745-01 ~\n9.0929745-01 ~\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{"run", "--stops"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const auto stops = brindlemark(arguments);
        EXPECT_EQ(stops.exit_code, c.exit_code) << c.arguments[1] << stops.err;
        EXPECT_EQ(stops.out, c.out) << c.arguments[1];
    }

    const auto state = brindlemark({"run", "--state", kExamples + "factorial.txt", "4", "RTN", "R/S"});
    EXPECT_NE(state.out.find("24.\nX = 24.\nY = 4.\n"), std::string::npos) << state.out;
    EXPECT_NE(state.out.find("\nR0 = 00000001.\n"), std::string::npos) << state.out;
    EXPECT_NE(state.out.find("\nRe = 0.\n"), std::string::npos) << state.out;

    const auto trace = brindlemark({"run", "--trace", kExamples + "factorial.txt", "3", "RTN", "R/S"});
    EXPECT_EQ(trace.out, "6.\n");
    EXPECT_NE(trace.err.find("02  60  RCL 0         line 9 LOOP:      X = 3.            0.32 s\n"), std::string::npos)
        << trace.err;
    EXPECT_NE(trace.err.find("04  5D  F L0 02       line 10           X = 6.            0.30 s\n"), std::string::npos)
        << trace.err;
    EXPECT_NE(trace.err.find("06  50  STOP"), std::string::npos) << trace.err;
}

TEST_F(Run, FailuresHaveTheirOwnExitCodes) {
    folder.write("bad.txt", "1\r\nFOO\r\n");
    struct Case {
        std::vector<std::string> arguments;
        int exit_code;
        std::string message;
    };
    const std::vector<Case> cases{
        {{"run", "--max-steps", "1000", "--codes", "51 00"}, 3, "still running after 1000 steps"},
        // 0! counts R0 down from 0 through -99999999: far more steps than allowed here.
        {{"run", "--max-steps", "10000", kExamples + "factorial.txt"}, 3, "still running after 10000 steps"},
        {{"run", "bad.txt"}, 1, "bad.txt:2: error: unknown instruction FOO\n"},
        {{"run", "none.txt"}, 1, "brindlemark: cannot open 'none.txt': No such file or directory\n"},
        {{"run", "--codes", "5"}, 1, "pairs of hex digits"},
        {{"run", "--codes", "50", "SINE"}, 2, "unknown key 'SINE'"},
        {{"run", "--codes", "50", "STO", "x"}, 2, "unknown key 'STO x'"},
        {{"run", "--angle", "turns", "--codes", "50"}, 2, "unknown angle mode 'turns'"},
        {{"run", "--set", "R9", "--codes", "50"}, 2, "bad register setting 'R9'"},
        {{"run", "--fast", "--codes", "50"}, 2, "unknown option --fast"},
        {{"run"}, 2, "no program given"},
        {{"run", "--max-steps"}, 2, "option --max-steps needs a value"},
    };
    for (const Case& c : cases) {
        const auto result = brindlemark(c.arguments);
        EXPECT_EQ(result.exit_code, c.exit_code) << c.arguments.back();
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.arguments.back() << ": " << result.err;
    }
    EXPECT_NE(brindlemark({"run", "--help"}).out.find("usage: brindlemark run PROGRAM [KEY]..."), std::string::npos);
}

// К СЧ's throws are the same for the same seed and others for another; a
// check that holds for one seed fails for another.
TEST_F(Run, RandomNumbersFollowTheSeed) {
    const std::string dice = std::string(BRINDLEMARK_SOURCE_DIR) + "/tests/data/dice.txt";
    const std::vector<std::string> throws{"RTN", "R/S", "R/S", "R/S", "R/S", "R/S", "R/S", "R/S", "R/S"};
    const auto thrown = [&](const std::string& seed) {
        std::vector<std::string> arguments{"run", "--stops", "--seed", seed, dice};
        arguments.insert(arguments.end(), throws.begin(), throws.end());
        const auto result = brindlemark(arguments);
        EXPECT_EQ(result.exit_code, 0) << result.err;
        return result.out;
    };
    const std::string first = thrown("5");
    EXPECT_EQ(thrown("5"), first);
    EXPECT_NE(thrown("6"), first);
    std::istringstream shown(first);
    for (std::string line; std::getline(shown, line);)
        EXPECT_TRUE(line.size() == 2 && line[0] >= '1' && line[0] <= '6') << line;

    EXPECT_EQ(brindlemark({"test", dice}).exit_code, 0);
    const auto other = brindlemark({"test", "--seed", "1", dice});
    EXPECT_EQ(other.exit_code, 1);
    EXPECT_NE(other.err.find("dice.txt:2: expected 1, got 2."), std::string::npos) << other.err;
    // A seed is any number of 64 bits; past them it is refused, never taken for the largest.
    EXPECT_NE(thrown("18446744073709551615"), thrown("18446744073709551614"));
    for (const std::string seed : {"x", "-1", "18446744073709551616", "99999999999999999999999999", ""})
        for (const char* command : {"run", "test"}) {
            const auto refused = brindlemark({command, "--seed", seed, dice});
            EXPECT_EQ(refused.exit_code, 2) << command << " " << seed;
            EXPECT_NE(refused.err.find("bad seed '" + seed + "'"), std::string::npos) << command << " " << refused.err;
        }
}

// The time on a calculator after the display, and for every check.
TEST_F(Run, TheTimeOnACalculator) {
    const auto run = brindlemark({"run", "--time", kExamples + "factorial.txt", "3", "RTN", "R/S"});
    EXPECT_EQ(run.out, "6.\non the calculator: 4.1 s\n");
    const auto test = brindlemark({"test", "--time", kExamples + "factorial.txt"});
    const std::string file = kExamples + "factorial.txt";
    EXPECT_EQ(test.out, file + ":2: on the calculator: 5.7 s\n" + file + ":3: on the calculator: 2.5 s\n" + file +
                            ":4: on the calculator: 9.7 s\n3 passed, 0 failed\n");
}

TEST_F(Run, ChecksBesideTheSource) {
    std::vector<std::string> examples{"test"};
    for (const char* name : {"circle_area.txt", "doubled_sum.txt", "factorial.txt", "help_example.txt"})
        examples.push_back(kExamples + name);
    const auto passing = brindlemark(examples);
    EXPECT_EQ(passing.exit_code, 0) << passing.err;
    EXPECT_EQ(passing.out, "7 passed, 0 failed\n");

    folder.write("checked.txt", "; check: 5 RTN R/S => 121\n"
                                "; check: 2 RTN R/S => 2 X1=1 R0=2\n"
                                "; check: 5 RTN R/S => 120 R0=1\n"
                                "; check degrees: 90 SIN => 1\n"
                                "; check: 5 RTN R/S 120\n"
                                "#reg 0 n\n=n 1 loop: @n * L0 loop STOP\n");
    const auto failing = brindlemark({"test", "checked.txt"});
    EXPECT_EQ(failing.exit_code, 1);
    EXPECT_EQ(failing.out, "2 passed, 3 failed\n");
    EXPECT_NE(failing.err.find("checked.txt:1: expected 121, got 120.\n"), std::string::npos) << failing.err;
    EXPECT_NE(failing.err.find("checked.txt:2: expected R0=2, got R0=00000001.\n"), std::string::npos) << failing.err;
    EXPECT_NE(failing.err.find("checked.txt:5: a check needs '=>'"), std::string::npos) << failing.err;

    folder.write("broken.txt", "; check: => 1\nFOO\n");
    const auto broken = brindlemark({"test", "broken.txt"});
    EXPECT_EQ(broken.exit_code, 1);
    EXPECT_NE(broken.err.find("broken.txt:2: error: unknown instruction FOO"), std::string::npos) << broken.err;
}

// A test file is read once, so a pipe works; a file without checks is skipped,
// never a failure; --help anywhere asks for help and runs nothing.
TEST_F(Run, TestReadsEachFileOnceAndSkipsFilesWithoutChecks) {
    folder.write("failing.txt", "; check: 5 RTN R/S => 121\n#reg 0 n\n=n 1 loop: @n * L0 loop STOP\n");
    folder.write("no_checks.txt", "Brindlemark help: FOR NEXT ...\n");
    const auto piped = brindlemark({"test", "/dev/stdin"}, folder.file("failing.txt"));
    EXPECT_EQ(piped.exit_code, 1);
    EXPECT_EQ(piped.out, "0 passed, 1 failed\n");
    EXPECT_NE(piped.err.find("/dev/stdin:1: expected 121, got 120."), std::string::npos) << piped.err;

    const auto skipped = brindlemark({"test", "no_checks.txt", kExamples + "factorial.txt"});
    EXPECT_EQ(skipped.exit_code, 0) << skipped.err;
    EXPECT_EQ(skipped.out, "3 passed, 0 failed\n");
    EXPECT_EQ(skipped.err, "brindlemark: no_checks.txt: no checks, skipped\n");

    const auto help = brindlemark({"test", "failing.txt", "--help"});
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_NE(help.out.find("usage: brindlemark test FILE..."), std::string::npos) << help.out;
}

// Keys that look like options are keys; an option among the keys is an option.
TEST_F(Run, KeysAndOptionsMixed) {
    const auto result = brindlemark({"run", "--codes", "50", "2", "ENTER", "-3.5", "--state", "+"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out.substr(0, 9), "-1.5\nX = ");
    const auto after_marker = brindlemark({"run", "--codes", "50", "--", "--state"});
    EXPECT_EQ(after_marker.exit_code, 2);
    EXPECT_NE(after_marker.err.find("unknown key '--state'"), std::string::npos) << after_marker.err;
    const auto repeated = brindlemark({"run", "--set", "R1=5", "--set", "R2=6", "--codes", "61 62 10 50"});
    EXPECT_EQ(repeated.out, "11.\n") << repeated.err;
}

}  // namespace

namespace {

// run and checks take the calculator's own key names and the listings' ones; a
// word that is no key, however long its number, is a usage error, never a crash.
TEST_F(Run, KeysByTheCalculatorsNames) {
    struct Case {
        std::vector<std::string> arguments;
        std::string out;
    };
    const std::vector<Case> cases{
        {{"run", "--codes", "01 0E 02 10 50", "В/О", "С/П"}, "3.\n"},
        // lg is a function core the model does not give digit for digit: its result is marked.
        {{"run", "--codes", "50", "100", "LG", "STO 4", "Сx", "ИП", "4", "F", "x²"}, "4. ~\n"},
        {{"run", "--codes", "50", "2", "В↑", "3", "К max"}, "3.\n"},
    };
    for (const Case& c : cases) {
        const auto result = brindlemark(c.arguments);
        EXPECT_EQ(result.exit_code, 0) << c.arguments[3] << result.err;
        EXPECT_EQ(result.out, c.out) << c.arguments[3];
    }
    const auto huge = brindlemark({"run", "--codes", "50", "GOTO", "99999999999"});
    EXPECT_EQ(huge.exit_code, 2);
    EXPECT_NE(huge.err.find("unknown key 'GOTO 99999999999'"), std::string::npos) << huge.err;

    folder.write("keys.txt", "; check: В/О С/П => 3\n; check: GOTO 99999999999 R/S => 3\n1 ENTER 2 + STOP\n");
    const auto checked = brindlemark({"test", "keys.txt"});
    EXPECT_EQ(checked.exit_code, 1);
    EXPECT_EQ(checked.out, "1 passed, 1 failed\n");
    EXPECT_EQ(checked.err, "keys.txt:2: unknown key 'GOTO 99999999999'\n");
}

// A mistyped check is a warning, not a failure nor silence; a CR-only file has its lines.
TEST_F(Run, TestWarnsOfMistypedChecksAndReadsEveryLine) {
    folder.write("mistyped.txt", "; check: => 1\n; check RTN R/S => 6\n; checking: the loop => fine\n1 STOP\n");
    const auto warned = brindlemark({"test", "mistyped.txt"});
    EXPECT_EQ(warned.exit_code, 0);
    EXPECT_EQ(warned.out, "1 passed, 0 failed\n");
    const std::string warning = ": warning: this comment looks like a check but is none: a check starts '; check:' or "
                                "'; check degrees:'\n";
    EXPECT_EQ(warned.err, "mistyped.txt:2" + warning + "mistyped.txt:3" + warning);

    folder.write("cr.txt", "; check: => 1\r1 STOP\r; check: => 5.00000009\r; check: => 2\r");
    const auto cr = brindlemark({"test", "cr.txt"});
    EXPECT_EQ(cr.out, "1 passed, 2 failed\n");
    EXPECT_EQ(cr.err, "cr.txt:3: the display 5.00000009 cannot be shown: the calculator shows eight digits\n"
                      "cr.txt:4: expected 2, got 1.\n");
}

// --set types the value and stores it, as the calculator's keys would: eight
// digits, two of the exponent, and X holds it after.
TEST_F(Run, SetTypesTheValueAndStoresIt) {
    struct Case {
        std::string setting, shown;
    };
    const std::vector<Case> cases{
        {"R1=5e-150", "5. -50"}, {"R1=1e-100", "1."}, {"R1=123456789", "12345678."}, {"R1=-2.5", "-2.5"}};
    for (const Case& c : cases) {
        const auto result = brindlemark({"run", "--state", "--set", c.setting, "--codes", "50"});
        EXPECT_EQ(result.exit_code, 0) << c.setting << result.err;
        EXPECT_NE(result.out.find("X = " + c.shown + "\n"), std::string::npos) << c.setting << "\n" << result.out;
        EXPECT_NE(result.out.find("R1 = " + c.shown + "\n"), std::string::npos) << c.setting << "\n" << result.out;
    }
    EXPECT_EQ(brindlemark({"run", "--set", "R1=SIN", "--codes", "50"}).exit_code, 2);
}

// A value from a function core the model does not give digit for digit is
// marked where it is shown, compared within the core's bound by test, and a
// path that went by one is said so at the end; exact values are not marked.
TEST_F(Run, TheDoubtOfInexactFunctionCoresIsShown) {
    const auto run = brindlemark({"run", "--state", "--codes", "01 1C 40 0D 01 50"});
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "1.") << run.out;
    EXPECT_NE(run.out.find("\nX1 = 1.\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nR0 = 8.4147103-01 ~\n"), std::string::npos) << run.out;
    const auto sine = brindlemark({"run", "--codes", "01 1C 50"});
    EXPECT_EQ(sine.out, "8.4147103-01 ~\n");
    EXPECT_EQ(sine.err, "");
    const auto path = brindlemark({"run", "--codes", "01 1C 5E 05 01 50"});
    EXPECT_NE(path.err.find("went by a value known only within 19 units of the last digit, measured for SIN"),
              std::string::npos)
        << path.err;

    folder.write("sine.txt", "SIN\nSTOP\n; check: 1 RTN R/S => 0.84147098\n; check: 1 RTN R/S => 0.84147\n"
                             "; check: 2 RTN R/S => 9.0929745-01\n");
    const auto test = brindlemark({"test", "sine.txt"});
    EXPECT_EQ(test.out, "2 passed, 1 failed\n");
    EXPECT_NE(test.err.find("sine.txt:3: note: passed, expected 0.84147098, got 8.4147103-01, 5 units apart, within 19 "
                            "units of the last digit, measured for SIN\n"),
              std::string::npos)
        << test.err;
    EXPECT_NE(test.err.find("sine.txt:4: expected 0.84147, got 8.4147103-01, beyond 19 units"), std::string::npos)
        << test.err;
    EXPECT_EQ(test.err.find("sine.txt:5"), std::string::npos) << test.err;
}

// A check through a core decides by the bound observed near its argument:
// x^y of 3 and 2 is 8.9999984 in the model and on the simulator; 8.9999981,
// 3 units off, passes within the bound, and 9.00005, over 500 units off,
// fails: beyond the bound observed near the argument, though x^y is further
// off elsewhere.
// --exact takes no bound at all.
TEST_F(Run, ChecksDecideByTheBoundNearTheArgument) {
    folder.write("power.txt", "X^Y\nSTOP\n; check: 2 ENTER 3 RTN R/S => 9.00005\n"
                              "; check: 2 ENTER 3 RTN R/S => 8.9999984\n; check: 2 ENTER 3 RTN R/S => 8.9999981\n");
    const auto test = brindlemark({"test", "power.txt"});
    EXPECT_EQ(test.exit_code, 1);
    EXPECT_EQ(test.out, "2 passed, 1 failed\n");
    EXPECT_NE(test.err.find("power.txt:3: expected 9.00005, got 8.9999984, beyond "), std::string::npos) << test.err;
    EXPECT_NE(test.err.find("power.txt:5: note: passed, expected 8.9999981, got 8.9999984, 3 units apart, within "),
              std::string::npos)
        << test.err;
    const auto exact = brindlemark({"test", "--exact", "power.txt"});
    EXPECT_EQ(exact.exit_code, 1);
    EXPECT_EQ(exact.out, "1 passed, 2 failed\n");
    EXPECT_NE(exact.err.find("power.txt:5: expected 8.9999981, got 8.9999984, every digit asked, in doubt by "),
              std::string::npos)
        << exact.err;
    EXPECT_EQ(exact.err.find("power.txt:4"), std::string::npos) << exact.err;
}

// Past FA the counter goes on at 01: a jump run at FA (cell 48) reads its address from cell 01.
TEST_F(Run, TheTraceShowsTheAddressAJumpReads) {
    std::string codes = "51 FA";
    for (int step = 2; step < 48; ++step) codes += " 54";
    codes += " 51 05";
    const auto traced = brindlemark({"run", "--trace", "--max-steps", "2", "--codes", codes});
    EXPECT_EQ(traced.exit_code, 3);
    EXPECT_EQ(traced.err.substr(0, traced.err.find("X =")), "00  51  GOTO FA                         ");
    const std::string second = traced.err.substr(traced.err.find('\n') + 1);
    EXPECT_EQ(second.substr(0, second.find("X =")), "48  51  GOTO FA                         ");
}

}  // namespace
