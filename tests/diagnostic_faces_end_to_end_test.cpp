/*
 * Checks that the command line program and the language server report the same warnings and notes
 * for the same sources, and that the options for warnings decide what is printed, the exit code
 * and whether a listing is written. Both sides are brought to one text form and sorted, then
 * compared as lists. The program is run as a real process in a temporary folder, while the
 * server's functions are called directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/diagnostic.h"
#include "lsp/diagnostics.h"
#include "support/run_process.h"
#include "support/temporary_folder.h"

namespace {

// Ends in a slash because file names are appended to it directly.
const std::string kFaces = std::string(BRINDLEMARK_SOURCE_DIR) + "/tests/data/analysis/faces/";

// "LINE:COL: SEVERITY: MESSAGE [NAME]" of every warning and note compile prints.
std::vector<std::string> compile_findings(const std::string& name) {
    TemporaryFolder folder;
    folder.write(name, read_file(kFaces + name));
    // Run inside the folder with the bare file name, so each finding starts with that name and a
    // colon, which are cut off below.
    const auto result = run_process(BRINDLEMARK_EXECUTABLE, {"compile", name, "-o", "-"}, folder.path().string(),
                                    ErrorOutput::captured);
    std::vector<std::string> found;
    std::istringstream lines(result.err);
    for (std::string line; std::getline(lines, line);)
        if (line.find(": warning: ") != std::string::npos || line.find(": note: ") != std::string::npos)
            found.push_back(line.substr(name.size() + 1));
    // Sorted as text, so 10:1 comes before 2:1. That does no harm, since both sides sort alike and
    // only equality counts. Repeated findings stay in the list and must match in number too.
    std::sort(found.begin(), found.end());
    return found;
}

// The same from what the language server publishes, the compile error left out.
std::vector<std::string> server_findings(const std::string& name) {
    const TextDocument document(read_file(kFaces + name), 1);
    std::vector<std::string> found;
    for (const SourceDiagnostic& d : compile_diagnostics(analyse_source(document.text()), document)) {
        if (d.severity == DiagnosticSeverity::error) continue;
        // The server's diagnostics carry an offset into the text, which is turned into the line
        // and column that compile prints.
        const SourcePosition at = source_position(document.text(), d.range.offset);
        const char* severity = d.severity == DiagnosticSeverity::warning ? "warning" : "note";
        found.push_back(std::to_string(at.line) + ":" + std::to_string(at.column) + ": " + severity + ": " + d.message +
                        " [" + d.code + "]");
    }
    std::sort(found.begin(), found.end());
    return found;
}

// The page shows the same: tests/web/page_test.mjs compares it with compile on these files.
TEST(DiagnosticFaces, CompileAndTheServerSayTheSame) {
    int sources = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kFaces)) {
        const std::string name = entry.path().filename().string();
        const auto from_compile = compile_findings(name);
        // Without this, two empty lists would agree and a file without findings would pass
        // unnoticed.
        EXPECT_FALSE(from_compile.empty()) << name;
        EXPECT_EQ(from_compile, server_findings(name)) << name;
        ++sources;
    }
    // Guards against an empty or incomplete folder, where the loop would check too little. Adding
    // a source there means raising this number.
    EXPECT_EQ(sources, 3);
}

TEST(DiagnosticFaces, TheCommandLineOptionsChooseWhatCounts) {
    TemporaryFolder folder;
    folder.write("p.txt", "top: 1 STOP\r\nX<0 150 ; ok: address-past-end\r\nX<0 170\r\nSTOP\r\n");
    const auto run = [&](const std::vector<std::string>& arguments) {
        return run_process(BRINDLEMARK_EXECUTABLE, arguments, folder.path().string(), ErrorOutput::captured);
    };
    // Warnings alone leave the exit code at 0. With --warnings-as-errors one remaining warning
    // gives 1 and no listing, but kinds turned off by --no-warn do not count, so the last case
    // succeeds.
    const struct {
        std::vector<std::string> arguments;
        int exit_code;
        std::string err;
        bool listing;
    } cases[]{
        {{"compile", "p.txt"},
         0,
         "p.txt:1:1: warning: the label top is never used [label-unused]\np.txt:3:5: warning: the address 170 is past "
         "the last step, 104: it becomes -0, which goes to step 100 [address-past-end]\np.txt: 7 steps\n",
         true},
        {{"compile", "p.txt", "--no-warn", "address-past-end", "--no-warn", "label-unused"},
         0,
         "p.txt: 7 steps\n",
         true},
        {{"compile", "p.txt", "--no-warn", "label-unused", "--warnings-as-errors"},
         1,
         "p.txt:3:5: warning: the address 170 is past the last step, 104: it becomes -0, which goes to step 100 "
         "[address-past-end]\np.txt: warnings treated as errors, nothing written\n",
         false},
        {{"compile", "p.txt", "--no-warn", "address-past-end", "--no-warn", "label-unused", "--warnings-as-errors"},
         0,
         "p.txt: 7 steps\n",
         true},
    };
    for (const auto& c : cases) {
        // Removes the listing of the case before, which would otherwise be found in the case that
        // must write none.
        std::filesystem::remove(folder.path() / "p.LST");
        const auto result = run(c.arguments);
        // The number of arguments differs in each case (2, 6, 5 and 7), so it tells which one
        // failed.
        EXPECT_EQ(result.exit_code, c.exit_code) << c.arguments.size();
        EXPECT_EQ(result.err, c.err) << c.arguments.size();
        EXPECT_EQ(std::filesystem::exists(folder.path() / "p.LST"), c.listing) << c.arguments.size();
    }
    // A misspelt kind is refused with 2, apart from the 1 for warnings treated as errors, instead
    // of being ignored.
    const auto unknown = run({"compile", "p.txt", "--no-warn", "no-such-kind"});
    EXPECT_EQ(unknown.exit_code, 2);
}

}  // namespace
