/*
 * Looks for program text that compiles but does something unexpected, and offers corrections for
 * two kinds of compile error. The checks read the compiled steps, labels and names together with
 * the source words, and go from a step back to its word through the source range both carry.
 * Numbers are judged by keying their steps into a simulated calculator and quoting its display.
 * Findings are appended to one list that the caller owns, and no check reads what another has
 * added. The checks share no state beyond the input, which they leave unchanged.
 */
#include "analysis/language_checks.h"

#include <algorithm>
#include <set>

#include "calculator/display.h"
#include "calculator/machine.h"
#include "compiler/instruction_table.h"
#include "exchange/step_codes.h"
#include "platform/edit_distance.h"
#include "platform/integer_reading.h"

namespace {

// The notes in dropped_digits_note spell out the 8 and the 2, so a change to either limit has to
// reach the wording too.
constexpr std::size_t kMantissaDigits = 8;
constexpr std::size_t kExponentDigits = 2;
// Steps are numbered from 0, so the last address is one less than the step count. The message in
// check_addresses writes it out as 104.
constexpr int kLastAddress = kProgramSteps - 1;

std::string_view text_of(const AnalysisInput& input, const SourceRange& range) {
    return input.source.substr(range.offset, range.length);
}

// Most checks leave the last two arguments at their defaults: only the compile error hints pass a
// fix, and only label-unused sets the unnecessary mark.
void add(Findings& found, Severity severity, const char* name, std::string message, const SourceRange& range,
         std::optional<SourceFix> fix = std::nullopt, bool unnecessary = false) {
    found.push_back(ProgramDiagnostic{severity, name, std::move(message), range, std::move(fix), unnecessary});
}

// The display once the number's steps are keyed in, as the calculator shows it.
std::string keyed_display(const std::vector<Step>& steps) {
    // A new calculator for every number, so nothing keyed earlier can show up in the display
    // quoted.
    Calculator calculator;
    for (const Step& step : steps) calculator.press_code(step.code);
    return display_text(calculator);
}

// Joins the key names with one blank between them, after cutting the blanks that end each name.
std::string keys_of(const std::vector<Step>& steps) {
    std::string keys;
    for (const Step& step : steps) {
        std::string key = step.keys;
        while (!key.empty() && key.back() == ' ') key.pop_back();
        keys += (keys.empty() ? "" : " ") + key;
    }
    return keys;
}

// Empty text is not a number here, though all_of alone would accept it.
bool all_digits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Numbers 10 to 14 become a to e. The mask keeps the index inside the 16 characters whatever
// number comes in.
char register_letter(int number) { return "0123456789abcde0"[number & 15]; }

void check_length(const AnalysisInput& input, Findings& found) {
    const auto& steps = input.compiled.steps;
    if (steps.size() <= static_cast<std::size_t>(kProgramSteps)) return;
    // Placed at the first step that does not fit. The return above guarantees that the step at
    // index kProgramSteps exists.
    add(found, Severity::warning, "program-too-long",
        "the program has " + std::to_string(steps.size()) + " steps, more than the calculator's " +
            std::to_string(kProgramSteps) + ": from here on the steps do not fit",
        steps[kProgramSteps].source);
}

// Gives at most one finding per number: dropped digits come first, and the points are looked at
// only when every digit is kept. The steps must not be empty, since the range is taken from the
// first.
void check_number(std::string_view word, const std::vector<Step>& number, Findings& found) {
    const SourceRange& range = number.front().source;
    const std::string note = dropped_digits_note(word, number);
    if (!note.empty()) {
        // The diagnostic's name is chosen from the wording of the note, so the word "exponent"
        // must stay in the exponent note and out of the other.
        const bool exponent = note.find("exponent") != std::string::npos;
        add(found, Severity::warning, exponent ? "number-exponent-dropped" : "number-digits-dropped", note, range);
        return;
    }
    // Only points before the exponent mark count; without a mark the whole word is searched.
    // $1.2.3 has two and is reported.
    const auto e = std::find_if(word.begin(), word.end(), [](char c) { return c == 'E' || c == 'e'; });
    if (std::count(word.begin(), e, '.') > 1)
        add(found, Severity::warning, "number-two-points",
            std::string(word) + " has more than one point: it is keyed as " + keys_of(number) + " and shows " +
                keyed_display(number),
            range);
}

void check_numbers(const AnalysisInput& input, Findings& found) {
    const auto& steps = input.compiled.steps;
    for (std::size_t i = 0; i < steps.size();) {
        // One word may compile to several steps, which all carry its source range. The run of
        // equal ranges from i up to end is therefore one word, and it always holds at least one
        // step.
        std::size_t end = i + 1;
        while (end < steps.size() && steps[end].source == steps[i].source) ++end;
        const std::string_view word = text_of(input, steps[i].source);
        if (word.starts_with('$'))
            check_number(word,
                         std::vector<Step>(steps.begin() + static_cast<std::ptrdiff_t>(i),
                                           steps.begin() + static_cast<std::ptrdiff_t>(end)),
                         found);
        i = end;
    }
}

// Whether the label follows a GOTO, RTN or STOP: a label no jump names is then
// where a person starts the program by hand (GOTO label R/S).
bool starts_by_hand(const CompileResult& compiled, int address) {
    // Looks at the step just before the label. With a GOTO at step 10 and its address at step 11,
    // a label at 12 first finds the address byte and moves back to the GOTO. A label at step 0 has
    // nothing before it, while one just past the last step is still accepted.
    const auto& steps = compiled.steps;
    if (address <= 0 || address > static_cast<int>(steps.size())) return false;
    int before = address - 1;
    if (steps[static_cast<std::size_t>(before)].kind == StepKind::address) --before;
    if (before < 0) return false;
    const std::uint8_t code = steps[static_cast<std::size_t>(before)].code;
    return code == Code::go_to || code == Code::return_from_subroutine || code == Code::stop;
}

void check_labels(const AnalysisInput& input, Findings& found) {
    std::set<std::string> used;
    for (const NameReference& use : input.compiled.label_uses) used.insert(use.name);
    for (const Label& label : input.compiled.labels) {
        // A label with an empty range has no text in the source to point at.
        if (label.definition.length == 0) continue;
        const std::string written(text_of(input, label.definition));
        // Tested before use, so a label of digits gets this warning alone, even when nothing names
        // it.
        if (all_digits(label.name))
            add(found, Severity::warning, "label-digits-only",
                "the label " + written + " is digits only: a jump to " + written +
                    " goes to the address, so no word can reach the label",
                label.definition);
        else if (!used.contains(label.name) && !starts_by_hand(input.compiled, label.address))
            add(found, Severity::warning, "label-unused", "the label " + written + " is never used", label.definition,
                std::nullopt, true);
    }
}

// A name the compiler reads as a register's own number or letter before it looks for names.
int own_register_of(const std::string& name) {
    if (name.size() == 1) return hex_digit_value(name[0]);
    if (name.size() == 2 && all_digits(name)) {
        // Two digits name a register only from 10 to 14, so 12 is register c, while 07 stays an
        // ordinary name and gives -1.
        const auto value = read_integer(name);
        if (value >= 10 && value <= 14) return static_cast<int>(value);
    }
    return -1;
}

void check_register_names(const AnalysisInput& input, Findings& found) {
    for (const NameReference& definition : input.compiled.register_name_definitions) {
        const int own = own_register_of(definition.name);
        // A name given to the very register it already means does no harm. But 12 defined for
        // register 3 is reported, because it always means register c.
        if (own < 0 || own == definition.register_number) continue;
        const std::string written(text_of(input, definition.range));
        add(found, Severity::warning, "register-name-shadowed",
            "the name " + written + " is register " + register_letter(own) + "'s own: " + written +
                " always means register " + register_letter(own) + ", never register " +
                register_letter(definition.register_number),
            definition.range);
    }
}

bool is_jump_word(std::string_view word) {
    const int index = find_instruction(word);
    // Index 0 is how find_instruction says that the word is no instruction.
    if (index == 0) return false;
    const int group = instruction(index).group;
    return group == kJumps || group == kLoops;
}

// Where the calculator goes for an address byte the compiler wrote for an address past 99.
int landing_step(std::uint8_t code) {
    // Only the low four bits decide: 0 to 4 lead to steps 100 to 104, and 5 to 15 lead to steps 0
    // to 10. A low digit of 7 goes to step 02.
    const int low = code & 15;
    return low <= 4 ? 100 + low : low - 5;
}

std::string step_name(int address) {
    std::string digits = std::to_string(address);
    return address < 10 ? "0" + digits : digits;
}

void check_addresses(const AnalysisInput& input, Findings& found) {
    const auto& steps = input.compiled.steps;
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        if (steps[i].kind != StepKind::instruction || steps[i + 1].kind != StepKind::address) continue;
        const int w = word_at(input.words, steps[i].source);
        // The operand is the word after the jump, so a jump that ends the source has none to
        // check.
        if (w < 0 || static_cast<std::size_t>(w) + 1 >= input.words.size()) continue;
        if (!is_jump_word(input.words[static_cast<std::size_t>(w)].text)) continue;
        const SourceToken& operand = input.words[static_cast<std::size_t>(w) + 1];
        // Labels and other words are not addresses. The limit of four digits keeps the value read
        // at 9999 or less.
        if (!all_digits(operand.text) || operand.text.size() > 4) continue;
        const auto address = read_integer(operand.text);
        if (address <= kLastAddress) continue;
        const Step& byte = steps[i + 1];
        add(found, Severity::warning, "address-past-end",
            "the address " + operand.text + " is past the last step, 104: it becomes " + byte.code_text() +
                ", which goes to step " + step_name(landing_step(byte.code)),
            operand.range);
    }
}

