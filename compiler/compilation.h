#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/tokenizer.h"
#include "exchange/step_codes.h"

inline constexpr int kProgramCapacity = 512;
inline constexpr int kLabelCapacity = 512;
inline constexpr int kPendingCapacity = 512;
inline constexpr int kStructureCapacity = 100;
inline constexpr int kRegisterCount = 16;

// Statement results other than 0 stop the compilation at the word.
inline constexpr int kStatementOk = 0;
inline constexpr int kStatementFailed = 1;

inline constexpr const char* kUnexpectedEnd = "   unexpected end of file !";

// What a compilation is asked to do besides compiling.
struct CompileOptions {
    int line_base = 1;        // the number of the first line, until #base changes it
    bool interactive = true;  // a batch caller decides about the C3 file itself: #c3 is then ignored
};

enum class StepKind { instruction, address };

struct Step {
    std::uint8_t code = 0;  // the byte the calculator holds
    std::string keys;       // the keys a person presses for it
    int line = 0;           // the source line of the word that made it, as #base counts lines
    StepKind kind = StepKind::instruction;
    bool dash = false;  // an address past 99 that the compiler placed: its tens digit is written "-"
    // The word of the statement that made it.
    SourceRange source{};

    // The code as the listing and a C3 file write it: two hex digits, or "-0" to "-9" for an address past 99.
    std::string code_text() const;
};

struct Label {
    std::string name;
    int address;
    SourceRange definition{};  // the name without its ":"; nothing for an automatic label
};

// A label or register name where the source uses it; a register name also where #reg defines it.
struct NameReference {
    std::string name;
    SourceRange range{};
    int register_number = -1;  // for a register name
};

// A jump written before its label: the address step to patch at the definition.
struct PendingReference {
    std::string name;  // emptied once resolved
    int step;
    SourceRange use{};  // the word that named the label
};

enum class StructureKind { for_loop, do_loop, repeat, while_exit, if_branch };

struct StructureRecord {
    StructureKind kind;
    int step;                  // where the structure began
    int counter_register = 0;  // FOR
    std::string label;         // WHILE and IF: the automatic label of the forward jump
    int line = 0;              // the source line of the word that opened it
    SourceRange opened{};      // and that word's bytes

    // The kind's two letters followed by the register digit or the label, as Status line 0 shows it.
    std::string tag() const;
};

// The compile's messages: slot 1 the outcome, 2 the detail of an error, 0 the
// tag of the last structure closed.
using CompileMessages = std::array<std::string, 4>;

// Everything one compilation owns; a fresh one is the reset.
struct Compilation {
    Compilation(std::string_view source, CompileOptions options = {})
        : tokenizer(source), interactive(options.interactive), line_base(options.line_base) {
        program.reserve(kProgramCapacity);
    }

    int step_counter() const { return static_cast<int>(program.size()); }
    // The line after line_counter line ends, as #base numbers it. Lines are 32-bit
    // numbers like every count here, so a base near the largest one wraps.
    int line_at(int line_counter) const {
        return static_cast<int>(static_cast<std::uint32_t>(line_counter) + static_cast<std::uint32_t>(line_base));
    }
    int statement_line() const { return line_at(statement_line_counter); }
    CompileMessages& status() { return messages; }
    const CompileMessages& status() const { return messages; }

    Tokenizer tokenizer;
    int statement_line_counter = 0;  // the line ends before the word being compiled
    SourceRange statement_range{};   // and its bytes
    bool interactive;
    CompileMessages messages;

    std::vector<Step> program;
    bool program_overflow = false;  // a step was refused because memory is full

    std::vector<Label> labels;
    int user_label_count = 0;
    std::vector<PendingReference> pending;
    std::vector<NameReference> label_uses;

    std::array<std::string, kRegisterCount> register_names;
    int register_name_count = 0;
    std::vector<NameReference> register_name_definitions;
    std::vector<NameReference> register_name_uses;

    int auto_label_counter = 0;
    std::vector<StructureRecord> structures;

    int line_base = 1;
    int c3_output_mode = 0;

    bool failed_at_end = false;         // the end checks found the error
    int end_error_step = -1;            // the step that error concerns
    std::optional<int> end_error_line;  // or the line of the structure left open
    // The word that used the label, or that opened the structure.
    SourceRange end_error_range{};
};
