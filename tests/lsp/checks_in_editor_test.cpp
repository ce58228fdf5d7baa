#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "lsp/language_server.h"

namespace {

// From step 02 the program adds 1 to X and stops; from step 00 it spins for ever.
const std::string kOpen =
    R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///p.txt",)"
    R"("languageId":"brindlemark","version":1,"text":"; check: 2 GOTO 02 R/S => 3\n; check: RTN R/S => 0\n)"
    R"(spin: GOTO spin\nENTER 1 + STOP\n"}}})";

std::string change_line(int line, const std::string& text) {
    return R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///p.txt",)"
           R"("version":2},"contentChanges":[{"range":{"start":{"line":)" +
           std::to_string(line) + R"(,"character":0},"end":{"line":)" + std::to_string(line) +
           R"(,"character":99}},"text":")" + text + R"("}]}})";
}

const std::string kSave =
    R"({"jsonrpc":"2.0","method":"textDocument/didSave","params":{"textDocument":{"uri":"file:///p.txt"}}})";

// The diagnostics of the last publication among the replies, each as its
// line and message; "none" when none was published.
std::string diagnostics_in(const std::vector<std::string>& replies) {
    std::string found = "none";
    for (const std::string& reply : replies) {
        const auto parsed = nlohmann::json::parse(reply);
        if (parsed.value("method", "") != "textDocument/publishDiagnostics") continue;
        found.clear();
        for (const auto& diagnostic : parsed["params"]["diagnostics"])
            found += std::to_string(diagnostic["range"]["start"]["line"].get<int>()) + " " +
                     diagnostic["message"].get<std::string>() + "|";
    }
    return found;
}

// What the server publishes at once for a message.
std::string published(LanguageServer& server, const std::string& message) {
    return diagnostics_in(server.handle(message));
}

// What it publishes last once the checks have run; slices counts their slices.
std::string published_when_checked(LanguageServer& server, int* slices = nullptr) {
    std::vector<std::string> replies;
    int count = 0;
    for (; server.checks_pending() && count < 100'000; ++count)
        for (std::string& reply : server.work_on_checks()) replies.push_back(std::move(reply));
    if (slices) *slices = count;
    return diagnostics_in(replies);
}

const std::string kSpinning = "check failed: the program is still running after 5000 steps|";
const std::string kAdding = "check failed: expected 3, got 4.|";

// The compile's diagnostics come at once, the checks' when they have run;
// what a check found stays with its program, also when it ran out of steps.
TEST(ChecksInTheEditor, ChecksRunAfterTheAnswerAndTheirResultsStayWithTheProgram) {
    LanguageServer server("test", CheckSteps{5000, 1'000'000, 1000});
    server.handle(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})");
    EXPECT_EQ(published(server, kOpen), "");
    EXPECT_TRUE(server.checks_pending());
    EXPECT_EQ(published_when_checked(server), "1 " + kSpinning);
    // A new program: both run again, the first fails now.
    EXPECT_EQ(published(server, change_line(3, "ENTER 1 + 1 + STOP")), "");
    EXPECT_EQ(published_when_checked(server), "0 " + kAdding + "1 " + kSpinning);
    // The same program: nothing runs again, the findings follow their lines at once.
    EXPECT_EQ(published(server, change_line(0, "; two lines\\n; check: 2 GOTO 02 R/S => 3")),
              "1 " + kAdding + "2 " + kSpinning);
    EXPECT_FALSE(server.checks_pending());
    EXPECT_EQ(published(server, kSave), "1 " + kAdding + "2 " + kSpinning);
    EXPECT_FALSE(server.checks_pending());
}