// The kind returned means something only when is_statement comes back true; otherwise sum is just
// a filler, so callers test the flag first.
StatementKind statement_kind_of(std::string_view word, bool& is_statement) {
    const int index = find_instruction(word);
    is_statement = index != 0 && instruction(index).group == kStructures;
    return is_statement ? statement_form(index).kind : StatementKind::sum;
}

// Keeps a stack with one ELSE count per open IF, so an ELSE belongs to the innermost IF and a
// nested IF starts again from 0.
void check_else_branches(const AnalysisInput& input, Findings& found) {
    std::vector<int> elses;  // per open IF
    for (const SourceToken& word : input.words) {
        bool is_statement = false;
        const StatementKind kind = statement_kind_of(word.text, is_statement);
        if (!is_statement) continue;
        if (kind == StatementKind::if_then) {
            elses.push_back(0);
        } else if (kind == StatementKind::end_if) {
            // An end without an open IF is passed over, as is an ELSE outside any IF below.
            if (!elses.empty()) elses.pop_back();
        } else if (kind == StatementKind::else_branch && !elses.empty()) {
            // The count is compared before it goes up: the first ELSE sees 0 and passes, the
            // second sees 1 and is reported, and so is each later one.
            if (elses.back()++ > 0)
                add(found, Severity::warning, "else-repeated",
                    "a second ELSE in one IF: the THEN branch runs on into the steps after it", word.range);
        }
    }
}

