// The Win32 program start: a real process, then the shell as the fallback.
#include <gtest/gtest.h>

#include "platform/program_start.h"

namespace {

TEST(WindowsProgramStart, StartsAProgramOrSaysItCannot) {
    EXPECT_TRUE(run_program("cmd.exe", "/c exit", ""));
    EXPECT_FALSE(run_program("C:\\no such folder\\no-such-editor.exe", "file.txt", ""));
    EXPECT_FALSE(run_program("", "file.txt", ""));
}

}  // namespace
