#include "compiler/structures.h"

#include "compiler/instruction_table.h"
#include "compiler/labels.h"
#include "compiler/operands.h"
#include "compiler/program_memory.h"

namespace {

int fail(Compilation& c, const char* message) {
    c.status()[2] = message;
    return kStatementFailed;
}

bool has_kind(const std::optional<StructureRecord>& record, StructureKind kind) {
    return record && record->kind == kind;
}

// The direct form of a jump entry: its prefix and its step.
void emit_jump(Compilation& c, int entry) {
    const InstructionForm form = instruction_form(entry);
    emit_step(c, InstructionStep{entry, form.prefix, form.direct_code});
}

void emit_test(Compilation& c, Test test) { emit_jump(c, test_entry(test)); }

void emit_goto(Compilation& c) { emit_jump(c, goto_entry()); }

// Opens a structure whose jump goes forward to a new automatic label: the
// label's pending reference names the step after the jump the caller emits next.
int open_forward_jump(Compilation& c, StructureKind kind, std::string& label) {
    label = new_auto_label(c);
    if (!parse_address(c, label)) return kStatementFailed;
    return push_structure(c, StructureRecord{kind, 0, 0, label});
}

int define_auto_label(Compilation& c, const std::string& label) { return define_label(c, label + ":"); }

// A WHILE record on top belongs to the loop below it: both come off together.
std::optional<StructureRecord> pop_loop(Compilation& c, std::string& exit_label) {
    auto record = pop_structure(c);
    if (has_kind(record, StructureKind::while_exit)) {
        exit_label = record->label;
        record = pop_structure(c);
    }
    return record;
}

int close_loop(Compilation& c, const StructureRecord& loop, const std::string& exit_label, int jump_entry) {
    emit_jump(c, jump_entry);
    emit_address_step(c, loop.step);
    return exit_label.empty() ? 0 : define_auto_label(c, exit_label);
}

// FOR r ... NEXT  ->  body  F Lr first: r is 0 to 3, the counter the calculator counts down to 1
int compile_for(Compilation& c) {
    const std::string operand = c.tokenizer.next_token();
    if (operand.empty()) return fail(c, kUnexpectedEnd);
    const auto r = parse_register(c, operand);
    if (!r) return kStatementFailed;
    if (r->indirect) return fail(c, "   unavailable indirect addressing with FOR.");
    if (r->number > 3) return fail(c, "   FOR must be used with registers 0, 1, 2 or 3.");
    return push_structure(c, StructureRecord{StructureKind::for_loop, 0, r->number, {}});
}

// NEXT  ->  F Lr first  [the WHILE exits land after it]
int compile_next(Compilation& c) {
    std::string exit_label;
    const auto loop = pop_loop(c, exit_label);
    if (!has_kind(loop, StructureKind::for_loop)) return fail(c, "   NEXT without FOR.");
    return close_loop(c, *loop, exit_label, loop_entry(loop->counter_register));
}

// DO ... LOOP  ->  body  GOTO first  [the WHILE exits land after it]
int compile_loop(Compilation& c) {
    std::string exit_label;
    const auto loop = pop_loop(c, exit_label);
    if (!has_kind(loop, StructureKind::do_loop)) return fail(c, "   LOOP without DO.");
    return close_loop(c, *loop, exit_label, goto_entry());
}

// REPEAT ... UNTIL(test)  ->  body  F test first: the calculator's test jumps back while it fails
int compile_until(Compilation& c, Test test) {
    const auto loop = pop_structure(c);
    if (!has_kind(loop, StructureKind::repeat)) return fail(c, "   UNTIL without REPEAT.");
    emit_test(c, test);
    emit_address_step(c, loop->step);
    return 0;
}

// WHILE(test) inside FOR or DO  ->  F test exit: the loop ends when the test fails
int compile_while(Compilation& c, Test test) {
    const bool in_loop = !c.structures.empty() && (c.structures.back().kind == StructureKind::do_loop ||
                                                   c.structures.back().kind == StructureKind::for_loop);
    if (!in_loop) return fail(c, "   WHILE without FOR or DO.");
    std::string exit_label;
    if (const int result = open_forward_jump(c, StructureKind::while_exit, exit_label); result != 0) return result;
    emit_test(c, test);
    emit_address_step(c, 0);
    return 0;
}

// IF(test)THEN  ->  F test else-or-endif: the THEN part runs while the test holds
int compile_if_then(Compilation& c, Test test) {
    std::string end_label;
    if (const int result = open_forward_jump(c, StructureKind::if_branch, end_label); result != 0) return result;
    emit_test(c, test);
    emit_address_step(c, 0);
    return 0;
}

// ENDIF  ->  no step: where the IF or the ELSE jumps to
int compile_end_if(Compilation& c) {
    const auto branch = pop_structure(c);
    if (!has_kind(branch, StructureKind::if_branch)) return fail(c, "   ENDIF without IF.");
    return define_auto_label(c, branch->label);
}

// ELSE  ->  GOTO endif, and the failed IF test lands after it
int compile_else(Compilation& c) {
    const auto branch = pop_structure(c);
    if (!has_kind(branch, StructureKind::if_branch)) return fail(c, "   ELSE without IF.");
    std::string end_label;
    if (const int result = open_forward_jump(c, StructureKind::if_branch, end_label); result != 0) return result;
    emit_goto(c);
    emit_address_step(c, 0);
    // The failed test of the IF now lands on the first step of the ELSE part.
    return define_auto_label(c, branch->label);
}

// The RCL or STO step of SUM and MUL: the K form for "(r)".
void emit_register_step(Compilation& c, int entry, const RegisterOperand& r) {
    const InstructionForm form = instruction_form(entry);
    const int digit = r.number;
    if (r.indirect)
        emit_step(
            c, InstructionStep{entry, Prefix::k, static_cast<std::uint8_t>(form.indirect_digit * 16 + digit), digit});
    else
        emit_step(c, InstructionStep{entry, Prefix::none, static_cast<std::uint8_t>(form.direct_code + digit), digit});
}

// SUM r  ->  RCL r + STO r;  MUL r  ->  RCL r * STO r  (K RCL r, K STO r for "(r)")
int compile_register_arithmetic(Compilation& c, int operation_entry) {
    const std::string operand = c.tokenizer.next_token();
    if (operand.empty()) return fail(c, kUnexpectedEnd);
    const auto r = parse_register(c, operand);
    if (!r) return kStatementFailed;
    emit_register_step(c, rcl_entry(), *r);
    emit_step(c, InstructionStep{operation_entry, Prefix::none, instruction_form(operation_entry).direct_code});
    emit_register_step(c, sto_entry(), *r);
    return kStatementOk;
}

}  // namespace