std::string nearest_register_name(const CompileResult& compiled, const std::string& unknown) {
    std::string nearest;
    // One more than the largest distance accepted, because the test below is strict. A name of 7
    // characters allows 7 / 3 = 2 edits, so best starts at 3; short names still allow one edit.
    // Among equally near names the first in the list wins.
    std::size_t best = std::max<std::size_t>(1, unknown.size() / 3) + 1;
    for (const std::string& name : compiled.register_names) {
        if (name.empty()) continue;
        const std::size_t distance = edit_distance(unknown, name);
        if (distance < best) {
            best = distance;
            nearest = name;
        }
    }
    return nearest;
}

void hint_register_name(const AnalysisInput& input, const Diagnostic& error, Findings& found) {
    const std::string prefix = "unknown register ";
    const std::string message = error.message();
    if (!message.starts_with(prefix)) return;
    // The unknown name is whatever follows the prefix in the error's message, so this hint depends
    // on the compiler's exact wording.
    const std::string unknown = message.substr(prefix.size());
    const std::string nearest = nearest_register_name(input.compiled, unknown);
    if (nearest.empty()) return;
    // The name inside the word, which may be "(name)".
    SourceRange range = error.range;
    const std::string_view word = text_of(input, range);
    // Two characters more than the name and an opening parenthesis mean the word is "(name)". The
    // range is narrowed so that the fix replaces the name and keeps the parentheses.
    if (word.size() == unknown.size() + 2 && word.front() == '(')
        range = SourceRange{range.offset + 1, range.length - 2};
    add(found, Severity::note, "register-name-unknown", "did you mean " + nearest + "?", range,
        SourceFix{range, nearest});
}

