// What X holds where an instruction starts, as far as it is one of the
// registers' values on every path there.
#include "analysis/code_facts.h"
#include "calculator/code_table.h"
#include "optimiser/rewrites.h"

namespace {

using RegisterSet = std::uint16_t;
constexpr RegisterSet kEveryRegister = 0x7FFF;

const ProgramInstruction& at(const Program& program, int position) {
    return program.instructions[static_cast<std::size_t>(position)];
}

// The registers X equals after the step, given those it equals before.
RegisterSet equal_after(std::uint8_t code, RegisterSet before, bool may_stop) {
    // At a stop a person may type anything before R/S.
    if (may_stop) return 0;
    const CodeRow& row = code_row(code);
    const RegisterSet r = static_cast<RegisterSet>(1u << row.register_number);
    switch (row.handler) {
        case Handler::store: return before | r;
        case Handler::recall: return (before & r) ? before : r;
        case Handler::loop: return before & static_cast<RegisterSet>(~(1u << row.operation.counter));
        case Handler::enter:
        case Handler::test:
        case Handler::go_to:
        case Handler::go_sub:
        case Handler::return_from_subroutine:
        case Handler::nothing: return before;
        // X changes, or a register does that X may equal.
        case Handler::digit:
        case Handler::point:
        case Handler::change_sign:
        case Handler::enter_exponent:
        case Handler::clear_x:
        case Handler::recall_last_x:
        case Handler::swap:
        case Handler::rotate:
        case Handler::push_pi:
        case Handler::copy_y:
        case Handler::binary:
        case Handler::raise:
        case Handler::unary:
        case Handler::arithmetic_unary:
        case Handler::unary_angle:
        case Handler::exact_unary:
        case Handler::random_number:
        case Handler::logical:
        case Handler::larger:
        case Handler::error:
        case Handler::unsupported:
        case Handler::stop:
        case Handler::hang:
        case Handler::indirect_test:
        case Handler::indirect_go_to:
        case Handler::indirect_go_sub:
        case Handler::indirect_store:
        case Handler::indirect_recall: return 0;
    }
    return 0;
}

// Per instruction, the registers X equals on every path into it.
std::vector<RegisterSet> registers_in_x(const Program& program, const FlowAnalysis& flow) {
    const int count = static_cast<int>(program.instructions.size());
    std::vector<RegisterSet> in(static_cast<std::size_t>(count) + 1, kEveryRegister);
    for (int p = 0; p <= count; ++p)
        if (flow.entry[static_cast<std::size_t>(p)] || flow.predecessors[static_cast<std::size_t>(p)].empty())
            in[static_cast<std::size_t>(p)] = 0;
    for (bool changed = true; changed;) {
        changed = false;
        for (int p = 0; p < count; ++p) {
            const RegisterSet out = equal_after(at(program, p).code, in[static_cast<std::size_t>(p)],
                                                flow.may_stop[static_cast<std::size_t>(p)]);
            for (const int s : flow.successors[static_cast<std::size_t>(p)]) {
                const RegisterSet met = in[static_cast<std::size_t>(s)] & out;
                if (met != in[static_cast<std::size_t>(s)]) {
                    in[static_cast<std::size_t>(s)] = met;
                    changed = true;
                }
            }
        }
    }
    return in;
}

}  // namespace

// Sound: X holds the register's value already; recalling it only pushes a
// copy up the stack and ends the number entry, and neither is used after it.
std::optional<AppliedRewrite> drop_recall_of_x(Program& program, const RewriteContext& context) {
    const std::vector<RegisterSet> in_x = registers_in_x(program, context.flow);
    const LocationSet pushed = location_bit(kY) | location_bit(kZ) | location_bit(kT) | kEntryLocations;
    for (int p = 0; p < static_cast<int>(program.instructions.size()); ++p) {
        const CodeRow& row = code_row(at(program, p).code);
        if (row.handler != Handler::recall || !(in_x[static_cast<std::size_t>(p)] & (1u << row.register_number)))
            continue;
        if (!context.may_change(program, p) || context.flow.entry[static_cast<std::size_t>(p)]) continue;
        // RCL shows what it recalls: 0 for a value below 1E-99, a stop for one too large; and
        // it recalls a negative zero as 0.
        if (!context.x_showable(p) || (context.flow.negative_zero[static_cast<std::size_t>(p)] & location_bit(kX)))
            continue;
        if (context.live_before_changed(program, p + 1) & pushed) continue;
        const ProgramInstruction removed = at(program, p);
        program.remove(p);
        return AppliedRewrite{kRecallOfX, removed.line, {removed.id}, {}, 1, {}, {}};
    }
    return std::nullopt;
}
