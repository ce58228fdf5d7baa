#include <gtest/gtest.h>

#include <string>

#include "app/compile_command.h"
#include "support/fake_user_interface.h"
#include "support/temporary_folder.h"

namespace {

std::string read_project_file(const std::string& relative) {
    std::string bytes;
    std::FILE* file = std::fopen((std::string(BRINDLEMARK_SOURCE_DIR) + "/" + relative).c_str(), "rb");
    if (file == nullptr) return "(missing " + relative + ")";
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    std::fclose(file);
    return bytes;
}

class Examples : public ::testing::TestWithParam<std::string> {};

// Each example compiles to the listing kept beside the tests, byte for byte.
TEST_P(Examples, CompileToTheirListing) {
    TemporaryFolder folder;
    folder.write("prog.txt", read_project_file("examples/" + GetParam() + ".txt"));
    FakeUserInterface ui;
    Session session{RunMode::batch, {}, ui};
    ASSERT_EQ(compile_program(folder.file("prog.txt"), folder.file("prog.LST"), "", session), 0)
        << session.status[1] << session.status[2];
    EXPECT_EQ(folder.read("prog.LST"), read_project_file("tests/data/" + GetParam() + ".LST"));
}

INSTANTIATE_TEST_SUITE_P(All, Examples, ::testing::Values("help_example", "doubled_sum", "circle_area"));

}  // namespace
