// The published trick of an address step that is also the code of an
// instruction: a jump to it runs that code and goes on after the jump.
#include "analysis/code_facts.h"
#include "optimiser/rewrites.h"

namespace {

const ProgramInstruction& at(const Program& program, int position) {
    return program.instructions[static_cast<std::size_t>(position)];
}

// A code that runs alone and goes on to the next step.
bool runs_alone(std::uint8_t code) {
    const CodeFacts& facts = code_facts(code);
    return facts.known && facts.flow == Flow::next && !facts.address_follows;
}

// Jumped to only: the step before it does not go on into it.
bool only_jumped_to(const Program& program, const RewriteContext& context, int position) {
    if (position == 0 || context.flow.entry[static_cast<std::size_t>(position)]) return false;
    const Flow before = code_facts(at(program, position - 1).code).flow;
    return before == Flow::go_to || before == Flow::ret || before == Flow::hang;
}

}  // namespace

// Sound: the jumps that went to "c; GOTO N" go to the address step of a jump
// whose byte is c and after which N comes; running the byte does what c did,
// and the program goes on at N. The byte is checked once the addresses are
// worked out again.
std::optional<AppliedRewrite> jump_into_address_step(Program& program, const RewriteContext& context) {
    if (program.addresses_fixed() || context.flow.returns_to_step_01 || !context.flow.exact) return std::nullopt;
    const int count = static_cast<int>(program.instructions.size());
    const LaidOut laid_out = lay_out(program);
    for (int q = 1; q + 1 < count; ++q) {
        const std::uint8_t code = at(program, q).code;
        const ProgramInstruction& jump = at(program, q + 1);
        if (!runs_alone(code) || !only_jumped_to(program, context, q) || jump.code != Code::go_to ||
            !jump.has_operand || program.references_to(jump.id) != 0 ||
            context.flow.entry[static_cast<std::size_t>(q) + 1])
            continue;
        for (int j = 0; j < count; ++j) {
            const ProgramInstruction& host = at(program, j);
            if (!host.has_operand || j == q + 1 || !(program.target_at(j + 1) == jump.target)) continue;
            // Without the GOTO after c, the entry keys at N meet what c leaves them.
            if (context.live_before_changed(program, j + 1) & kEntryLocations) continue;
            const std::size_t operand_step =
                static_cast<std::size_t>(laid_out.addresses[static_cast<std::size_t>(j)]) + 1;
            if (laid_out.steps[operand_step].code != code) continue;
            Program candidate = program;
            const int host_id = host.id, block_id = at(program, q).id;
            for (ProgramInstruction& instruction : candidate.instructions)
                if (instruction.has_operand && instruction.target.kind == Target::Kind::instruction &&
                    instruction.target.id == block_id)
                    instruction.target = Target{Target::Kind::operand, host_id, 0};
            candidate.remove(q + 1);
            candidate.remove(q);
            // The byte must still be the code once the steps after the block have moved up.
            const LaidOut moved = lay_out(candidate);
            const int host_position = candidate.position_of(host_id);
            if (moved.steps[static_cast<std::size_t>(moved.addresses[static_cast<std::size_t>(host_position)]) + 1]
                    .code != code)
                continue;
            const AppliedRewrite rewrite{
                kAddressAsInstruction, at(program, q).line, {block_id, jump.id, host_id}, {host_id}, 3, {}, {}};
            program = std::move(candidate);
            return rewrite;
        }
    }
    return std::nullopt;
}
