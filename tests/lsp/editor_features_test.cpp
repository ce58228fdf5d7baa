#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lsp/completion.h"
#include "lsp/diagnostics.h"
#include "lsp/hover.h"
#include "lsp/names.h"
#include "lsp/outline.h"
#include "lsp/source_analysis.h"

namespace {

// A source as the server holds it.
struct Source {
    explicit Source(std::string text) : document(std::move(text), 1), analysis(analyse_source(document.text())) {}

    // The offset just after the first place where before is written.
    std::size_t after(const std::string& before) const {
        const auto at = document.text().find(before);
        EXPECT_NE(at, std::string::npos) << before;
        return at == std::string::npos ? 0 : at + before.size();
    }
    std::string text_of(const SourceRange& range) const {
        return document.text().substr(range.offset, range.length) + "@" + std::to_string(range.offset);
    }
    std::vector<std::string> texts_of(const std::vector<SourceRange>& ranges) const {
        std::vector<std::string> texts;
        for (const SourceRange& range : ranges) texts.push_back(text_of(range));
        return texts;
    }

    TextDocument document;
    SourceAnalysis analysis;
};

TEST(EditorDiagnostics, TheErrorOrTheWarningsOfAProgramThatCompiles) {
    struct Case {
        std::string source;
        std::vector<std::string> expected;  // severity, the words it covers, the message
    };
    const std::string long_program = std::string(105, '1').insert(0, "$") + " SIN COS";
    const std::vector<Case> cases{
        {"SIN\r\n  FOO COS", {"E FOO@7 unknown instruction FOO"}},
        {"GOTO far\r\n1\r\n", {"E far@5 unresolved reference FAR"}},
        {"1 REPEAT 2", {"E REPEAT@2 End of file: REPEAT (from step 1) Structure Not closed!"}},
        // Only the error: the names after it are not known.
        {"top: SINE", {"E SINE@5 unknown instruction SINE"}},
        {"top: SIN", {"W top@0 the label top is never used"}},
        {"$0.000000001 $12345678 $1E99",
         {"W $0.000000001@0 the calculator keeps the first 8 digits of a number: $0.000000001 is keyed as 11 steps "
          "and shows 0.0000000"}},
        {"$-1.5E-123",
         {"W $-1.5E-123@0 the calculator keeps the last 2 digits of an exponent: $-1.5E-123 is keyed as "
          "9 steps and shows -1.5 -23"}},
        {long_program,
         {"W SIN@107 the program has 107 steps, more than the calculator's 105: from here on the steps do not fit",
          "W $" + std::string(105, '1') + "@0 the calculator keeps the first 8 digits of a number: $" +
              std::string(105, '1') + " is keyed as 105 steps and shows 11111111."}},
        {"top: 1 GOTO top", {}},
        // The model a source names for itself.
        {"; target: mk54\n5 FRAC", {"E FRAC@17 K FRAC (code 35) is not a key of the MK-54"}},
        {"; target: b3-34\n5 STO E STO 1", {"W STO@18 register E is register 0 on the B3-34: STO e uses R0"}},
        {"; target: mk54\n5 STO E ; ok: register-e-is-r0", {}},
        {";target: mk99\nSIN", {"E ;target: mk99@0 unknown target 'mk99' (mk61, mk52, mk54 or b3-34)"}},
        {"; target: mk61\n5 FRAC STO E", {}},
    };
    for (const Case& c : cases) {
        const Source source(c.source);
        std::vector<std::string> found;
        for (const SourceDiagnostic& d : compile_diagnostics(source.analysis, source.document))
            found.push_back((d.severity == DiagnosticSeverity::error ? "E " : "W ") + source.text_of(d.range) + " " +
                            d.message);
        EXPECT_EQ(found, c.expected) << c.source;
    }
}

TEST(EditorHover, TellsWhatTheWordAtTheCursorBecomes) {
    const Source source("#reg a rate\r\n$1.5 =rate\r\ntop: x\xC2\xB2\r\nL0 top ; back\r\nFOR 1 NEXT");
    struct Case {
        std::string before;  // the cursor is after this
        std::string range;
        std::string markdown;
    };
    const std::vector<Case> cases{
        {"$1", "$1.5@13", "`$1.5` is keyed as 3 steps: `1 . 5` (`1 , 5`)"},
        {"$1.5 =", "rate@19", "register name `RATE`: register a (STO a is П a, RCL a is ИП a)"},
        {"#reg a r", "rate@7", "register name `RATE`: register a (STO a is П a, RCL a is ИП a)"},
        {"$1.5 ", "=@18", "**STO** · 1 step\n\n```\n003  4A  STO a       П a\n```"},
        {"top: x", "x\xC2\xB2@30", "**X\xC2\xB2** · 1 step\n\n```\n004  22  F X\xC2\xB2        F x\xC2\xB2\n```"},
        {"L", "L0@35", "**L0** · 2 steps\n\n```\n005  5D  F L0        F L0\n006  04  0 4         04\n```"},
        {"L0 t", "top@38", "label `TOP`: address 004\n\n```\n004  22  F X\xC2\xB2        F x\xC2\xB2\n```"},
        {"FO", "FOR@50", "**FOR** makes no step here; the next step is 007"},
    };
    for (const Case& c : cases) {
        const auto hover = hover_at(source.analysis, source.document, source.after(c.before));
        ASSERT_TRUE(hover) << c.before;
        EXPECT_EQ(source.text_of(hover->range), c.range) << c.before;
        EXPECT_EQ(hover->markdown, c.markdown) << c.before;
    }
    // The calculator's labels are those of the model the source names: x→П and П→x on the MK-54.
    const Source mk54("; target: mk54\r\n#reg a rate\r\ntop: =rate @rate\r\nGOTO top");
    const std::vector<Case> on_mk54{
        {"top: ", "=@34", "**STO** · 1 step\n\n```\n000  4A  STO a       x\u2192\u041F a\n```"},
        {"#reg a r", "rate@23",
         "register name `RATE`: register a (STO a is x\u2192\u041F a, RCL a is \u041F\u2192x a)"},
        {"GOTO t", "top@52", "label `TOP`: address 000\n\n```\n000  4A  STO a       x\u2192\u041F a\n```"},
    };
    for (const Case& c : on_mk54) {
        const auto hover = hover_at(mk54.analysis, mk54.document, mk54.after(c.before));
        ASSERT_TRUE(hover) << c.before;
        EXPECT_EQ(mk54.text_of(hover->range), c.range) << c.before;
        EXPECT_EQ(hover->markdown, c.markdown) << c.before;
    }
    const Source marked("\xEF\xBB\xBFSIN");
    const auto first_word = hover_at(marked.analysis, marked.document, 4);
    ASSERT_TRUE(first_word);  // after a byte order mark, as the compiler reads it
    EXPECT_EQ(marked.text_of(first_word->range), "SIN@3");
    for (const std::string before : {"; ba", "L0 top "})
        EXPECT_FALSE(hover_at(source.analysis, source.document, source.after(before))) << before;
}

TEST(EditorNames, DefinitionsAndReferencesOfLabelsAndRegisterNames) {
    const Source source("#reg 2 n\r\n#reg 3 n\r\nup: @n RCL (N)\r\nGOTO down down: L1 UP\r\n");
    struct Case {
        std::string before;
        std::vector<std::string> definitions;
        std::vector<std::string> references;  // with the definitions
    };
    const std::vector<Case> cases{
        {"L1 U", {"up@20"}, {"up@20", "UP@55"}},
        {"GOTO d", {"down@46"}, {"down@41", "down@46"}},
        // Two registers carry the name: the uses are the highest one's.
        {"@", {"n@17"}, {"n@17", "n@25", "N@32"}},
        {"#reg 2 ", {"n@7"}, {"n@7"}},
        {"RCL", {}, {}},
    };
    for (const Case& c : cases) {
        const std::size_t offset = source.after(c.before);
        EXPECT_EQ(source.texts_of(definitions_at(source.analysis, offset)), c.definitions) << c.before;
        EXPECT_EQ(source.texts_of(references_at(source.analysis, offset, true)), c.references) << c.before;
    }
    EXPECT_EQ(source.texts_of(references_at(source.analysis, source.after("L1 U"), false)),
              std::vector<std::string>{"UP@55"});
}

TEST(EditorNames, ARenameThatKeepsTheProgramAsItIs) {
    const std::string text = "#reg 3 rate\r\nloop: @rate\r\nL0 loop =(rate) GOTO end\r\nend: other: STOP";
    const Source source(text);
    const RenamePlan plan = plan_rename(source.analysis, source.document, source.after("L0 lo"), "again");
    ASSERT_EQ(plan.refusal, "");
    EXPECT_EQ(with_replacements(text, plan.ranges, "again"),
              "#reg 3 rate\r\nagain: @rate\r\nL0 again =(rate) GOTO end\r\nend: other: STOP");
    const RenamePlan register_plan = plan_rename(source.analysis, source.document, source.after("=(r"), "k");
    EXPECT_EQ(with_replacements(text, register_plan.ranges, "k"),
              "#reg 3 k\r\nloop: @k\r\nL0 loop =(k) GOTO end\r\nend: other: STOP");

    struct Refused {
        std::size_t offset;
        std::string new_name;
    };
    const std::vector<Refused> refused{
        {source.after("L0 lo"), "other"},  // the name of another label
        {source.after("L0 lo"), "OTHER"},  // the same, as the compiler reads it
        {source.after("L0 lo"), "two words"},
        {source.after("L0 lo"), "12"},
        {source.after("L0 lo"), "x:"},
        {source.after("L0 lo"), "?27"},
        {source.after("@ra"), "5"},  // a register number
        {source.after("@ra"), "B"},  // a register letter
        {source.after("@ra"), ""},
        {source.after("STO"), "name"},  // no name there
    };
    for (const Refused& r : refused)
        EXPECT_NE(plan_rename(source.analysis, source.document, r.offset, r.new_name).refusal, "") << r.new_name;

    const Source broken("top: FOO GOTO top");
    EXPECT_EQ(plan_rename(broken.analysis, broken.document, broken.after("to"), "t").refusal,
              "the source does not compile past line 1: the names after it are not known");
}

std::vector<std::string> labels_of(const Completions& completions) {
    std::vector<std::string> labels;
    for (const CompletionItem& item : completions.items) labels.push_back(item.label);
    return labels;
}

TEST(EditorCompletion, OffersWhatTheCompilerTakesThere) {
    // The source before the cursor, after the names it knows.
    const std::string names = "#reg 4 total\r\nstart: 1\r\n";
    const std::vector<std::string> registers{"TOTAL", "0", "1", "2", "3", "4", "5", "6",
                                             "7",     "8", "9", "A", "B", "C", "D", "E"};
    struct Case {
        std::string before;
        std::string replaced;
        std::vector<std::string> expected;  // all of them, or the first few when more follow
        bool whole = true;
    };
    const std::vector<Case> cases{
        {"RCL ", "@28", registers},
        {"=", "@25", registers},
        {"@t", "t@25", {"total", "0", "1"}, false},       // typed in lower case, offered in lower case
        {"SUM (", "@29", registers},                      // inside the parentheses,
        {"FOR 1 NEXT GOTO\r\n  st", "st@43", {"start"}},  // the jump's operand on the next line
        {"L2 ", "@27", {"START"}},
        {"#reg ", "@29", registers},
        {"#reg 5 ", "@31", {}},  // a new name
        {"#base ", "@30", {}},
        {"; GOTO ", "@31", {}},
        {"1 GOTO start co", "co@37", {"#reg", "#base", "#c3", "0"}, false},
    };
    for (const Case& c : cases) {
        const Source source(names + c.before + "\r\nSTOP");
        const Completions found = completions_at(source.analysis, source.document, names.size() + c.before.size());
        EXPECT_EQ(source.text_of(found.replaced), c.replaced) << c.before;
        std::vector<std::string> labels = labels_of(found);
        if (!c.whole && labels.size() > c.expected.size()) labels.resize(c.expected.size());
        EXPECT_EQ(labels, c.expected) << c.before;
    }
    const Source source("co");
    const auto words = labels_of(completions_at(source.analysis, source.document, 2));
    for (const std::string word : {"cos", "if(x<0)then", "endif", "x\xC2\xB2", "l0", "#reg"})
        EXPECT_NE(std::find(words.begin(), words.end(), word), words.end()) << word;
}

TEST(EditorOutline, LabelsAndRegisterNamesAndTheAddressOfEachLine) {
    const Source source("#reg 0 n\r\n$20 =n\r\nhere:\r\n  SQR ; root\r\nL0 here\r\n\r\nSTOP");
    std::vector<std::string> symbols;
    for (const OutlineSymbol& symbol : outline_symbols(source.analysis))
        symbols.push_back(symbol.name + " " + symbol.detail + " " + source.text_of(symbol.range));
    EXPECT_EQ(symbols, (std::vector<std::string>{"N register 0 n@7", "HERE address 003 here@18"}));

    std::vector<std::string> hints;
    for (const AddressHint& hint : address_hints(source.analysis, source.document, 0, 99))
        hints.push_back(hint.label + " " + std::to_string(hint.offset));
    EXPECT_EQ(hints, (std::vector<std::string>{"000 10", "003 27", "004 39", "006 50"}));
    EXPECT_EQ(address_hints(source.analysis, source.document, 4, 5).size(), 1u);
}

}  // namespace
