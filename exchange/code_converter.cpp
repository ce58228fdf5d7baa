#include "exchange/code_converter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>

#include "exchange/step_codes.h"
#include "platform/text_lines.h"

namespace {

// How the calculator's display shows the digits 10 to 15.
constexpr std::string_view kDisplayDigits = "0123456789-LCRE ";

int digit_value(char ch) {
    if (const int value = hex_digit_value(ch); value >= 0) return value;
    const auto position = kDisplayDigits.find(ch);
    return position == std::string_view::npos ? -1 : static_cast<int>(position);
}

struct CodeDigits {
    int high;
    int low;
};

std::uint8_t code_byte(const CodeDigits& code) { return static_cast<std::uint8_t>(code.high * 16 + code.low); }

// GOTO, GOSUB, the four tests and the four loops take the next step as their address.
bool is_jump(const CodeDigits& code) { return step_code(code_byte(code)).address_follows(); }

// The counter register of a loop instruction: L0 to L3 are 5D, 5B, 58, 5A.
int loop_register(const CodeDigits& code) {
    const StepCode& step = step_code(code_byte(code));
    const std::string_view mnemonic = step.mnemonic;
    if (!step.address_follows() || mnemonic.size() != 2 || mnemonic[0] != 'L') return -1;
    return mnemonic[1] - '0';
}

int address_of(const CodeDigits& code) { return step_of_byte(code_byte(code)); }

// The register as the source names it: a declared name, or its digit or letter.
std::string register_operand(int r, const ConversionStyle& style) {
    if (style.register_names) return "MyReg" + std::to_string(r);
    return std::string(1, "0123456789ABCDEF"[r]);
}

// STO and RCL are written "=" and "@"; the other register forms by their word.
std::string register_text(const StepCode& step, const ConversionStyle& style) {
    const std::string name = register_operand(step.register_digit, style);
    const bool indirect = step.operand == StepOperand::register_indirect;
    const std::string operand = indirect ? "(" + name + ")" : name;
    if (step.mnemonic == "STO") return "=" + operand;
    if (step.mnemonic == "RCL") return "@" + operand;
    return std::string(step.mnemonic) + " " + operand;
}

// "?B2": an address byte written as it is, for a target that has no label line.
std::string raw_address(const CodeDigits& address) { return unnamed_code_word(code_byte(address)); }

// The labels of the source: the names the author gave (made valid and unique),
// and a numbered LabelN for each jump target without one.
class LabelNames {
public:
    LabelNames(std::size_t steps, const std::vector<ListingNote>& notes)
        : names_(steps + 1), kept_(steps + 1, false), note_names_(notes.size()) {
        std::set<std::string> taken;
        for (std::size_t n = 0; n < notes.size(); ++n) {
            const ListingNote& note = notes[n];
            if (note.kind != ListingNote::Kind::label || static_cast<std::size_t>(note.step) > steps) continue;
            std::string name = source_label_name(note.text);
            while (!taken.insert(upper(name)).second) name += '_';
            note_names_[n] = name;
            const auto step = static_cast<std::size_t>(note.step);
            if (!kept_[step]) names_[step] = name, kept_[step] = true;
        }
    }
    // The next number goes to each distinct jump target in the order met; a
    // target that has a kept name, or no step of the program, has no use for it.
    void number(std::size_t target, int count) {
        if (target < names_.size() && !kept_[target]) names_[target] = "Label" + std::to_string(count);
    }
    const std::string& at(std::size_t step) const { return names_[step]; }
    bool kept(std::size_t step) const { return step < kept_.size() && kept_[step]; }
    const std::string& of_note(std::size_t n) const { return note_names_[n]; }

private:
    static std::string upper(std::string text) {
        for (char& c : text)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return text;
    }
    std::vector<std::string> names_;
    std::vector<bool> kept_;
    std::vector<std::string> note_names_;
};

std::string instruction_text(const CodeDigits& code, const LabelNames& labels, const CodeDigits* address,
                             const std::vector<bool>& starts, const ConversionStyle& style) {
    const std::uint8_t byte = code_byte(code);
    const StepCode& step = step_code(byte);
    if (!step.named) return unnamed_code_word(byte);
    if (step.register_digit >= 0) return register_text(step, style);
    std::string mnemonic(step.mnemonic);
    if (address == nullptr) return mnemonic;
    mnemonic.resize(5, ' ');
    const std::size_t target = static_cast<std::size_t>(address_of(*address));
    // A target that is no instruction of this program (past its end, past A4, an
    // address step), or an address byte the compiler would not write for it (0A for 10).
    const bool canonical = address->low <= 9 && address->high <= 10 && (address->high < 10 || address->low <= 4);
    const bool at_named_end = target == starts.size() && labels.kept(target);
    if (!canonical || (!at_named_end && (target >= starts.size() || !starts[target])))
        return mnemonic + " " + raw_address(*address);
    return mnemonic + " " + labels.at(target);
}

// "F" rather than "15": the compiler reads the word 15 as no register at all.
std::string register_declaration(int r) {
    return "#reg " + (r == 15 ? std::string("F") : std::to_string(r)) + " MyReg" + std::to_string(r);
}

class SourceLines {
public:
    SourceLines(std::string& out, std::string_view line_end) : out_(out), line_end_(line_end) {}
    void add(std::string_view text) {
        out_.append(text);
        out_.append(line_end_);
    }

private:
    std::string& out_;
    std::string_view line_end_;
};

std::string comment_text(const ListingNote& note) { return ";" + note.text; }

}  // namespace

