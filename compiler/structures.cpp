#include "compiler/structures.h"

#include "compiler/instruction_table.h"
#include "compiler/labels.h"
#include "compiler/operands.h"
#include "compiler/program_memory.h"

namespace {

enum StructureKind {
    kFor = 0, kNext, kDo, kLoop, kRepeat, kUntil, kWhile, kIfThen, kEndIf, kElse, kRegisterArithmetic,
};

int fail(Compilation& c, const char* message) {
    c.status()[2] = message;
    return kStatementFailed;
}

bool has_kind(const std::optional<StructureRecord>& record, std::string_view kind) {
    return record && record->tag.starts_with(kind);
}

// Characters 2 and 3 of a group 5 code string: the step of the direct form.
std::string direct_jump_code(int entry) { return std::string(instruction(entry).code.substr(1, 2)); }

// The test step: the group 5 test entry t with the code of its direct form.
void emit_test(Compilation& c, int test) {
    const int entry = group_start(kJumps) + test;
    emit_step(c, entry, kPrefixF, kNoRegister, direct_jump_code(entry));
}

void emit_goto(Compilation& c) {
    const int entry = group_start(kJumps) + kGotoOffset;
    emit_step(c, entry, kNoPrefix, kNoRegister, direct_jump_code(entry));
}

void emit_address(Compilation& c, int address) { emit_step(c, -address, kNoPrefix, kNoRegister, ""); }

// Opens a structure whose jump goes forward to a new automatic label: the
// label's pending reference names the step after the jump the caller emits next.
int open_forward_jump(Compilation& c, const std::string& kind, std::string& label) {
    label = new_auto_label(c);
    if (const int result = parse_address(c, label); result < 0) return result;
    return push_structure(c, kind + label);
}

int define_auto_label(Compilation& c, const std::string& label) { return define_label(c, label + ":"); }

// A WHILE record on top belongs to the loop below it: both come off together.
std::optional<StructureRecord> pop_loop(Compilation& c, std::string& exit_label) {
    auto record = pop_structure(c);
    if (has_kind(record, "WH")) {
        exit_label = record->tag.substr(2);
        record = pop_structure(c);
    }
    return record;
}

int close_loop(Compilation& c, const StructureRecord& loop, const std::string& exit_label, int jump_entry,
               int prefix, const std::string& code) {
    emit_step(c, jump_entry, prefix, kNoRegister, code);
    emit_address(c, loop.step);
    return exit_label.empty() ? 0 : define_auto_label(c, exit_label);
}

int compile_for(Compilation& c) {
    const std::string operand = c.tokenizer.next_token();
    if (operand.empty()) return fail(c, kUnexpectedEnd);
    const int r = parse_register(c, operand);
    if (r >= kIndirect) return fail(c, "   unavailable indirect addressing with FOR.");
    if (r > 3) return fail(c, "   FOR must be used with registers 0, 1, 2 or 3.");
    if (r < 0) return r;
    return push_structure(c, "FO" + std::to_string(r));
}

int compile_next(Compilation& c) {
    std::string exit_label;
    const auto loop = pop_loop(c, exit_label);
    if (!has_kind(loop, "FO")) return fail(c, "   NEXT without FOR.");
    const int r = loop->tag.back() - '0';
    return close_loop(c, *loop, exit_label, group_start(kLoops) + r, kPrefixF, "");
}

int compile_loop(Compilation& c) {
    std::string exit_label;
    const auto loop = pop_loop(c, exit_label);
    if (!has_kind(loop, "DO")) return fail(c, "   LOOP without DO.");
    const int entry = group_start(kJumps) + kGotoOffset;
    return close_loop(c, *loop, exit_label, entry, kNoPrefix, direct_jump_code(entry));
}

int compile_until(Compilation& c, int test) {
    const auto loop = pop_structure(c);
    if (!has_kind(loop, "RE")) return fail(c, "   UNTIL without REPEAT.");
    emit_test(c, test);
    emit_address(c, loop->step);
    return 0;
}

int compile_while(Compilation& c, int test) {
    const bool in_loop = !c.structures.empty() &&
                         (c.structures.back().tag.starts_with("DO") || c.structures.back().tag.starts_with("FO"));
    if (!in_loop) return fail(c, "   WHILE without FOR or DO.");
    std::string exit_label;
    if (const int result = open_forward_jump(c, "WH", exit_label); result != 0) return result;
    emit_test(c, test);
    emit_address(c, 0);
    return 0;
}

int compile_if_then(Compilation& c, int test) {
    std::string end_label;
    if (const int result = open_forward_jump(c, "IF", end_label); result != 0) return result;
    emit_test(c, test);
    emit_address(c, 0);
    return 0;
}

int compile_end_if(Compilation& c) {
    const auto branch = pop_structure(c);
    if (!has_kind(branch, "IF")) return fail(c, "   ENDIF without IF.");
    return define_auto_label(c, branch->tag.substr(2));
}

int compile_else(Compilation& c) {
    const auto branch = pop_structure(c);
    if (!has_kind(branch, "IF")) return fail(c, "   ELSE without IF.");
    std::string end_label;
    if (const int result = open_forward_jump(c, "IF", end_label); result != 0) return result;
    emit_goto(c);
    emit_address(c, 0);
    // The failed test of the IF now lands on the first step of the ELSE part.
    return define_auto_label(c, branch->tag.substr(2));
}

// SUM r is RCL r + STO r, MUL r is RCL r * STO r; the K forms for "(r)".
int compile_register_arithmetic(Compilation& c, int operation_offset) {
    const std::string operand = c.tokenizer.next_token();
    if (operand.empty()) return fail(c, kUnexpectedEnd);
    const int r = parse_register(c, operand);
    if (r < 0) return r;
    const int rcl = group_start(kRegisters) + kRclOffset;
    const int sto = group_start(kRegisters) + kStoOffset;
    const bool indirect = r >= kIndirect;
    const std::size_t digit = indirect ? 1 : 0;
    const int prefix = indirect ? kPrefixK : kNoPrefix;
    emit_step(c, rcl, prefix, r, std::string(1, instruction(rcl).code[digit]));
    emit_step(c, group_start(kPlainKeys) + operation_offset, kNoPrefix, kNoRegister, "");
    emit_step(c, sto, prefix, r, std::string(1, instruction(sto).code[digit]));
    return 0;
}

int code_number(std::string_view code, std::size_t from, std::size_t length) {
    int value = 0;
    for (std::size_t i = from; i < from + length && i < code.size(); ++i) value = value * 10 + (code[i] - '0');
    return value;
}

}  // namespace