// DO and REPEAT  ->  no step: the loop's first step is the next one
int compile_structure(Compilation& c, int index) {
    const StatementForm form = statement_form(index);
    switch (form.kind) {
        case StatementKind::for_loop: return compile_for(c);
        case StatementKind::next: return compile_next(c);
        case StatementKind::do_loop: return push_structure(c, StructureRecord{StructureKind::do_loop, 0, 0, {}});
        case StatementKind::loop: return compile_loop(c);
        case StatementKind::repeat: return push_structure(c, StructureRecord{StructureKind::repeat, 0, 0, {}});
        case StatementKind::until: return compile_until(c, form.test);
        case StatementKind::while_exit: return compile_while(c, form.test);
        case StatementKind::if_then: return compile_if_then(c, form.test);
        case StatementKind::end_if: return compile_end_if(c);
        case StatementKind::else_branch: return compile_else(c);
        case StatementKind::sum: return compile_register_arithmetic(c, plus_entry());
        case StatementKind::mul: return compile_register_arithmetic(c, times_entry());
    }
    return fail(c, "   unknown instruction ");
}

int push_structure(Compilation& c, StructureRecord record) {
    if (static_cast<int>(c.structures.size()) >= kStructureCapacity)
        return fail(c, "   structures nested too deeply !");
    record.step = c.step_counter();
    record.line = c.statement_line();
    record.opened = c.statement_range;
    c.structures.push_back(std::move(record));
    return 0;
}

std::optional<StructureRecord> pop_structure(Compilation& c) {
    if (c.structures.empty()) return std::nullopt;
    StructureRecord record = std::move(c.structures.back());
    c.structures.pop_back();
    c.status()[0] = record.tag();
    return record;
}

std::string new_auto_label(Compilation& c) { return "lab" + std::to_string(++c.auto_label_counter); }

std::string StructureRecord::tag() const {
    switch (kind) {
        case StructureKind::for_loop: return "FO" + std::to_string(counter_register);
        case StructureKind::do_loop: return "DO";
        case StructureKind::repeat: return "RE";
        case StructureKind::while_exit: return "WH" + label;
        case StructureKind::if_branch: return "IF" + label;
    }
    return {};
}

std::string structure_word(StructureKind kind) {
    switch (kind) {
        case StructureKind::for_loop: return "FOR";
        case StructureKind::repeat: return "REPEAT";
        case StructureKind::if_branch: return "IF(test)THEN";
        case StructureKind::do_loop: return "DO";
        case StructureKind::while_exit: return "WHILE";
    }
    return {};
}
