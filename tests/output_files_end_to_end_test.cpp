#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "exchange/c3_writer.h"
#include "support/device_node.h"
#include "support/run_process.h"
#include "support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSetpriv = "/usr/bin/setpriv";
constexpr uid_t kNobody = 65534;

// The commands that write a file named on the command line.
struct Writer {
    const char* what;
    std::function<std::vector<std::string>(const std::string& target)> arguments;
};

const std::vector<Writer> kWriters{
    {"compile -o",
     [](const std::string& t) {
         return std::vector<std::string>{"compile", "prog.txt", "-o", t};
     }},
    {"compile --c3",
     [](const std::string& t) {
         return std::vector<std::string>{"compile", "prog.txt", "-o", "other.LST", "--c3", t};
     }},
    {"import -o",
     [](const std::string& t) {
         return std::vector<std::string>{"import", "prog.C3", "-o", t};
     }},
    {"decompile -o",
     [](const std::string& t) {
         return std::vector<std::string>{"decompile", "1C1D", "-o", t};
     }},
};

class Outputs : public ::testing::Test {
protected:
    TemporaryFolder folder;

    void SetUp() override {
        folder.write("prog.txt", "SIN\r\nCOS\r\n");
        folder.write("prog.C3", c3_file_text("1C1D"));
    }

    ProcessResult brindlemark(const std::vector<std::string>& arguments, const std::string& input = "/dev/null",
                              const std::string& output = "") {
        return run_process(BRINDLEMARK_EXECUTABLE, arguments, folder.path().string(), ErrorOutput::captured, input,
                           output);
    }

    // The same run by a user without root's rights: nobody, when the tests run as root.
    ProcessResult as_ordinary_user(const std::vector<std::string>& arguments) {
        if (::geteuid() != 0) return brindlemark(arguments);
        fs::permissions(folder.path(), fs::perms::all);
        std::vector<std::string> dropped{"--reuid=" + std::to_string(kNobody), "--regid=" + std::to_string(kNobody),
                                         "--clear-groups", "--", BRINDLEMARK_EXECUTABLE};
        dropped.insert(dropped.end(), arguments.begin(), arguments.end());
        return run_process(kSetpriv, dropped, folder.path().string());
    }

    // What a writer writes to a plain new file.
    std::string plain_output(const Writer& writer) {
        const auto result = brindlemark(writer.arguments("plain.out"));
        EXPECT_EQ(result.exit_code, 0) << writer.what << result.err;
        return folder.read("plain.out");
    }

    struct stat status_of(const std::string& name) const {
        struct stat info {};
        EXPECT_EQ(::lstat(folder.file(name).c_str(), &info), 0) << name;
        return info;
    }

    // A device node of this folder's own; false where this user may make none.
    bool make_device(const std::string& name, unsigned major, unsigned minor) const {
        return make_character_device(folder.file(name), major, minor);
    }

    // Names of files a write left behind beside its output.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            if (entry.path().filename().string().starts_with(".")) names.push_back(entry.path().filename().string());
        return names;
    }
};

