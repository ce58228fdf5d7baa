#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/run_process.h"
#include "support/temporary_folder.h"

namespace {

class Target : public ::testing::Test {
protected:
    TemporaryFolder folder;
    ProcessResult brindlemark(const std::vector<std::string>& arguments) {
        return run_process(BRINDLEMARK_EXECUTABLE, arguments, folder.path().string(), ErrorOutput::captured,
                           "/dev/null");
    }
};

std::string steps(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "NOP\n";
    return text;
}

// What each target lets a program do, from the option or the source's own line.
TEST_F(Target, TheModelDecidesWhatCompiles) {
    folder.write("frac.txt", "5\nFRAC\nR/S\n");
    folder.write("named.txt", "; target: mk54\n5\nFRAC\n");
    folder.write("e.txt", "5\nSTO E\nCX\nRCL 0\nR/S\n");
    folder.write("e-ok.txt", "5\nSTO E  ; ok: register-e-is-r0\nCX\nRCL 0\nR/S\n");
    folder.write("98.txt", steps(98));
    folder.write("99.txt", steps(99));
    folder.write("unknown.txt", "1\n;target:  mk62\n");
    folder.write("jump.txt", "1\nGOTO 99\nGOTO 104\nGOTO 97\n");
    struct Case {
        std::vector<std::string> arguments;
        int exit_code;
        std::string err;
    };
    const std::vector<Case> cases{
        {{"compile", "frac.txt", "-o", "-"}, 0, "frac.txt: 3 steps\n"},
        {{"compile", "frac.txt", "-o", "-", "--target", "mk52"}, 0, "frac.txt: 3 steps\n"},
        {{"compile", "frac.txt", "-o", "-", "--target", "mk54"},
         1,
         "frac.txt:2: error: K FRAC (code 35) is not a key of the MK-54\n"},
        {{"compile", "frac.txt", "-o", "-", "--target", "b3-34"},
         1,
         "frac.txt:2: error: K FRAC (code 35) is not a key of the B3-34\n"},
        {{"compile", "named.txt", "-o", "-"}, 1, "named.txt:3: error: K FRAC (code 35) is not a key of the MK-54\n"},
        // The option wins over the source's line.
        {{"compile", "named.txt", "-o", "-", "--target", "mk61"}, 0, "named.txt: 2 steps\n"},
        {{"compile", "e.txt", "-o", "-", "--target", "mk54"},
         0,
         "e.txt:2:1: warning: register E is register 0 on the MK-54: STO e uses R0 [register-e-is-r0]\n"
         "e.txt: 5 steps\n"},
        // Like every other warning, --no-warn and "; ok:" leave them out.
        {{"compile", "e.txt", "-o", "-", "--target", "mk54", "--no-warn", "register-e-is-r0", "--warnings-as-errors"},
         0,
         "e.txt: 5 steps\n"},
        {{"compile", "e-ok.txt", "-o", "-", "--target", "mk54", "--warnings-as-errors"}, 0, "e-ok.txt: 5 steps\n"},
        {{"compile", "jump.txt", "-o", "-", "--target", "mk54", "--no-warn", "address-past-target-end"},
         0,
         "jump.txt: 7 steps\n"},
        {{"compile", "e.txt", "-o", "-", "--target", "mk54", "--warnings-as-errors"},
         1,
         "e.txt:2:1: warning: register E is register 0 on the MK-54: STO e uses R0 [register-e-is-r0]\n"
         "e.txt: warnings treated as errors, nothing written\n"},
        {{"compile", "98.txt", "-o", "-", "--target", "mk54"}, 0, "98.txt: 98 steps\n"},
        {{"compile", "99.txt", "-o", "-", "--target", "mk54"},
         1,
         "99.txt:99: error: the program has 99 steps, the MK-54 holds 98\n"},
        {{"compile", "99.txt", "-o", "-"}, 0, "99.txt: 99 steps\n"},
        // Past the smaller models' 98 steps the memory wraps, and -O proves nothing there.
        {{"compile", "jump.txt", "-o", "-", "--target", "mk54"},
         0,
         "jump.txt:2:1: warning: address 99 is past the MK-54's 98 steps: it runs step 01 [address-past-target-end]\n"
         "jump.txt:3:1: warning: address A4 is past the MK-54's 98 steps: it runs step 06 [address-past-target-end]\n"
         "jump.txt: 7 steps\n"},
        {{"compile", "jump.txt", "-o", "-", "--target", "b3-34", "-O"},
         1,
         "jump.txt:2:1: warning: address 99 is past the B3-34's 98 steps: it runs step 01 [address-past-target-end]\n"
         "jump.txt:3:1: warning: address A4 is past the B3-34's 98 steps: it runs step 06 [address-past-target-end]\n"
         "jump.txt:2: error: -O: the program jumps to 99, past the B3-34's 98 steps, where the proof on the MK-61 "
         "does not hold\n"},
        {{"compile", "unknown.txt", "-o", "-"},
         1,
         "unknown.txt:2: error: unknown target 'mk62' (mk61, mk52, mk54 or b3-34)\n"},
    };
    for (const Case& c : cases) {
        const auto result = brindlemark(c.arguments);
        std::string shown;
        for (const std::string& word : c.arguments) shown += word + " ";
        EXPECT_EQ(result.exit_code, c.exit_code) << shown;
        EXPECT_EQ(result.err, c.err) << shown;
    }
    const auto refused = brindlemark({"compile", "frac.txt", "--target", "mk62"});
    EXPECT_EQ(refused.exit_code, 2);
    EXPECT_NE(refused.err.find("unknown target 'mk62' (mk61, mk52, mk54 or b3-34)"), std::string::npos);
}

// The listing of a smaller model writes its keys as its keyboard labels them.
TEST_F(Target, TheListingUsesTheModelsKeyLabels) {
    folder.write("keys.txt", "STO 1\nRCL 2\nSTO (3)\nRCL (a)\nSIN\nENTER\nX<>Y\nARCSIN\n");
    struct Case {
        std::vector<std::string> arguments;
        std::string keys;  // the five steps' keys, joined by "|"
    };
    const std::vector<Case> cases{
        {{"--target", "mk54"}, "x→П 1|П→x 2|К x→П 3|К П→x a|F sin|В↑|↔|F sin⁻¹"},
        {{"--target", "b3-34"}, "П 1|ИП 2|К П 3|К ИП a|F sin|↑|XY|F arcsin"},
        {{"--target", "mk61", "--keys", "cyrillic"}, "П 1|ИП 2|К П 3|К ИП a|F sin|В↑|↔|F sin⁻¹"},
        {{"--target", "mk61"}, "STO 1|RCL 2|K STO 3|K RCL a|F SIN|ENTER|X<>Y|F ARCSIN"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{"compile", "keys.txt", "-o", "-"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const auto result = brindlemark(arguments);
        std::string keys;
        std::istringstream lines(result.out);
        for (std::string line; std::getline(lines, line);) {
            if (line.size() < 16 || line.substr(0, 2) != "  " || line[5] != ' ' || !std::isdigit(line[2])) continue;
            std::string key = line.substr(16);
            while (!key.empty() && (key.back() == ' ' || key.back() == '\r')) key.pop_back();
            keys += (keys.empty() ? "" : "|") + key;
        }
        EXPECT_EQ(keys, c.keys) << c.arguments[1] << "\n" << result.out;
    }
}

// The listing's time column is the model's, from the same times a run
// takes: each step "run --trace" times lies in the listing's time of it.
TEST_F(Target, TheListingsTimesAreTheModels) {
    const std::string factorial = "=0 1 loop: @0 * L0 loop STOP\n";
    folder.write("prog.txt", factorial);
    folder.write("named.txt", "; target: mk54\n" + factorial);
    struct Case {
        std::vector<std::string> arguments;
        std::string times;  // the time column, joined by "|"
    };
    const std::string mk54 = "0.19 s|0.17-0.28 s|0.32 s|0.19 s|0.30-0.34 s||0.17 s";
    const std::vector<Case> cases{
        {{"prog.txt"}, "0.18 s|0.16-0.25 s|0.32 s|0.18 s|0.30-0.37 s||0.18 s"},
        {{"prog.txt", "--target", "mk54"}, mk54},
        {{"prog.txt", "--target", "b3-34"}, mk54},
        {{"named.txt"}, mk54},
    };
    for (const Case& c : cases) {
        std::vector<std::string> compile{"compile", "--times", "-o", "-"};
        compile.insert(compile.end(), c.arguments.begin(), c.arguments.end());
        const auto listing = brindlemark(compile);
        ASSERT_EQ(listing.exit_code, 0) << listing.err;
        // "  004  |  5D  | 0.30-0.34 s | F L0": the step and its time, in seconds.
        std::vector<std::pair<double, double>> ranges;
        std::string times;
        std::istringstream lines(listing.out);
        for (std::string line; std::getline(lines, line);) {
            if (line.size() < 28 || line.substr(0, 2) != "  " || !std::isdigit(line[2]) || line[7] != '|') continue;
            std::string time = line.substr(16, 11);
            while (!time.empty() && time.back() == ' ') time.pop_back();
            times += (ranges.empty() ? "" : "|") + time;
            const double least = time.empty() ? 0 : std::stod(time);
            const auto dash = time.find('-');
            ranges.emplace_back(least, dash == std::string::npos ? least : std::stod(time.substr(dash + 1)));
        }
        EXPECT_EQ(times, c.times) << c.arguments.back() << "\n" << listing.out;

        std::vector<std::string> run{"run", "--trace"};
        run.insert(run.end(), c.arguments.begin(), c.arguments.end());
        run.insert(run.end(), {"5", "RTN", "R/S"});
        const auto trace = brindlemark(run);
        EXPECT_EQ(trace.out, "120.\n") << trace.err;
        std::istringstream steps(trace.err);
        int checked = 0;
        for (std::string line; std::getline(steps, line);) {
            if (line.size() < 10 || !line.ends_with(" s") || !std::isdigit(line[0])) continue;
            const std::size_t step = std::stoul(line.substr(0, 2));
            const double time = std::stod(line.substr(line.rfind(' ', line.size() - 3) + 1));
            ASSERT_LT(step, ranges.size()) << line;
            EXPECT_TRUE(time >= ranges[step].first && time <= ranges[step].second)
                << c.arguments.back() << ": " << line << "\n"
                << listing.out;
            ++checked;
        }
        EXPECT_GT(checked, 10) << trace.err;
    }
}

// The model runs with its own memory and registers: E is R0, a key it
// lacks stops the program with ЕГГОГ, the state has fourteen registers.
TEST_F(Target, RunAndTestOnTheModel) {
    folder.write("e.txt", "5\nSTO E\nCX\nRCL 0\nR/S\n; check: RTN R/S => 5\n");
    folder.write("named.txt", "; target: b3-34\n5\nSTO E\nCX\nRCL 0\nR/S\n; check: RTN R/S => 5\n");
    const auto mk61 = brindlemark({"run", "e.txt"});
    EXPECT_EQ(mk61.out, "0.\n");
    const auto mk54 = brindlemark({"run", "e.txt", "--target", "mk54"});
    EXPECT_EQ(mk54.out, "5.\n");
    EXPECT_EQ(mk54.err,
              "e.txt:2:1: warning: register E is register 0 on the MK-54: STO e uses R0 [register-e-is-r0]\n");
    EXPECT_EQ(brindlemark({"run", "named.txt"}).out, "5.\n");

    const auto state = brindlemark({"run", "--codes", "05 35 50", "--target", "mk54", "--state"});
    EXPECT_EQ(state.exit_code, 0);
    EXPECT_TRUE(state.out.starts_with("\xD0\x95\xD0\x93\xD0\x93\xD0\x9E\xD0\x93\n")) << state.out;  // ЕГГОГ
    EXPECT_NE(state.out.find("\nRd = "), std::string::npos) << state.out;
    EXPECT_EQ(state.out.find("\nRe = "), std::string::npos) << state.out;
    // ВП that puts a dark F first (0 shown before the error) sends the MK-54 astray: the run stops
    // there and says so; the MK-61 goes on.
    const auto astray = brindlemark({"run", "--codes", "0D 26 50 0C 05 50", "--target", "mk54", "RTN", "R/S", "R/S"});
    EXPECT_EQ(astray.exit_code, 4);
    EXPECT_NE(astray.err.find("step 03: code 0C is not supported: ВП puts a dark F first here"), std::string::npos)
        << astray.err;
    const auto goes_on = brindlemark({"run", "--codes", "0D 27 50 0C 05 50", "RTN", "R/S", "R/S"});
    EXPECT_EQ(goes_on.exit_code, 0) << goes_on.err;
    const auto too_long = brindlemark({"run", "--codes", std::string(99 * 2, '0'), "--target", "mk54"});
    EXPECT_EQ(too_long.exit_code, 1);
    EXPECT_EQ(too_long.err, "brindlemark: a program holds at most 98 steps on the MK-54\n");

    const auto on_mk61 = brindlemark({"test", "e.txt"});
    EXPECT_EQ(on_mk61.out, "0 passed, 1 failed\n");
    const auto on_mk54 = brindlemark({"test", "e.txt", "--target", "mk54"});
    EXPECT_EQ(on_mk54.out, "1 passed, 0 failed\n");
    EXPECT_EQ(brindlemark({"test", "named.txt"}).out, "1 passed, 0 failed\n");
}

// Converted for a target, a program is checked against it and names it, so
// that compiling the source again takes the same model.
TEST_F(Target, ImportAndDecompileNameTheTarget) {
    const auto decompiled = brindlemark({"decompile", "054E50", "--target", "mk54", "-o", "e.txt"});
    EXPECT_EQ(decompiled.exit_code, 0);
    EXPECT_TRUE(folder.read("e.txt").starts_with("; target: mk54")) << folder.read("e.txt");
    EXPECT_EQ(brindlemark({"run", "e.txt"}).out, "5.\n");
    EXPECT_FALSE(brindlemark({"decompile", "054E50", "-o", "-"}).out.starts_with(";"));

    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    };
    folder.write("frac.hex", "05 35 50\n");
    const std::vector<Case> refused{
        {{"decompile", "0535", "--target", "b3-34"},
         "brindlemark: decompile: step 1: code 35 is not a key of the B3-34\n"},
        {{"decompile", std::string(99 * 2, '1'), "--target", "mk54"},
         "brindlemark: decompile: 99 steps, a program holds at most 98 on the MK-54\n"},
        {{"import", "frac.hex", "--target", "mk54"},
         "brindlemark: frac.hex: step 1: code 35 is not a key of the MK-54\n"},
    };
    for (const Case& c : refused) {
        const auto result = brindlemark(c.arguments);
        EXPECT_EQ(result.exit_code, 1) << c.arguments[1];
        EXPECT_EQ(result.err, c.err) << c.arguments[1];
    }
    EXPECT_EQ(brindlemark({"import", "frac.hex"}).exit_code, 0);
}

}  // namespace
