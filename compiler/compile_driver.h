#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/compilation.h"

// Why a compilation failed.
struct Diagnostic {
    std::string summary;  // "ERROR at line 3", or the message of an error found at the end of the source
    std::string detail;   // the failing word's message ("   unknown instruction FOO"); empty at the end
    int line;  // the number "ERROR at line " reports: the failing word's line, or for an error at the end the lines read
    int word_line;        // the line the failing word starts on; for an end-of-source error, the last line
    bool at_end;          // found by the end checks (unresolved label, open structure)
    SourceRange range{};  // the failing word; at the end, the word that used the label or opened the structure

    // One line for an editor: the detail without its leading blanks, or the summary.
    std::string message() const;
};

// What a compilation gives: the steps, the names the listing shows, and the
// C3 file the source asks for; or one diagnostic.
struct CompileResult {
    std::vector<Step> steps;
    std::vector<Label> labels;  // source labels and automatic ones, in order of definition
    int user_label_count = 0;
    std::array<std::string, kRegisterCount> register_names;
    int register_name_count = 0;
    // Where the source names labels and registers, for an editor.
    std::vector<NameReference> label_uses;
    std::vector<NameReference> register_name_definitions;
    std::vector<NameReference> register_name_uses;
    int c3_request = 0;  // the #c3 value: 1 ask for a path, 2 beside the source, other values none
    std::optional<Diagnostic> diagnostic;
    CompileMessages messages;  // the compile's Status line texts, slot 0 the last structure tag

    bool ok() const { return !diagnostic.has_value(); }
};

// Compiles source text held in memory. No file, no console, no dialog.
CompileResult compile_source_text(std::string_view source, const CompileOptions& options = {});

// Reads and compiles every word of the source held by c, then runs the end
// checks. 0 on success; otherwise Status line 1 says why.
int compile_source(Compilation& c);

// The line ends read plus the line base: the line an error found at the end reports.
int line_number(const Compilation& c);
// The line of the last word read, where "ERROR at line " reports a failing word
// (for a word missing at the end, the lines read).
int failing_word_line(const Compilation& c);

// The code characters of every step, in order, as a C3 file holds them.
std::string program_characters(const std::vector<Step>& steps);
