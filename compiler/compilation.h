#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/tokenizer.h"
#include "platform/session.h"

inline constexpr int kProgramCapacity = 512;
inline constexpr int kLabelCapacity = 512;
inline constexpr int kPendingCapacity = 512;
inline constexpr int kStructureCapacity = 100;
inline constexpr int kRegisterCount = 16;
inline constexpr int kCalculatorSteps = 105;

// Statement results other than 0 stop the compilation at the word.
inline constexpr int kStatementOk = 0;
inline constexpr int kStatementFailed = 1;

inline constexpr const char* kUnexpectedEnd = "   unexpected end of file !";

struct Step {
    std::string code;  // two characters: a hex byte, or the address form of an address step
    std::string keys;  // the keys a person presses for it
};

struct Label {
    std::string name;
    int address;
};

// A jump written before its label: the address step to patch at the definition.
struct PendingReference {
    std::string name;  // emptied once resolved
    int step;
};

struct StructureRecord {
    std::string tag;  // kind in the first two characters, then a register digit or a label
    int step;
};

// Everything one compilation owns; a fresh one is the reset.
struct Compilation {
    Compilation(std::string_view source, Session& session)
        : tokenizer(source), session(session) {
        program.reserve(kProgramCapacity);
    }

    int step_counter() const { return static_cast<int>(program.size()); }
    StatusLines& status() { return session.status; }

    Tokenizer tokenizer;
    Session& session;

    std::vector<Step> program;
    bool program_overflow = false;  // a step was refused because memory is full

    std::vector<Label> labels;
    int user_label_count = 0;
    std::vector<PendingReference> pending;

    std::array<std::string, kRegisterCount> register_names;
    int register_name_count = 0;

    int auto_label_counter = 0;
    std::vector<StructureRecord> structures;

    int line_base = 1;
    int c3_output_mode = 0;
};
