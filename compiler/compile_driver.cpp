#include "compiler/compile_driver.h"

#include "compiler/instruction_table.h"
#include "compiler/labels.h"
#include "compiler/number_literal.h"
#include "compiler/operands.h"
#include "compiler/program_memory.h"
#include "compiler/register_names.h"
#include "compiler/structures.h"
#include "exchange/step_codes.h"
#include "platform/integer_reading.h"
#include "platform/utf8.h"

#include <optional>

namespace {

// The directives' entries: #reg and #base; the third, #c3, is the one left.
enum Directive { kRegDirective = 1, kBaseDirective = 2 };

int fail(Compilation& c, const std::string& message) {
    c.status()[2] = message;
    return kStatementFailed;
}

// The operand of an instruction, which must be there.
bool read_operand(Compilation& c, std::string& operand) {
    operand = c.tokenizer.next_token();
    if (operand.empty()) fail(c, kUnexpectedEnd);
    return !operand.empty();
}

// #reg r NAME, #base N, #c3 N  ->  no step
int compile_directive(Compilation& c, int index) {
    if (index == kRegDirective) return define_register_name(c);
    std::string operand;
    if (!read_operand(c, operand)) return kStatementFailed;
    if (index == kBaseDirective) c.line_base = read_integer32(operand);
    // A batch caller decides about the C3 file with its command file alone.
    else if (c.interactive)
        c.c3_output_mode = read_integer32(operand);
    return kStatementOk;
}

// ?27  ->  the one step 27, as it is; a code with a name shows its keys ("?1C" as F SIN)
int compile_raw_step(Compilation& c, std::uint8_t code) {
    append_step(c, code, step_code(code).named ? step_keys(code) : compiler_keys(code));
    return kStatementOk;
}

// The jump's step, then its address: a label, a number, or an address byte as it is.
int emit_jump_with_operand(Compilation& c, const InstructionStep& step, const std::string& operand, int address) {
    emit_step(c, step);
    if (const auto byte = raw_code_word(operand))
        append_step(c, *byte, operand, StepKind::address);
    else
        emit_address_step(c, address);
    return kStatementOk;
}

// L0 target  ->  F L0 address  (the target a label, a number or ?B2)
int compile_loop_instruction(Compilation& c, int index, const std::string& word) {
    std::string operand;
    if (!read_operand(c, operand)) return kStatementFailed;
    if (raw_code_word(operand)) {
        const InstructionForm form = instruction_form(index);
        return emit_jump_with_operand(c, InstructionStep{index, form.prefix, form.direct_code}, operand, 0);
    }
    const auto target = parse_address(c, operand);
    if (!target) return kStatementFailed;
    if (target->indirect_register) return fail(c, "   unavailable indirect addressing " + word + " " + operand);
    const InstructionForm form = instruction_form(index);
    emit_step(c, InstructionStep{index, form.prefix, form.direct_code});
    emit_address_step(c, target->address);
    return kStatementOk;
}

// GOTO target  ->  GOTO address;  GOTO (r)  ->  K GOTO r;  IF(test)GOTO target  ->  F opposite-test address
int compile_jump(Compilation& c, int index) {
    // IF(test)GOTO jumps when the test holds: it compiles as the calculator's opposite test.
    if (const int test = if_goto_test_entry(index)) index = test;
    std::string operand;
    if (!read_operand(c, operand)) return kStatementFailed;
    const InstructionForm form = instruction_form(index);
    if (raw_code_word(operand))
        return emit_jump_with_operand(c, InstructionStep{index, form.prefix, form.direct_code}, operand, 0);
    const auto target = parse_address(c, operand);
    if (!target) return kStatementFailed;
    if (const auto r = target->indirect_register) {
        emit_step(c, InstructionStep{index, Prefix::k, static_cast<std::uint8_t>(form.indirect_digit * 16 + *r), *r});
        return kStatementOk;
    }
    emit_step(c, InstructionStep{index, form.prefix, form.direct_code});
    emit_address_step(c, target->address);
    return kStatementOk;
}

// STO r  ->  STO r;  STO (r)  ->  K STO r;  "=r" and "@r" are STO and RCL
int compile_register_access(Compilation& c, int index) {
    std::string operand;
    if (!read_operand(c, operand)) return kStatementFailed;
    const auto r = parse_register(c, operand);
    if (!r) return kStatementFailed;
    const InstructionForm form = instruction_form(index);
    if (r->indirect) {
        emit_step(c, InstructionStep{index, Prefix::k, static_cast<std::uint8_t>(form.indirect_digit * 16 + r->number),
                                     r->number});
        return kStatementOk;
    }
    emit_step(c,
              InstructionStep{index, form.prefix, static_cast<std::uint8_t>(form.direct_code + r->number), r->number});
    return kStatementOk;
}

// SIN  ->  F SIN: one key step, with the prefix key its group is entered with
int compile_key(Compilation& c, int index) {
    const InstructionForm form = instruction_form(index);
    emit_step(c, InstructionStep{index, form.prefix, form.direct_code});
    return kStatementOk;
}

int compile_instruction(Compilation& c, const std::string& word) {
    if (const auto byte = raw_code_word(word)) return compile_raw_step(c, *byte);
    const int index = find_instruction(word);
    if (index == 0) return fail(c, "   unknown instruction " + word);
    switch (instruction(index).group) {
        case kDirectives: return compile_directive(c, index);
        case kPlainKeys:
        case kFunctionKeys:
        case kExtraKeys: return compile_key(c, index);
        case kLoops: return compile_loop_instruction(c, index, word);
        case kJumps: return compile_jump(c, index);
        case kRegisters: return compile_register_access(c, index);
        case kStructures: return compile_structure(c, index);
        default: return fail(c, "   unknown instruction " + word);
    }
}

// The end of the source: a label used and never defined, then a structure
// left open, whose message wins when both apply.
int check_end_of_source(Compilation& c) {
    int result = kStatementOk;
    c.failed_at_end = true;
    if (const auto reference = first_unresolved_reference(c)) {
        c.status()[1] = "Error: unresolved reference " + reference->name;
        c.end_error_step = reference->step;
        c.end_error_range = reference->use;
        result = kStatementFailed;
    }
    if (const auto open = pop_structure(c)) {
        c.status()[1] = "End of file: " + structure_word(open->kind) + " (from step " + std::to_string(open->step) +
                        ") Structure Not closed!";
        c.end_error_step = -1;
        c.end_error_line = open->line;
        c.end_error_range = open->opened;
        result = kStatementFailed;
    }
    return result;
}

// The line an editor shows for the error: the failing word's, or for an error
// found at the end the line of the structure left open, or of the jump to
// the label never defined.
int error_word_line(const Compilation& c) {
    if (!c.failed_at_end) return c.statement_line();
    if (c.end_error_line) return *c.end_error_line;
    if (c.end_error_step >= 0 && c.end_error_step < c.step_counter())
        return c.program[static_cast<std::size_t>(c.end_error_step)].line;
    return line_number(c);
}

// One word: a number, a label definition (NAME:  ->  no step, the address of the next) or an instruction.
int compile_word(Compilation& c, const std::string& word) {
    int result;
    if (word.front() == '$')
        result = compile_number(c, word);
    else if (word.back() == ':')
        result = define_label(c, word);
    else
        result = compile_instruction(c, word);
    if (c.program_overflow) result = fail(c, "   program exceeds 512 steps !");
    return result;
}

}  // namespace