int compile_structure(Compilation& c, int index) {
    const std::string_view code = instruction(index).code;
    const int kind = code_number(code, 0, 2);
    const int test = code_number(code, 2, 1);
    switch (kind) {
        case kFor: return compile_for(c);
        case kNext: return compile_next(c);
        case kDo: return push_structure(c, "DO");
        case kLoop: return compile_loop(c);
        case kRepeat: return push_structure(c, "RE");
        case kUntil: return compile_until(c, test);
        case kWhile: return compile_while(c, test);
        case kIfThen: return compile_if_then(c, test);
        case kEndIf: return compile_end_if(c);
        case kElse: return compile_else(c);
        case kRegisterArithmetic: return compile_register_arithmetic(c, code_number(code, 2, 2));
        default: return fail(c, "   unknown instruction ");
    }
}

int push_structure(Compilation& c, const std::string& tag) {
    if (static_cast<int>(c.structures.size()) >= kStructureCapacity)
        return fail(c, "   structures nested too deeply !");
    c.structures.push_back(StructureRecord{tag, c.step_counter()});
    return 0;
}

std::optional<StructureRecord> pop_structure(Compilation& c) {
    if (c.structures.empty()) return std::nullopt;
    StructureRecord record = std::move(c.structures.back());
    c.structures.pop_back();
    c.status()[0] = record.tag;
    return record;
}

std::string new_auto_label(Compilation& c) { return "lab" + std::to_string(++c.auto_label_counter); }

std::string structure_word(const std::string& tag) {
    const std::string kind = tag.substr(0, 2);
    if (kind == "FO") return "FOR";
    if (kind == "RE") return "REPEAT";
    if (kind == "IF") return "IF(test)THEN";
    if (kind == "DO") return "DO";
    if (kind == "WH") return "WHILE";
    return kind;
}
