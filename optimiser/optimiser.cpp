#include "optimiser/optimiser.h"

#include <cstdio>

#include "analysis/flow.h"
#include "analysis/liveness.h"

namespace {

// In this order: first what makes code unreachable, then what it leaves.
constexpr RewritePass kPasses[] = {
    remove_unreachable_code,   thread_jump_chain,    remove_jump_to_next,         return_instead_of_jump,
    stop_instead_of_jump,      jump_instead_of_call, invert_test_over_jump,       share_tail_before_jump,
    use_loop_instruction,      key_number_shorter,   replace_by_shorter_sequence, drop_recall_of_x,
    keep_value_on_stack,       return_for_step_01,   share_tail_by_jump,          share_tail_by_call,
    keep_constant_in_register,
};

constexpr int kMostRewrites = 2000;

std::string two_digit_address(int address) {
    char text[8];
    if (address >= 100 && address <= 104)
        std::snprintf(text, sizeof text, "A%d", address - 100);
    else
        std::snprintf(text, sizeof text, "%02d", address);
    return text;
}

std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The registers the program's steps name, all of them where one names a register through another.
LocationSet registers_named(const Program& program) {
    LocationSet set = 0;
    for (const ProgramInstruction& instruction : program.instructions) {
        const int high = instruction.code >> 4;
        if (high == 0xB || high == 0xD) return kRegisterLocations;  // K STO, K RCL
        if (instruction.code >= 0x40 && high != 5 && (instruction.code & 15) != 15)
            set |= register_bit(instruction.code & 15);
    }
    return set;
}

}  // namespace

std::string describe_instructions(const Program& program, const std::vector<int>& ids) {
    const LaidOut laid_out = lay_out(program);
    std::string text;
    for (const int id : ids) {
        const int position = program.position_of(id);
        if (position < 0) continue;
        const ProgramInstruction& instruction = program.instructions[static_cast<std::size_t>(position)];
        std::string one = two_digit_address(laid_out.addresses[static_cast<std::size_t>(position)]) + " " +
                          trimmed(instruction.step.keys);
        if (instruction.has_operand) {
            const int at = laid_out.addresses[static_cast<std::size_t>(position)] + 1;
            if (at < static_cast<int>(laid_out.steps.size())) {
                const std::uint8_t byte = laid_out.steps[static_cast<std::size_t>(at)].code;
                one += " " + two_digit_address(step_of_byte(byte));
            }
        }
        text += (text.empty() ? "" : "; ") + one;
    }
    return text.empty() ? "nothing" : text;
}

Optimised optimise_program(const Program& program, const OptimiseOptions& given) {
    Optimised out{program, {}};
    // Free for a rewrite to take: named nowhere in the program, not even in code no path reaches.
    OptimiseOptions options = given;
    options.free_registers &= ~registers_named(program);
    for (int round = 0; round < kMostRewrites; ++round) {
        if (options.rewrite_limit >= 0 && static_cast<int>(out.rewrites.size()) >= options.rewrite_limit) break;
        const FlowAnalysis flow = analyse_flow(out.program);
        const std::vector<LocationSet> live = live_locations(out.program, flow, options.scratch);
        const RewriteContext context{flow, live, options.scratch, options.free_registers};
        const Program before = out.program;
        bool applied = false;
        for (const RewritePass pass : kPasses) {
            auto rewrite = pass(out.program, context);
            if (!rewrite) continue;
            rewrite->before_text = describe_instructions(before, rewrite->before);
            rewrite->after_text = describe_instructions(out.program, rewrite->after);
            out.rewrites.push_back(std::move(*rewrite));
            applied = true;
            break;
        }
        if (!applied) break;
    }
    // Last, once each: afterwards jumps land inside an instruction or are computed.
    for (const RewritePass pass : {jump_into_address_step, jump_through_register}) {
        if (options.rewrite_limit >= 0 && static_cast<int>(out.rewrites.size()) >= options.rewrite_limit) break;
        const FlowAnalysis flow = analyse_flow(out.program);
        const std::vector<LocationSet> live = live_locations(out.program, flow, options.scratch);
        const Program before = out.program;
        if (auto rewrite = pass(out.program, RewriteContext{flow, live, options.scratch, options.free_registers})) {
            rewrite->before_text = describe_instructions(before, rewrite->before);
            rewrite->after_text = describe_instructions(out.program, rewrite->after);
            out.rewrites.push_back(std::move(*rewrite));
        }
    }
    out.claimed = registers_named(out.program) & options.free_registers;
    return out;
}