int line_number(const Compilation& c) { return c.line_at(c.tokenizer.line_counter()); }

int failing_word_line(const Compilation& c) {
    // A word missing at the end of the source is missing where the source ends.
    if (c.status()[2] == kUnexpectedEnd) return line_number(c);
    return c.line_at(c.tokenizer.word_line_counter());
}

std::string program_characters(const std::vector<Step>& steps) {
    std::string characters;
    for (const Step& step : steps) characters += step.code_text();
    return characters;
}

int compile_source(Compilation& c) {
    int result = kStatementOk;
    while (result == kStatementOk) {
        const std::string word = c.tokenizer.next_token();
        c.statement_line_counter = c.tokenizer.word_line_counter();
        c.statement_range = c.tokenizer.word_range();
        if (!word.empty()) result = compile_word(c, word);
        if (c.tokenizer.at_end()) break;
    }
    if (result != kStatementOk) {
        c.status()[1] = "ERROR at line " + std::to_string(failing_word_line(c));
        return result;
    }
    return check_end_of_source(c);
}

std::string Diagnostic::message() const {
    std::string text = at_end ? summary : detail;
    if (text.starts_with("Error: ")) text.erase(0, 7);
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

namespace {

// Ranges count from the first byte of the source as given, a byte order mark included.
void shift_source_ranges(CompileResult& result, std::size_t by) {
    const auto shift = [by](SourceRange& range) { range.offset += by; };
    for (Step& step : result.steps) shift(step.source);
    for (Label& label : result.labels)
        if (label.definition.length > 0) shift(label.definition);
    for (auto* names : {&result.label_uses, &result.register_name_definitions, &result.register_name_uses})
        for (NameReference& name : *names) shift(name.range);
    if (result.diagnostic) shift(result.diagnostic->range);
}

}  // namespace

CompileResult compile_source_text(std::string_view source, const CompileOptions& options) {
    const std::string_view text = without_byte_order_mark(source);
    Compilation c(text, options);
    const int status = compile_source(c);
    CompileResult result;
    if (status != kStatementOk) {
        result.diagnostic =
            Diagnostic{c.status()[1], c.status()[2], c.failed_at_end ? line_number(c) : failing_word_line(c),
                       error_word_line(c), c.failed_at_end};
        result.diagnostic->range = c.failed_at_end ? c.end_error_range : c.tokenizer.word_range();
    }
    result.steps = std::move(c.program);
    result.labels = std::move(c.labels);
    result.user_label_count = c.user_label_count;
    result.register_names = std::move(c.register_names);
    result.register_name_count = c.register_name_count;
    result.label_uses = std::move(c.label_uses);
    result.register_name_definitions = std::move(c.register_name_definitions);
    result.register_name_uses = std::move(c.register_name_uses);
    result.c3_request = c.c3_output_mode;
    result.messages = std::move(c.messages);
    if (text.size() < source.size()) shift_source_ranges(result, source.size() - text.size());
    return result;
}