// A change of the program drops the runs of the old one; a change elsewhere
// lets a check part way through go on where it was.
TEST(ChecksInTheEditor, AChangeOfTheProgramCancelsItsChecksAndAnotherChangeDoesNot) {
    LanguageServer server("test", CheckSteps{5000, 1'000'000, 1000});
    server.handle(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})");
    server.handle(kOpen);
    server.work_on_checks();  // the first check ends, the second has its first 1000 steps
    server.work_on_checks();
    EXPECT_EQ(published(server, change_line(0, "; check: 2 GOTO 02 R/S  => 3")), "");
    int slices = 0;
    EXPECT_EQ(published_when_checked(server, &slices), "1 " + kSpinning);
    EXPECT_EQ(slices, 4);
    // Runs of a program changed part way through never report: the new program's runs start afresh.
    EXPECT_EQ(published(server, change_line(3, "ENTER 1 + 1 + STOP")), "");
    server.work_on_checks();
    EXPECT_EQ(published(server, change_line(3, "ENTER 1 + STOP")), "");
    EXPECT_EQ(published_when_checked(server, &slices), "1 " + kSpinning);
    EXPECT_EQ(slices, 6);
}

// All the checks of one program share their steps: those they leave undone are said to be so.
TEST(ChecksInTheEditor, ChecksThatRunOutOfTheDocumentsStepsAreUnfinished) {
    LanguageServer server("test", CheckSteps{5000, 8000, 1000});
    server.handle(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})");
    const std::string open =
        R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///p.txt",)"
        R"("languageId":"brindlemark","version":1,"text":"; check: RTN R/S => 1\n; check: RTN R/S => 2\n)"
        R"(; check: RTN R/S => 3\nspin: GOTO spin\n"}}})";
    EXPECT_EQ(published(server, open), "");
    const std::string unfinished =
        "check not run to its end: the checks of this program ran out of the steps they have together|";
    EXPECT_EQ(published_when_checked(server), "0 " + kSpinning + "1 " + unfinished + "2 " + unfinished);
    // Remembered until the program changes.
    EXPECT_EQ(published(server, kSave), "0 " + kSpinning + "1 " + unfinished + "2 " + unfinished);
    EXPECT_FALSE(server.checks_pending());
}

// The checks run on the model the source names, as test runs them; the same
// program named for another model runs them again. 5 STO E CX RCL 0 shows 5
// on the MK-54, where E is R0, and 0 on the MK-61.
TEST(ChecksInTheEditor, ChecksRunOnTheSourcesTarget) {
    LanguageServer server("test");
    server.handle(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})");
    const std::string open =
        R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///p.txt",)"
        R"("languageId":"brindlemark","version":1,"text":"; target: mk54\n; check: RTN R/S => 5\n)"
        R"(5 STO E  ; ok: register-e-is-r0\nCX RCL 0 STOP\n"}}})";
    struct Case {
        std::string change;  // of line 0, the target's
        std::string published;
    };
    const std::vector<Case> cases{
        {"; target: b3-34", ""},
        {"; target: mk61", "1 check failed: expected 5, got 0.|"},
        {"; no target", "1 check failed: expected 5, got 0.|"},
        {"; target: mk54", ""},
    };
    published(server, open);
    EXPECT_EQ(published_when_checked(server), "");
    for (const Case& c : cases) {
        // Known at once where the model is the same, else once the checks ran again.
        const std::string now = published(server, change_line(0, c.change));
        const std::string checked = published_when_checked(server);
        EXPECT_EQ(checked == "none" ? now : checked, c.published) << c.change;
    }
}

TEST(ChecksInTheEditor, LinesEndAsTheCompilerEndsThemAndAMistypedCheckIsAWarning) {
    LanguageServer server("test");
    server.handle(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})");
    const std::string open =
        R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///p.txt",)"
        R"("languageId":"brindlemark","version":1,"text":"ENTER 1 + STOP\r; check: 2 RTN R/S => 5\r)"
        R"(; check RTN R/S => 0\r"}}})";
    EXPECT_EQ(published(server, open), "2 this comment looks like a check but is none: a check starts "
                                       "'; check:' or '; check degrees:'|");
    EXPECT_EQ(published_when_checked(server),
              "1 check failed: expected 5, got 3.|2 this comment looks like a check but is none: a check starts "
              "'; check:' or '; check degrees:'|");
}

}  // namespace