TEST_F(Outputs, ADeviceIsWrittenInPlace) {
    if (!make_device("null", 1, 3)) GTEST_SKIP() << "this user may make no device node";
    for (const Writer& writer : kWriters) {
        const auto result = brindlemark(writer.arguments("null"));
        EXPECT_EQ(result.exit_code, 0) << writer.what << result.err;
        EXPECT_TRUE(S_ISCHR(status_of("null").st_mode)) << writer.what;
    }
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

TEST_F(Outputs, AFifoGetsTheBytes) {
    ASSERT_EQ(::mkfifo(folder.file("out.fifo").c_str(), 0644), 0);
    for (const Writer& writer : kWriters) {
        const std::string expected = plain_output(writer);
        // The reading end is open before the program starts, so that its open does not wait.
        const int reader = ::open(folder.file("out.fifo").c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        const auto result = brindlemark(writer.arguments("out.fifo"));
        std::string got(4096, '\0');
        const ssize_t length = ::read(reader, got.data(), got.size());
        ::close(reader);
        got.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
        EXPECT_EQ(result.exit_code, 0) << writer.what << result.err;
        EXPECT_EQ(got, expected) << writer.what;
        EXPECT_TRUE(S_ISFIFO(status_of("out.fifo").st_mode)) << writer.what;
    }
    // Standard output that is a pipe, named /dev/stdout: no path leads to the pipe itself.
    const auto piped =
        run_process_into_pipe(BRINDLEMARK_EXECUTABLE, kWriters[0].arguments("/dev/stdout"), folder.path().string());
    EXPECT_EQ(piped.exit_code, 0) << piped.err;
    EXPECT_EQ(piped.out, plain_output(kWriters[0]));
}

// A name of one of the program's own descriptors is written through it: a log
// it appends to keeps what it held, a file that has lost its name gets the bytes.
TEST_F(Outputs, ADescriptorsNameIsWrittenThroughIt) {
    struct Case {
        const char* name;  // what the program is told to write
        int number;        // the descriptor it gets
        int flags;
        std::string before;  // what the file holds and where the descriptor stands
        bool unlinked;       // the file has no name left when the program runs
    };
    const std::vector<Case> cases{
        {"/proc/self/fd/1", 1, O_RDWR | O_APPEND, "old log\n", false},
        {"/dev/stdout", 1, O_RDWR | O_APPEND, "old log\n", false},
        {"/dev/stderr", 2, O_RDWR | O_APPEND, "old log\n", false},
        {"/dev/fd/8", 8, O_RDWR | O_APPEND, "old log\n", false},
        {"/proc/self/fd/8", 8, O_RDWR, "head\n", false},
        {"/proc/self/fd/8", 8, O_RDWR | O_APPEND, "", true},
    };
    for (const Writer& writer : kWriters) {
        const std::string expected = plain_output(writer);
        for (const Case& c : cases) {
            const std::string what = std::string(writer.what) + " " + c.name;
            fs::remove(folder.path() / "log.txt");
            const int fd = ::open(folder.file("log.txt").c_str(), c.flags | O_CREAT, 0600);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::write(fd, c.before.data(), c.before.size()), static_cast<ssize_t>(c.before.size()));
            if (c.unlinked) fs::remove(folder.path() / "log.txt");
            const auto result = run_process(BRINDLEMARK_EXECUTABLE, writer.arguments(c.name), folder.path().string(),
                                            ErrorOutput::captured, "/dev/null", "", {{c.number, fd}});
            EXPECT_EQ(result.exit_code, 0) << what << result.err;
            std::string got(1 << 16, '\0');
            const ssize_t length = ::pread(fd, got.data(), got.size(), 0);
            ::close(fd);
            got.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
            // Standard error also gets the summary line after the output.
            EXPECT_TRUE(got.starts_with(c.before + expected)) << what << "\n" << got;
            if (c.number != 2) {
                EXPECT_EQ(got, c.before + expected) << what;
            }
            EXPECT_EQ(folder.exists("log.txt"), !c.unlinked) << what;
            EXPECT_EQ(leftovers(), std::vector<std::string>{}) << what;
            for (const auto& entry : fs::directory_iterator(folder.path()))
                EXPECT_EQ(entry.path().filename().string().find("deleted"), std::string::npos) << what;
        }
    }
}

// A command file's listing goes through the descriptor too: nothing before it is rewound over or cut.
TEST_F(Outputs, ABatchListingThroughADescriptorKeepsWhatItHeld) {
    folder.write("plain.inf", "prog.txt\r\nplain.LST\r\n2\r\n\r\n");
    ASSERT_EQ(brindlemark({"plain.inf"}).exit_code, 0);
    folder.write("through.inf", "prog.txt\r\n/dev/fd/8\r\n2\r\n\r\n");
    for (const int flags : {O_RDWR | O_APPEND, O_RDWR}) {
        const int fd = ::open(folder.file("log.txt").c_str(), flags | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "old log\n", 8), 8);
        const auto result = run_process(BRINDLEMARK_EXECUTABLE, {"through.inf"}, folder.path().string(),
                                        ErrorOutput::captured, "/dev/null", "", {{8, fd}});
        ::close(fd);
        EXPECT_EQ(result.exit_code, 0) << flags << result.err;
        EXPECT_EQ(folder.read("log.txt"), "old log\n" + folder.read("plain.LST")) << flags;
    }
}