Conversion convert_hex_codes(std::string_view codes, const ConversionStyle& style) {
    Conversion conversion;
    const std::size_t step_count = codes.size() / 2;
    if (codes.size() % 2 != 0 || step_count == 0 || step_count > kConverterSteps) return conversion;

    std::vector<CodeDigits> steps(step_count);
    for (std::size_t s = 0; s < step_count; ++s) {
        steps[s] = CodeDigits{digit_value(codes[2 * s]), digit_value(codes[2 * s + 1])};
        if (steps[s].high < 0 || steps[s].low < 0) return conversion;
    }

    // First pass: the registers used and a name for every jump target.
    std::array<bool, 16> register_used{};
    LabelNames labels(step_count, style.notes);
    std::vector<std::size_t> targets;
    for (std::size_t i = 0; i < step_count; ++i) {
        const CodeDigits& code = steps[i];
        if (step_code(code_byte(code)).register_digit >= 0) register_used[static_cast<std::size_t>(code.low)] = true;
        if (const int r = loop_register(code); r >= 0) register_used[static_cast<std::size_t>(r)] = true;
        if (!is_jump(code)) continue;
        if (++i >= step_count) return conversion;
        const auto target = static_cast<std::size_t>(address_of(steps[i]));
        if (std::find(targets.begin(), targets.end(), target) == targets.end()) targets.push_back(target);
    }
    for (const std::size_t target : targets) labels.number(target, ++conversion.label_count);

    // The steps where an instruction begins: only they get a label line.
    std::vector<bool> starts(step_count, false);
    for (std::size_t p = 0; p < step_count; ++p) {
        starts[p] = true;
        if (is_jump(steps[p])) ++p;
    }

    // Second pass: the source text.
    SourceLines lines(conversion.source, style.line_end);
    for (int r = 0; r < 16; ++r) {
        if (!register_used[static_cast<std::size_t>(r)]) continue;
        conversion.registers.push_back(r);
        if (style.register_names) lines.add(register_declaration(r));
    }
    std::size_t next_note = 0;
    // The notes that stand before step p: comments on lines of their own, and labels.
    const auto notes_before = [&](std::size_t p) {
        for (; next_note < style.notes.size() && static_cast<std::size_t>(style.notes[next_note].step) <= p;
             ++next_note) {
            const ListingNote& note = style.notes[next_note];
            if (note.kind == ListingNote::Kind::comment && !note.after_keys) lines.add(comment_text(note));
            const bool label_here = static_cast<std::size_t>(note.step) == p && (p == step_count || starts[p]);
            if (note.kind == ListingNote::Kind::label && label_here) lines.add(labels.of_note(next_note) + ":");
        }
    };
    for (std::size_t p = 0; p < step_count; ++p) {
        notes_before(p);
        const bool target = std::find(targets.begin(), targets.end(), p) != targets.end();
        if (target && !labels.kept(p)) lines.add(labels.at(p) + ":");
        const CodeDigits& code = steps[p];
        const CodeDigits* address = is_jump(code) ? &steps[++p] : nullptr;
        std::string line = "    " + instruction_text(code, labels, address, starts, style);
        // Comments at the end of the line of keys this instruction ends.
        for (std::size_t n = next_note; n < style.notes.size(); ++n) {
            const ListingNote& note = style.notes[n];
            if (static_cast<std::size_t>(note.step) > p + 1) break;
            if (note.kind == ListingNote::Kind::comment && note.after_keys) line += " " + comment_text(note);
        }
        lines.add(line);
    }
    notes_before(step_count);
    conversion.valid = true;
    return conversion;
}

std::string source_label_name(std::string_view name) {
    std::string label;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        label += byte <= ' ' || byte == 0x7F ? '_' : c;
    }
    const unsigned char first = label.empty() ? '0' : static_cast<unsigned char>(label.front());
    // At the start of a source the compiler passes over a byte order mark: no name may begin with one.
    if ((first >= '0' && first <= '9') ||
        std::string_view("$=@?#(;-.").find(static_cast<char>(first)) != std::string_view::npos ||
        label.starts_with("\xEF\xBB\xBF"))
        label = "L_" + label;
    // A numbered label's name belongs to the converter.
    std::string upper = label;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (upper.size() > 5 && upper.starts_with("LABEL") && upper.find_first_not_of("0123456789", 5) == std::string::npos)
        label += '_';
    return label;
}
