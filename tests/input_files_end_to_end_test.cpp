#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "support/run_process.h"
#include "support/temporary_folder.h"

namespace {

constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

class Inputs : public ::testing::Test {
protected:
    TemporaryFolder folder;
    ProcessResult brindlemark(const std::vector<std::string>& arguments, const std::string& input = "/dev/null") {
        return run_process(BRINDLEMARK_EXECUTABLE, arguments, folder.path().string(), ErrorOutput::captured, input);
    }
};

// Editors that save UTF-8 may put a byte order mark first: every reader passes over it.
TEST_F(Inputs, AByteOrderMarkAtTheStartIsPassedOver) {
    const std::string bom = kByteOrderMark;
    folder.write("source.txt", bom + "; check: RTN R/S => 2\r\n2 STOP\r\n");
    folder.write("listing.pmk", bom + "ИП 5\nС/П\n");
    folder.write("codes.txt", bom + "65 50\n");
    folder.write("command.inf", bom + "source.txt\r\nsource.LST\r\n2\r\n\r\n");
    struct Case {
        std::vector<std::string> arguments;
        std::string input, out;
    };
    const std::vector<Case> cases{
        {{"compile", "source.txt", "-o", "-", "--format", "hex"}, "/dev/null", "02 50"},
        {{"run", "source.txt"}, "/dev/null", "2.\n"},
        {{"test", "source.txt"}, "/dev/null", "1 passed, 0 failed\n"},
        {{"import", "listing.pmk", "--format", "keys"}, "/dev/null", ""},
        {{"decompile", "-"}, folder.file("codes.txt"), ""},
        {{"command.inf"}, "/dev/null", ""},
    };
    for (const Case& c : cases) {
        const auto result = brindlemark(c.arguments, c.input);
        EXPECT_EQ(result.exit_code, 0) << c.arguments[0] << ": " << result.err;
        EXPECT_TRUE(result.out.starts_with(c.out)) << c.arguments[0] << ": " << result.out;
    }
    EXPECT_TRUE(folder.exists("source.LST"));
}

// The calculator holds 105 steps: a longer code string is refused, whatever the command.
TEST_F(Inputs, AProgramHoldsAtMost105Steps) {
    std::string codes;
    for (int i = 0; i < 105; ++i) codes += "54";
    EXPECT_EQ(brindlemark({"decompile", codes}).exit_code, 0);
    const auto longer = brindlemark({"decompile", codes + "54"});
    EXPECT_EQ(longer.exit_code, 1);
    EXPECT_EQ(longer.err, "brindlemark: decompile: 106 steps, a program holds at most 105\n");
    folder.write("long.C3",
                 "group Document\r\nend\r\ngroup ProgramMemory\r\nSize = 106\r\nData = " + codes + "54\r\nend\r\n");
    const auto imported = brindlemark({"import", "long.C3"});
    EXPECT_EQ(imported.exit_code, 1);
    EXPECT_EQ(imported.err, "brindlemark: long.C3: 106 steps, a program holds at most 105\n");
}

// A FIFO that a writer fills once, then closes; an open after that one gets an
// end of input at once, so that a second read of it shows as nothing read.
class OnceFilledFifo {
public:
    OnceFilledFifo(const std::string& path, std::string bytes) : path_(path) {
        ::mkfifo(path.c_str(), 0600);
        writer_ = std::thread([this, bytes] {
            const int fd = ::open(path_.c_str(), O_WRONLY);
            if (fd >= 0) {
                [[maybe_unused]] const ssize_t written = ::write(fd, bytes.data(), bytes.size());
                ::close(fd);
            }
            while (!done_) {
                const int again = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
                if (again >= 0) ::close(again);
                std::this_thread::yield();
            }
        });
    }
    ~OnceFilledFifo() {
        done_ = true;
        // A writer still waiting for its first reader is let go.
        const int reader = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
        writer_.join();
        if (reader >= 0) ::close(reader);
    }

private:
    std::string path_;
    std::atomic<bool> done_{false};
    std::thread writer_;
};

// test reads each file once: from a FIFO, and from standard input that is a pipe.
TEST_F(Inputs, TestReadsAPipeOnce) {
    const std::string failing = "; check: 5 RTN R/S => 121\n#reg 0 n\n=n 1 loop: @n * L0 loop STOP\n";
    {
        const OnceFilledFifo fifo(folder.file("checks.fifo"), failing);
        const auto named = brindlemark({"test", "checks.fifo"});
        EXPECT_EQ(named.exit_code, 1);
        EXPECT_EQ(named.out, "0 passed, 1 failed\n");
        EXPECT_EQ(named.err, "checks.fifo:1: expected 121, got 120.\n");
    }
    {
        const OnceFilledFifo fifo(folder.file("input.fifo"), failing);
        const auto piped = brindlemark({"test", "/dev/stdin"}, folder.file("input.fifo"));
        EXPECT_EQ(piped.exit_code, 1);
        EXPECT_EQ(piped.err, "/dev/stdin:1: expected 121, got 120.\n");
    }
}

// A FIFO whose writer gives more than a program file may hold and never ends
// it: a reader that waits for the end of input waits for ever.
class UnendingFifo {
public:
    UnendingFifo(const std::string& path, std::size_t bytes) : path_(path) {
        ::mkfifo(path.c_str(), 0600);
        writer_ = std::thread([this, bytes] {
            const int fd = ::open(path_.c_str(), O_WRONLY);
            if (fd < 0) return;
            const std::string chunk(1 << 16, '0');
            // The reader may stop early: its leaving ends the writes (EPIPE, the signal ignored).
            for (std::size_t written = 0; written < bytes && !done_;) {
                const ssize_t n = ::write(fd, chunk.data(), chunk.size());
                if (n <= 0) break;
                written += static_cast<std::size_t>(n);
            }
            while (!done_) std::this_thread::yield();
            ::close(fd);
        });
    }
    ~UnendingFifo() {
        done_ = true;
        const int reader = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
        writer_.join();
        if (reader >= 0) ::close(reader);
    }

private:
    std::string path_;
    std::atomic<bool> done_{false};
    std::thread writer_;
};

// Standard input is read up to the limit of a program file, never to its end.
TEST_F(Inputs, StandardInputIsReadNoFurtherThanAProgramFileMayBe) {
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"compile", "-", "-o", "-"}, {"decompile", "-"}, {"import", "-"}}) {
        const UnendingFifo fifo(folder.file("input.fifo"), (8u << 20) + (1u << 20));
        const auto result = brindlemark(arguments, folder.file("input.fifo"));
        EXPECT_EQ(result.exit_code, 1) << arguments[0];
        EXPECT_EQ(result.err, "brindlemark: standard input holds more than a program could\n") << arguments[0];
        ::unlink(folder.file("input.fifo").c_str());
    }
    std::signal(SIGPIPE, previous);
}

}  // namespace