TEST_F(Outputs, ASymlinksTargetIsWritten) {
    fs::create_directory(folder.path() / "sub");
    for (const Writer& writer : kWriters) {
        const std::string expected = plain_output(writer);
        struct Link {
            std::string name, points_to, target;
        };
        // Relative to the link's folder, through a second link, and to a name that does not exist yet.
        const std::vector<Link> links{
            {"near.out", "real.out", "real.out"},
            {"sub/far.out", "../far-target.out", "far-target.out"},
            {"twice.out", "near.out", "real.out"},
            {"dangling.out", "sub/new.out", "sub/new.out"},
        };
        for (const Link& link : links) {
            fs::remove(folder.path() / link.target);
            fs::remove(folder.path() / link.name);
            fs::create_symlink(link.points_to, folder.path() / link.name);
            const auto result = brindlemark(writer.arguments(link.name));
            EXPECT_EQ(result.exit_code, 0) << writer.what << " " << link.name << result.err;
            EXPECT_TRUE(fs::is_symlink(folder.path() / link.name)) << writer.what << " " << link.name;
            EXPECT_EQ(folder.read(link.target), expected) << writer.what << " " << link.name;
        }
    }
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

// Nothing beside an output is written, consumed or taken for it.
TEST_F(Outputs, NamesBesideAnOutputAreLeftAlone) {
    folder.write("src.txt.new", "SIN\r\n");
    const auto from_new = brindlemark({"compile", "src.txt.new", "-o", "src.txt"});
    EXPECT_EQ(from_new.exit_code, 0) << from_new.err;
    EXPECT_EQ(folder.read("src.txt.new"), "SIN\r\n");
    EXPECT_EQ(folder.read("src.txt").substr(0, 20), "  Step | Code | Keys");

    folder.write("f.C3.new", "unrelated");
    EXPECT_EQ(brindlemark({"compile", "prog.txt", "--c3", "f.C3"}).exit_code, 0);
    EXPECT_EQ(folder.read("f.C3.new"), "unrelated");
    EXPECT_EQ(folder.read("f.C3"), c3_file_text("1C1D"));

    fs::create_symlink("prog.txt", folder.path() / "prog.LST.new");
    EXPECT_EQ(brindlemark({"compile", "prog.txt"}).exit_code, 0);
    EXPECT_EQ(folder.read("prog.txt"), "SIN\r\nCOS\r\n");
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

// An input reached through another name is still an input.
TEST_F(Outputs, AnInputIsNeverTheOutput) {
    fs::create_symlink("prog.txt", folder.path() / "prog.LST");
    const auto by_link = brindlemark({"compile", "prog.txt"});
    EXPECT_EQ(by_link.exit_code, 1);
    EXPECT_EQ(by_link.err, "brindlemark: 'prog.LST' is an input: it would be replaced by the output\n");

    struct Case {
        std::vector<std::string> arguments;
        std::string input;
    };
    folder.write("listing.pmk", "П0 С/П\n");
    const std::vector<Case> from_standard_input{
        {{"compile", "-", "-o", "prog.txt"}, "prog.txt"},
        {{"compile", "-", "-o", "-", "--c3", "./prog.txt"}, "prog.txt"},
        {{"import", "-", "-o", "listing.pmk"}, "listing.pmk"},
        {{"decompile", "-", "-o", "codes.txt"}, "codes.txt"},
    };
    folder.write("codes.txt", "1C1D");
    for (const Case& c : from_standard_input) {
        const std::string before = folder.read(c.input);
        const auto result = brindlemark(c.arguments, folder.file(c.input));
        EXPECT_EQ(result.exit_code, 1) << c.arguments[0] << result.err;
        EXPECT_NE(result.err.find("is an input: it would be replaced by the output"), std::string::npos)
            << c.arguments[0] << result.err;
        EXPECT_EQ(folder.read(c.input), before) << c.arguments[0];
    }
}

// The C3 file and the listing under one name: refused before either is written, and said as what it is.
TEST_F(Outputs, TheTwoOutputsOfACompileNeverShareAFile) {
    fs::create_symlink("same.out", folder.path() / "link.out");
    for (const bool existing : {false, true}) {
        for (const std::string c3 : {"same.out", "./same.out", "link.out"}) {
            fs::remove(folder.path() / "same.out");
            if (existing) folder.write("same.out", "old");
            const auto result = brindlemark({"compile", "prog.txt", "-o", "same.out", "--c3", c3});
            EXPECT_EQ(result.exit_code, 1) << c3;
            EXPECT_EQ(result.err, "brindlemark: '" + c3 + "' is the listing as well: the C3 file would replace it\n")
                << c3;
            EXPECT_EQ(folder.exists("same.out"), existing) << c3;
            if (existing) {
                EXPECT_EQ(folder.read("same.out"), "old") << c3;
            }
        }
    }
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

TEST_F(Outputs, TheOldFilesModeAndOwnerAreKept) {
    for (const Writer& writer : kWriters) {
        folder.write("kept.out", "old");
        fs::permissions(folder.path() / "kept.out", fs::perms(0640));
        EXPECT_EQ(brindlemark(writer.arguments("kept.out")).exit_code, 0) << writer.what;
        EXPECT_EQ(status_of("kept.out").st_mode & 07777, 0640u) << writer.what;
    }
    // A new file gets the mode the user's mask gives any new file.
    EXPECT_EQ(brindlemark(kWriters[0].arguments("new.out")).exit_code, 0);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(status_of("new.out").st_mode & 07777, 0666u & ~mask);
    if (::geteuid() == 0) {
        folder.write("theirs.out", "old");
        ASSERT_EQ(::chown(folder.file("theirs.out").c_str(), kNobody, kNobody), 0);
        EXPECT_EQ(brindlemark(kWriters[0].arguments("theirs.out")).exit_code, 0);
        EXPECT_EQ(status_of("theirs.out").st_uid, kNobody);
        EXPECT_EQ(status_of("theirs.out").st_gid, kNobody);
    }
}

TEST_F(Outputs, WhatCannotBeWrittenSaysWhy) {
    folder.write("protected.LST", "old");
    fs::permissions(folder.path() / "protected.LST", fs::perms(0444));
    fs::create_directory(folder.path() / "locked");
    fs::create_directory(folder.path() / "folder.LST");
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    };
    const std::vector<Case> cases{
        {{"compile", "prog.txt", "-o", "protected.LST"},
         "brindlemark: cannot write 'protected.LST': Permission denied\n"},
        {{"compile", "prog.txt", "-o", "locked/prog.LST"},
         "brindlemark: cannot write 'locked/prog.LST': Permission denied\n"},
        {{"compile", "prog.txt", "-o", "missing/prog.LST"},
         "brindlemark: cannot write 'missing/prog.LST': No such file or directory\n"},
        {{"compile", "prog.txt", "-o", "folder.LST"}, "brindlemark: cannot write 'folder.LST': Is a directory\n"},
    };
    fs::permissions(folder.path() / "locked", fs::perms(0555));
    for (const Case& c : cases) {
        const auto result = as_ordinary_user(c.arguments);
        EXPECT_EQ(result.exit_code, 1) << c.arguments[3];
        EXPECT_EQ(result.err, c.err) << c.arguments[3];
    }
    EXPECT_EQ(folder.read("protected.LST"), "old");
    EXPECT_EQ(status_of("protected.LST").st_mode & 07777, 0444u);
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
    // Root may write any file: the protected one is replaced and stays protected.
    if (::geteuid() == 0) {
        EXPECT_EQ(brindlemark(cases[0].arguments).exit_code, 0);
        EXPECT_EQ(folder.read("protected.LST").substr(0, 20), "  Step | Code | Keys");
        EXPECT_EQ(status_of("protected.LST").st_mode & 07777, 0444u);
    }
}

// A full disk as standard output: each command says so and fails.
TEST_F(Outputs, WriteErrorsOnStandardOutput) {
    if (!make_device("full", 1, 7)) GTEST_SKIP() << "this user may make no device node";
    folder.write("checked.txt", "1 STOP ; check: RTN R/S => 1\r\n");
    const std::vector<std::vector<std::string>> commands{
        {"run", "--codes", "0150"}, {"test", "checked.txt"}, {"compile", "prog.txt", "-o", "-"},
        {"import", "prog.C3"},      {"decompile", "1C1D"},   {"--version"},
    };
    for (const auto& arguments : commands) {
        const auto result = brindlemark(arguments, "/dev/null", folder.file("full"));
        EXPECT_EQ(result.exit_code, 1) << arguments[0];
        EXPECT_TRUE(result.err.ends_with("brindlemark: cannot write standard output: No space left on device\n"))
            << arguments[0] << result.err;
    }
}

// Bytes from files and arguments reach the terminal as what they look like,
// never as its commands: the C0 and C1 controls, ESC and the UTF-8 CSI among them.
TEST_F(Outputs, MessagesShowTheControlsTheyQuoteAsGlyphs) {
    folder.write("check.txt", "STOP\n; check: RTN R/S => \x1b]0;pwned\x07\x1b[2J\n");
    folder.write("address.pmk", "\xD0\x91\xD0\x9F \x1b[2J\x07\n");
    folder.write("dump.hex", "05 \x1b[2J\n");
    folder.write("cell.pmk", "00. \x1b]0;never ended\n");
    folder.write("label.pmk", "\x1b[31M: \xD0\xA1/\xD0\x9F\n\x1b[31M: \xD0\xA1/\xD0\x9F\n");
    folder.write("csi.txt", "SIN \xC2\x9B"
                            "2J\n");
    struct Case {
        std::vector<std::string> arguments;
        std::string shown;  // the quoted bytes as they are shown
    };
    const std::vector<Case> cases{
        {{"test", "check.txt"}, "expected \xE2\x86\x90]0;pwned\xE2\x80\xA2\xE2\x86\x90[2J"},
        {{"import", "address.pmk"}, "'\xE2\x86\x90[2J\xE2\x80\xA2'"},
        {{"import", "dump.hex"}, "\xE2\x86\x90[2J"},
        {{"import", "cell.pmk"}, "'\xE2\x86\x90]0'"},
        {{"import", "label.pmk"}, "'\xE2\x86\x90[31M'"},
        {{"compile", "csi.txt"},
         "unknown instruction \xE2\x94\xAC\xC2\xA2"
         "2J"},
        {{"run", "--codes", "50", "\x1b[2J"}, "\xE2\x86\x90[2J"},
        {{"comp\x1b[2J", "prog.txt"}, "'comp\xE2\x86\x90[2J' is no command"},
    };
    for (const Case& c : cases) {
        const auto result = brindlemark(c.arguments);
        EXPECT_NE(result.exit_code, 0) << c.arguments[1];
        EXPECT_NE(result.err.find(c.shown), std::string::npos) << c.arguments[1] << ": " << result.err;
        for (std::size_t i = 0; i < result.err.size(); ++i) {
            const auto byte = static_cast<unsigned char>(result.err[i]);
            const bool c0 = (byte < 0x20 && byte != '\n') || byte == 0x7F;
            const bool c1 = byte == 0xC2 && i + 1 < result.err.size() &&
                            static_cast<unsigned char>(result.err[i + 1]) >= 0x80 &&
                            static_cast<unsigned char>(result.err[i + 1]) <= 0x9F;
            EXPECT_FALSE(c0 || c1) << c.arguments[1] << ": control at " << i << " of " << result.err;
        }
    }
}

}  // namespace
