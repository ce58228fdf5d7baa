/*
 * Checks the warnings and notes that the analysis gives for a program's source. A table pairs each
 * mistake with a nearly equal source that is right, and smaller tests cover silencing comments,
 * suggested fixes, source positions and the shell completion's word list. The last test reads
 * recorded pitfalls from a data file, compiles each one, replays its keys on the calculator model
 * and compares display and state with the record before asking the analysis about it. Sources go
 * through the compiler first, since the analysis takes the text together with its compiled form.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/diagnostic.h"
#include "exchange/step_codes.h"
#include "support/calculator_script.h"
#include "support/temporary_folder.h"

namespace {

// The analysis gets the same text that was compiled, so the ranges it returns are offsets into
// source and can be cut out of it with substr.
std::vector<ProgramDiagnostic> findings(const std::string& source) {
    return analyse_program(source, compile_source_text(source, CompileOptions{1, false}));
}

// Returns the first finding of that name, or null. The pointer leads into found, so the vector has
// to outlive it; a call on a temporary may only compare the result with null.
const ProgramDiagnostic* find_kind(const std::vector<ProgramDiagnostic>& found, const std::string& name) {
    const auto it =
        std::find_if(found.begin(), found.end(), [&](const ProgramDiagnostic& d) { return d.name == name; });
    return it == found.end() ? nullptr : &*it;
}

// Each word is followed by a blank and the line is ended: words("NOP", 2) gives "NOP NOP \n".
std::string words(const std::string& word, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += word + " ";
    return text + "\n";
}

// Each kind: a source that shows it, where it points, what it says; and the
// nearest source that is right, where it must not fire.
struct KindCase {
    // Several rows may share a name, each showing another way to the same kind.
    const char* name;
    Severity severity;
    std::string source;
    // Compared as text, so the range has to begin and end exactly at this word.
    std::string at;       // the text the finding's range covers
    std::string says;     // a part of its message
    // Only the kind of this row must stay silent on it; findings of other kinds do not count.
    std::string control;  // nearly the same source, without the mistake
};

// Many rows turn on step numbers, and a jump takes two steps. In "1 STOP GOTO 00 2 3" the 1 is
// step 00, STOP 01, GOTO 02 and its address 03, so 2 and 3 are steps 04 to 05. In "GOTO 03 $123
// STOP" the digits fill steps 02 to 04: 03 lands inside the number, while the control's 02 lands
// on its first digit. Limits are tried on both sides: 106 steps against 105, and six nested GOSUBs
// against five.
const std::vector<KindCase> kKinds{
    {"register-name-shadowed", Severity::warning, "#reg 1 a\n5 =a\nSTOP\n", "a", "never register 1",
     "#reg 1 rate\n5 =rate\nSTOP\n"},
    {"register-name-shadowed", Severity::warning, "#reg 2 12\n5 =12\nSTOP\n", "12", "register c's own",
     "#reg 12 c\n5 =c\nSTOP\n"},
    {"address-past-end", Severity::warning, "GOTO 150\n", "150", "it becomes -0, which goes to step 100", "GOTO 104\n"},
    {"address-past-end", Severity::warning, "X<0 107\nSTOP\n", "107", "it becomes -7, which goes to step 02",
     "X<0 07\nSTOP\n"},
    {"else-repeated", Severity::warning, "IF(X<0)THEN 1 ELSE 2 ELSE 3 ENDIF STOP\n", "ELSE", "second ELSE",
     "IF(X<0)THEN 1 ELSE IF(X=0)THEN 2 ELSE 3 ENDIF ENDIF STOP\n"},
    {"number-two-points", Severity::warning, "$1.2.3 STOP\n", "$1.2.3", "keyed as 1 . 2 . 3 and shows 1.23",
     "$1.23 STOP\n"},
    {"number-digits-dropped", Severity::warning, "$123456789 STOP\n", "$123456789", "shows 12345678.",
     "$12345678 STOP\n"},
    {"number-exponent-dropped", Severity::warning, "$1E123 STOP\n", "$1E123", "last 2 digits of an exponent",
     "$1E99 STOP\n"},
    {"label-digits-only", Severity::warning, "1\n10:\nSTOP\n", "10", "no word can reach", "1\nten:\nSTOP\n"},
    {"label-unused", Severity::warning, "top: 1 STOP\n", "top", "never used", "top: 1 GOTO top\n"},
    {"label-unused", Severity::warning, "1 ENTER\nnext: 2 STOP\n", "next", "never used", "1 STOP\nby_hand: 2 STOP\n"},
    {"program-too-long", Severity::warning, words("NOP", 106), "NOP", "106 steps", words("NOP", 105)},
    {"steps-unreachable", Severity::warning, "1 STOP GOTO 00 2 3\n", "2", "steps 04 to 05 are never reached",
     "1 STOP\nhere: 2 3 GOTO here\n"},
    {"runs-past-end", Severity::warning, "X=0 04 STOP 1 +\n", "+", "past its last step", "X=0 05 STOP 1 + STOP\n"},
    {"jump-into-number", Severity::warning, "GOTO 03 $123 STOP\n", "GOTO", "inside a number's digits",
     "GOTO 02 $123 STOP\n"},
    {"return-stack-overflow", Severity::warning,
     "GOSUB a STOP\na: GOSUB b RTN\nb: GOSUB c RTN\nc: GOSUB d RTN\nd: GOSUB e RTN\ne: GOSUB f RTN\nf: RTN\n", "GOSUB",
     "the return stack holds 5",
     "GOSUB a STOP\na: GOSUB b RTN\nb: GOSUB c RTN\nc: GOSUB d RTN\nd: GOSUB e RTN\ne: RTN\n"},
    {"loop-counter-written", Severity::warning, "5 =0 top: 1 =0 L0 top STOP\n", "=", "R0 is stored inside the loop",
     "5 =0 top: 1 =1 L0 top STOP\n"},
    {"indirect-changes-register", Severity::warning, "5 =4 GOTO (4) STOP STOP STOP STOP @4 STOP\n", "GOTO",
     "adds 1 to R4", "5 =7 GOTO (7) STOP STOP STOP STOP @7 STOP\n"},
    {"indirect-changes-register", Severity::warning, "5 =0 X<0 (0) STOP STOP STOP @0 STOP\n", "X<0",
     "subtracts 1 from R0 when it jumps", "5 =8 X<0 (8) STOP STOP STOP @8 STOP\n"},
    {"pointer-auto-incremented", Severity::note, "9 =0 @(0) @0 STOP\n", "@", "subtracts 1 from R0", "9 =0 @(0) STOP\n"},
    {"indirect-jump-past-99", Severity::warning, "$102 =7 GOTO (7)\n", "=", "step 02", "$12 =7 GOTO (7)\n"},
    {"indirect-jump-past-99", Severity::warning, "$101 =4 GOTO (4)\n", "=", "jump to A2", "$101 =4 @(4) STOP\n"},
    {"loop-counter-from-keys", Severity::note, "top: 5 L1 top STOP\n", "L1", "never sets", "3 =1 top: 5 L1 top STOP\n"},
    {"loop-counter-zero", Severity::warning, "0 =1 top: 5 L1 top STOP\n", "=", "about 10^8 times",
     "3 =1 top: 5 L1 top STOP\n"},
    {"value-known-bad", Severity::warning, "5 ENTER 0 / STOP\n", "/", "division by 0", "5 ENTER 2 / STOP\n"},
    {"value-known-bad", Severity::warning, "4 /-/ SQR STOP\n", "SQR", "negative", "4 SQR STOP\n"},
    {"value-known-bad", Severity::warning, "0 LN STOP\n", "LN", "of 0", "1 LN STOP\n"},
    {"value-known-bad", Severity::warning, "$0.0 1/X STOP\n", "1/X", "division by 0", "$0.5 1/X STOP\n"},
    {"error-stop-on-purpose", Severity::note, "STOP 0 1/X\n", "1/X", "on purpose", "STOP 2 1/X\n"},
    {"steps-unreachable", Severity::warning, "1 STOP GOTO 00 ?F0 SIN\n", "?F0", "steps 04 to 05",
     "1 STOP GOTO 00 ?F0 ?FF\n"},
    {"steps-unreachable", Severity::warning, "1 STOP GOTO 00 0 0 SIN\n", "0", "steps 04 to 06",
     "1 STOP GOTO 00 0 0 ?FF\n"},
    {"steps-unreachable", Severity::warning, "1 STOP GOTO 00 2 SIN STOP\n", "2", "steps 04 to 06",
     "; entry: 4\n1 STOP GOTO 00 2 SIN STOP\n"},
    {"runs-past-end", Severity::warning, "X<>0 03 STOP 2 ?FF\n", "?FF", "goes round to step 00",
     "X<>0 03 STOP 2 STOP ?FF ?FF\n"},
    {"runs-past-end", Severity::warning, "X<>0 03 STOP 2 1/X\n", "1/X", "past its last step",
     "X<>0 03 STOP 0 1/X ?FF\n"},
    {"register-name-unknown", Severity::note, "#reg 3 count\n=cont\n", "cont", "did you mean COUNT?",
     "#reg 3 count\n=count\n"},
    {"if-with-blanks", Severity::note, "IF (X<0) THEN 1 ENDIF\n", "IF (X<0) THEN", "IF(X<0)THEN",
     "IF(X<0)THEN 1 ENDIF\n"},
};

TEST(ProgramAnalysis, EachKindFiresOnItsMistakeAndNotOnTheRightSource) {
    for (const KindCase& c : kKinds) {
        const auto found = findings(c.source);
        const ProgramDiagnostic* d = find_kind(found, c.name);
        // Reported without ending the test, so the other rows still run. The rest of this row is
        // left out, as it would read through a null pointer.
        if (d == nullptr) {
            ADD_FAILURE() << c.name << " does not fire on " << c.source;
            continue;
        }
        EXPECT_EQ(d->severity, c.severity) << c.name;
        EXPECT_EQ(c.source.substr(d->range.offset, d->range.length), c.at) << c.name;
        EXPECT_NE(d->message.find(c.says), std::string::npos) << c.name << ": " << d->message;
        // The control shows that the finding depends on the mistake and not on the words around
        // it.
        EXPECT_EQ(find_kind(findings(c.control), c.name), nullptr) << c.name << " on the control " << c.control;
    }
}

TEST(ProgramAnalysis, TheKindsListedAreTheKindsThereAre) {
    // Goes from the table to diagnostic_names(), so a new kind has to be known there before its
    // row here can pass.
    for (const KindCase& c : kKinds) {
        const auto& names = diagnostic_names();
        EXPECT_TRUE(std::find(names.begin(), names.end(), c.name) != names.end()) << c.name;
    }
}

// The bash completion offers every kind after --no-warn, and no other word.
TEST(ProgramAnalysis, TheCompletionOffersEveryKind) {
    const std::string completion = read_file(std::string(BRINDLEMARK_SOURCE_DIR) + "/completion/brindlemark.bash");
    // Has to match the script letter for letter, up to the quote that opens the word list. If that
    // branch is written differently the search fails, and the assertion below ends the test.
    const std::string key = "\"compile --no-warn\") echo \"";
    const auto at = completion.find(key);
    ASSERT_NE(at, std::string::npos);
    const auto start = at + key.size();
    // Takes the text between the opening quote and the next one, and splits it at blanks. The name
    // hides the helper words() in this test.
    std::istringstream words(completion.substr(start, completion.find('"', start) - start));
    std::vector<std::string> offered;
    for (std::string word; words >> word;) offered.push_back(word);
    const std::vector<std::string> names(diagnostic_names().begin(), diagnostic_names().end());
    // Vectors compare in order, so a missing, extra, repeated or reordered word fails.
    EXPECT_EQ(offered, names);
}

TEST(ProgramAnalysis, AnOkCommentSilencesItsKindOnItsLineOnly) {
    // GOTO 150 raises the finding in each source; only the comment varies. Upper case, a list of
    // kinds and text before "ok:" are accepted. Another kind's name, a comment on the line above,
    // or the name without "ok:" silence nothing.
    const struct {
        std::string source;
        bool silenced;
    } cases[]{
        {"GOTO 150 ; ok: address-past-end\n", true},        {"GOTO 150 ; OK: label-unused, address-past-end\n", true},
        {"GOTO 150 ; ok: label-unused\n", false},           {"; ok: address-past-end\nGOTO 150\n", false},
        {"GOTO 150 ; this is ok:address-past-end\n", true}, {"GOTO 150 ; address-past-end is fine\n", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(find_kind(findings(c.source), "address-past-end") == nullptr, c.silenced) << c.source;
}

TEST(ProgramAnalysis, FixesReplaceTheWordsWithWhatCompiles) {
    for (const std::string source : {"#reg 3 count\n=cont\n", "IF (X<0) THEN 1 ENDIF\n"}) {
        const auto found = findings(source);
        ASSERT_FALSE(found.empty()) << source;
        // The fix is optional and only the first finding is used, so each source here has to give
        // its fixable finding first.
        ASSERT_TRUE(found.front().fix) << source;
        std::string mended = source;
        // The fix's range counts in the original text. That holds for this one replacement; after
        // it, the offsets of other findings would no longer fit the changed copy.
        mended.replace(found.front().fix->range.offset, found.front().fix->range.length,
                       found.front().fix->replacement);
        EXPECT_TRUE(compile_source_text(mended).ok()) << mended;
    }
}

TEST(ProgramAnalysis, PositionsCountLinesAsEditorsShowThem) {
    const struct {
        std::string source;
        // Counts from 0, while lines and columns count from 1: offset 2 in "ABC" is column 3.
        std::size_t offset;
        int line, column;
    } cases[]{
        {"1\n2\nFOO\n", 4, 3, 1}, {"1\r2\rFOO\r", 4, 3, 1}, {"1\r\n2\r\nFOO\r\n", 6, 3, 1},
        {"1\n\r\nAB", 5, 3, 2},   {"ABC", 2, 1, 3},
    };
    for (const auto& c : cases) {
        const SourcePosition at = source_position(c.source, c.offset);
        EXPECT_EQ(at.line, c.line) << c.source;
        EXPECT_EQ(at.column, c.column) << c.source;
    }
}

}  // namespace

namespace {

// Splits at " | " and keeps empty fields: "a | b" gives "a" and "b", and a line without a bar
// gives itself as the one field.
std::vector<std::string> fields_of(const std::string& line) {
    std::vector<std::string> fields;
    for (std::size_t start = 0;;) {
        const auto bar = line.find(" | ", start);
        // For the last field bar is npos, and npos - start is still more than what is left, so
        // substr takes the rest of the line.
        fields.push_back(line.substr(start, bar - start));
        if (bar == std::string::npos) break;
        start = bar + 3;
    }
    return fields;
}

// Joins the codes with single blanks and puts none at either end, the form in which the data file
// holds them.
std::string codes_of(const CompileResult& compiled) {
    std::string codes;
    for (const Step& step : compiled.steps) codes += (codes.empty() ? "" : " ") + hex_code(step.code);
    return codes;
}

// Each pitfall as the simulator showed it (tests/data/analysis/pitfalls.txt):
// the model shows the same, and the analysis finds the pitfall in the program
// that has it and not in its control.
TEST(ProgramAnalysis, ThePitfallsAreWhatTheSimulatorShowed) {
    // Each line has five fields: the kind, the source, its codes, the keys to press, and what was
    // shown.
    std::istringstream lines(read_file(std::string(BRINDLEMARK_SOURCE_DIR) + "/tests/data/analysis/pitfalls.txt"));
    std::set<std::string> kinds;
    for (std::string line; std::getline(lines, line);) {
        // Blank lines and comments are skipped before the field count is checked.
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = fields_of(line);
        ASSERT_EQ(f.size(), 5u) << line;
        // A leading "!" marks a control, on which the kind named after it must not be found.
        const bool control = f[0].front() == '!';
        const std::string kind = control ? f[0].substr(1) : f[0];
        const CompileResult compiled = compile_source_text(f[1]);
        ASSERT_TRUE(compiled.ok()) << f[1];
        EXPECT_EQ(codes_of(compiled), f[2]) << f[1];

        // The model runs the recorded codes, which the check above has compared with the compiled
        // ones.
        std::string script = "code " + f[2] + "\n";
        std::istringstream keys(f[3]);
        // RS becomes a run with a limit of 5000 and any other word a key press: "5 RS" gives "key
        // 5" and then "run 5000".
        for (std::string key; keys >> key;) script += key == "RS" ? "run 5000\n" : "key " + key + "\n";
        const std::string shown = run_calculator_script(script + "display\nstate\n");
        // The display is the text before the first semicolon, or the whole field if there is none.
        const std::string expected_display = f[4].substr(0, f[4].find(';'));
        // Such a program is expected not to stop, so the limit given to run has to end it and no
        // display is compared.
        if (expected_display == "running") {
            EXPECT_NE(shown.find("timeout"), std::string::npos) << line;
        } else {
            std::istringstream out(shown);
            std::string display;
            std::getline(out, display);
            // The first line of the output carries the display after a label of eight characters,
            // which is dropped here.
            std::istringstream parts(display.substr(8));
            std::string collapsed;
            // Runs of blanks become one, so the padding between digits and exponent does not have
            // to match the record.
            for (std::string part; parts >> part;) collapsed += (collapsed.empty() ? "" : " ") + part;
            EXPECT_EQ(collapsed, expected_display) << line;
        }
        // After the display come values the state must contain, each introduced by "; ". The
        // search goes on two characters further each time, past the separator just used.
        for (std::size_t at = f[4].find("; "); at != std::string::npos; at = f[4].find("; ", at + 2)) {
            const std::string held = f[4].substr(at + 2, f[4].find(';', at + 2) - at - 2);
            // The newline makes the value end its line, so a recorded 3 is not found in a 30.
            EXPECT_NE(shown.find(held + "\n"), std::string::npos) << line << "\n  model:\n" << shown;
        }

        // Finding nothing is right for a control and wrong for a pitfall, so one comparison serves
        // both.
        EXPECT_EQ(find_kind(analyse_program(f[1], compiled), kind) == nullptr, control) << line;
        kinds.insert(kind);
    }
    // A pitfall and its control add the same name, so the set counts kinds and not lines. An empty
    // data file would pass the loop without a single check and is caught here; a new kind in the
    // file changes this number.
    EXPECT_EQ(kinds.size(), 7u);
}

}  // namespace
