/*
 * Decides whether a register can carry one extra value through a program, and which steps a run
 * may meet before that value is stored. jump_through_register asks ways_known_for_a_kept_value
 * first, then free_plain_register, then reached_without per candidate store position. All of them
 * only read the program and its flow, so answers go stale once either changes.
 */
#include "optimiser/free_register.h"

#include "analysis/code_facts.h"

bool names_register(const Program& program, int r) {
    for (const ProgramInstruction& instruction : program.instructions) {
        const int high = instruction.code >> 4, low = instruction.code & 15;
        // Code 0x47 splits into 4 and 7, so it names register 7.
        if ((high == 4 || high == 6) && low == r) return true;
        if (high == 0xB || high == 0xD) return true;  // K STO, K RCL: any register
    }
    return false;
}

int free_plain_register(const Program& program, const RewriteContext& context) {
    // One K STO or K RCL anywhere rules out every r, giving -1.
    for (int r = kFirstPlainRegister; r <= kLastPlainRegister; ++r)
        if ((context.free_registers & register_bit(r)) && !names_register(program, r)) return r;
    return -1;
}

bool ways_known_for_a_kept_value(const Program& program, const RewriteContext& context) {
    if (program.addresses_fixed() || !context.flow.exact ||
        (context.flow.returns_to_step_01 && context.flow.step_01 < 0))
        return false;
    for (const ProgramInstruction& instruction : program.instructions)
        if (code_facts(instruction.code).flow == Flow::computed ||
            (instruction.has_operand && instruction.target.kind != Target::Kind::instruction &&
             instruction.target.kind != Target::Kind::end))
            return false;
    return true;
}

std::vector<bool> reached_without(const Program& program, const RewriteContext& context, int position) {
    const int end = static_cast<int>(program.instructions.size());
    // The extra slot stands for running past the last instruction.
    std::vector<bool> seen(static_cast<std::size_t>(end) + 1);
    std::vector<int> open;
    // position is never pushed, so its own slot stays false.
    for (int p = 0; p <= end; ++p)
        if ((p == 0 || context.flow.entry[static_cast<std::size_t>(p)]) && p != position) open.push_back(p);
    if (context.flow.returns_to_step_01 && context.flow.step_01 != position) open.push_back(context.flow.step_01);
    while (!open.empty()) {
        const int p = open.back();
        open.pop_back();
        // Drops a negative step_01; the seen test ends loops.
        if (p < 0 || seen[static_cast<std::size_t>(p)]) continue;
        seen[static_cast<std::size_t>(p)] = true;
        if (p == end) continue;
        for (const int s : context.flow.successors[static_cast<std::size_t>(p)])
            if (s != position) open.push_back(s);
    }
    return seen;
}