void hint_if_with_blanks(const AnalysisInput& input, const Diagnostic& error, Findings& found) {
    const int w = word_at(input.words, error.range);
    if (w < 0 || !input.words[static_cast<std::size_t>(w)].text.starts_with("IF")) return;
    std::string joined;
    // Joins at most four words, the IF word included, and stops at the first joined text that is
    // an instruction. The IF word alone is never accepted, as nothing would have been joined.
    for (std::size_t i = static_cast<std::size_t>(w); i < input.words.size() && i < static_cast<std::size_t>(w) + 4;
         ++i) {
        joined += input.words[i].text;
        if (i == static_cast<std::size_t>(w) || find_instruction(joined) == 0) continue;
        // Runs from the start of the error to the end of the last word joined, so the fix replaces
        // the blanks between them as well.
        const SourceRange range{error.range.offset, input.words[i].range.end() - error.range.offset};
        add(found, Severity::note, "if-with-blanks",
            std::string(text_of(input, range)) + " is written without blanks: " + joined, range,
            SourceFix{range, joined});
        return;
    }
}

}  // namespace

// Counts the digits before and after the exponent mark, passing over signs, points and the $.
// $123456789 has nine before it and gets the first note; $1E123 has three after it and gets the
// second. When both parts are too long, only the first note is given.
std::string dropped_digits_note(std::string_view word, const std::vector<Step>& steps) {
    std::size_t mantissa = 0, exponent = 0;
    bool in_exponent = false;
    for (const char c : word) {
        if (c == 'E' || c == 'e') in_exponent = true;
        if (c < '0' || c > '9') continue;
        ++(in_exponent ? exponent : mantissa);
    }
    std::string kept;
    if (mantissa > kMantissaDigits)
        kept = "the calculator keeps the first 8 digits of a number";
    else if (exponent > kExponentDigits)
        kept = "the calculator keeps the last 2 digits of an exponent";
    else
        return {};
    return kept + ": " + std::string(word) + " is keyed as " + std::to_string(steps.size()) + " steps and shows " +
           keyed_display(steps);
}

// The order of the calls settles only the order of the findings, which are grouped by check and
// not sorted by place in the source.
void check_language(const AnalysisInput& input, Findings& found) {
    check_length(input, found);
    check_numbers(input, found);
    check_labels(input, found);
    check_register_names(input, found);
    check_addresses(input, found);
    check_else_branches(input, found);
}

void hint_at_compile_error(const AnalysisInput& input, Findings& found) {
    // Call this only after a failed compilation: the diagnostic is read without asking whether
    // there is one.
    const Diagnostic& error = *input.compiled.diagnostic;
    // An error at the end of the source gets no hints, since both start from the word at the
    // error's range.
    if (error.at_end) return;
    hint_register_name(input, error, found);
    hint_if_with_blanks(input, error, found);
}
