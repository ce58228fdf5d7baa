#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calculator/checks.h"
#include "compiler/compile_driver.h"

namespace {

std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every program of the page's library: a line on what it does and one on how to
// use it first, it compiles into the calculator's memory, and its checks hold.
TEST(Library, EveryProgramSaysWhatItDoesAndHoldsItsChecks) {
    const std::filesystem::path folder = std::filesystem::path(BRINDLEMARK_SOURCE_DIR) / "examples" / "library";
    int programs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".txt") continue;
        ++programs;
        SCOPED_TRACE(entry.path().filename().string());
        const std::string source = read_text(entry.path());
        std::istringstream lines(source);
        std::string what, how;
        std::getline(lines, what);
        std::getline(lines, how);
        EXPECT_EQ(what.rfind("; ", 0), 0U) << what;
        EXPECT_EQ(how.rfind("; ", 0), 0U) << how;
        EXPECT_EQ(how.find("; check"), std::string::npos) << how;

        const CompileResult compiled = compile_source_text(source, CompileOptions{1, false});
        ASSERT_TRUE(compiled.ok()) << compiled.diagnostic->message();
        ASSERT_LE(compiled.steps.size(), static_cast<std::size_t>(kProgramSteps));
        std::vector<std::uint8_t> codes;
        for (const Step& step : compiled.steps) codes.push_back(step.code);
        const std::vector<CheckLine> checks = find_checks(source);
        EXPECT_FALSE(checks.empty());
        for (const CheckLine& check : checks) {
            ASSERT_TRUE(check.error.empty()) << "line " << check.line << ": " << check.error;
            const auto failure = run_check(codes, check.check);
            EXPECT_FALSE(failure) << "line " << check.line << ": " << *failure;
        }
    }
    EXPECT_GE(programs, 12);
}

}  // namespace
