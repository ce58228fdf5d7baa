// A loop that counts a register down to zero by hand, as the calculator's
// F L0 to L3 do it by themselves.
#include <algorithm>

#include "analysis/code_facts.h"
#include "optimiser/numbers.h"
#include "optimiser/rewrites.h"

namespace {

const ProgramInstruction& at(const Program& program, int position) {
    return program.instructions[static_cast<std::size_t>(position)];
}

const std::vector<int>& predecessors(const RewriteContext& context, int position) {
    return context.flow.predecessors[static_cast<std::size_t>(position)];
}

// Reached only from the step before, by nothing else, and no start of the program.
bool only_after_previous(const Program& program, const RewriteContext& context, int position) {
    return position > 0 && predecessors(context, position) == std::vector<int>{position - 1} &&
           program.references_to(at(program, position).id) == 0 &&
           !context.flow.entry[static_cast<std::size_t>(position)];
}

bool names_register(std::uint8_t code, int r) {
    const int high = code >> 4, low = code & 15;
    if (high >= 7 && high <= 14) return true;  // through a register: any of them
    return (high == 4 || high == 6) && (low == r || (low == 15 && r == 0));
}

// A whole number the loop instruction counts as the decrement does: 1 to 99999999.
bool counts_alike(const Decimal& value) {
    const Decimal n = normalized(value);
    if (n.negative || n.is_zero() || n.hexadecimal || n.exponent < 0 || n.exponent > 7) return false;
    std::uint32_t unit = 1;
    for (int i = 0; i < 7 - n.exponent; ++i) unit *= 10;
    return n.mantissa % unit == 0;
}

// The number stored into the counter just before the loop: where it begins, or -1.
int number_before(const Program& program, const RewriteContext& context, int store) {
    int first = store - 1;
    if (first < 0 || !code_facts(at(program, first).code).entry_key) return -1;
    while (first > 0 && code_facts(at(program, first - 1).code).entry_key &&
           only_after_previous(program, context, first))
        --first;
    if (!number_begins(program, context, first) || number_end(program, context, first) != store) return -1;
    return first;
}

// The body from start to the decrement: it leaves the counter alone, calls
// nothing, is entered only at its start and left only through the decrement.
bool closed_body(const Program& program, const RewriteContext& context, int start, int decrement, int r) {
    const bool counter_scratch = context.scratch & register_bit(r);
    for (int q = start; q < decrement; ++q) {
        const CodeFacts& facts = code_facts(at(program, q).code);
        if (names_register(at(program, q).code, r) || facts.loop_register == r || !facts.known) return false;
        if (facts.flow == Flow::call || facts.flow == Flow::ret || facts.flow == Flow::computed) return false;
        // At a stop the counter shows as the loop instruction keeps it (00000004.): it must not matter there.
        if (context.flow.may_stop[static_cast<std::size_t>(q)] && !counter_scratch) return false;
        for (const int s : context.flow.successors[static_cast<std::size_t>(q)])
            if (s < start || s > decrement) return false;
    }
    for (int q = start + 1; q <= decrement; ++q) {
        if (context.flow.entry[static_cast<std::size_t>(q)]) return false;
        for (const int p : predecessors(context, q))
            if (p < start || p >= decrement) return false;
    }
    return true;
}

// A register of F L0 to L3 the loop may count in instead of r: one the
// program names nowhere and no check reads, where r is scratch, so what r
// keeps instead of the count matters at no stop. -1 where there is none.
int counting_register(const Program& program, const RewriteContext& context, int r) {
    if (r <= 3) return r;
    if (!(context.scratch & register_bit(r))) return -1;
    for (int k = 0; k <= 3; ++k) {
        if (!(context.free_registers & register_bit(k))) continue;
        bool named = false;
        for (const ProgramInstruction& instruction : program.instructions)
            named |= names_register(instruction.code, k) || code_facts(instruction.code).loop_register == k;
        if (!named) return k;
    }
    return -1;
}

}  // namespace

// Sound: the counter starts at a whole number from 1 to 99999999 and nothing
// else touches it, so F L counts it down with the same jumps as RCL 1 - STO
// F X=0 does; what those leave otherwise (the stack, X1, the counter at 0
// instead of 1) is dead where the loop goes on and where it ends. A counter
// in R4 to RE moves to a free register of R0 to R3, which the proof passes
// over as the optimiser's: the register it leaves is scratch and dead after
// the loop, and nothing between reads it.
std::optional<AppliedRewrite> use_loop_instruction(Program& program, const RewriteContext& context) {
    const int count = static_cast<int>(program.instructions.size());
    for (int p = 0; p + 4 < count; ++p) {
        const std::uint8_t recall = at(program, p).code;
        const int r = recall - Code::recall;
        if (r < 0 || r > 14) continue;
        if (at(program, p + 1).code != Code::one || at(program, p + 2).code != Code::subtract ||
            at(program, p + 3).code != Code::store + r || at(program, p + 4).code != Code::test_zero)
            continue;
        bool straight = context.may_change(program, p);
        for (int q = p + 1; q <= p + 4; ++q) straight &= only_after_previous(program, context, q);
        if (!straight) continue;
        const int start = program.position_of(at(program, p + 4).target);
        if (start < 1 || start > p) continue;
        // Entered only after the counter is set, and again from the decrement.
        std::vector<int> entered = predecessors(context, start);
        std::sort(entered.begin(), entered.end());
        if (entered != std::vector<int>{start - 1, p + 4} || context.flow.entry[static_cast<std::size_t>(start)] ||
            program.references_to(at(program, start).id) != 1)
            continue;
        if (at(program, start - 1).code != Code::store + r || !only_after_previous(program, context, start - 1))
            continue;
        const int first = number_before(program, context, start - 1);
        if (first < 0) continue;
        const KeyedNumber counter = key_in(codes_between(program, first, start - 1));
        if (counter.error || !counts_alike(counter.x)) continue;
        if (!closed_body(program, context, start, p, r)) continue;
        // F L leaves EE a digit of its own, the test X's.
        const LocationSet differs = kStackLocations | location_bit(kX1) | kEntryLocations;
        const LocationSet after = context.live_before_changed(program, p + 5);
        if ((context.live_before_changed(program, start) | after) & differs) continue;
        if (after & register_bit(r)) continue;
        const int k = counting_register(program, context, r);
        if (k < 0) continue;
        std::vector<int> before;
        for (int q = p; q <= p + 4; ++q) before.push_back(at(program, q).id);
        const Target loop_start = at(program, p + 4).target;
        std::vector<int> after_ids{at(program, p).id};
        if (k != r) {
            before.insert(before.begin(), at(program, start - 1).id);
            after_ids.insert(after_ids.begin(), at(program, start - 1).id);
            program.recode(start - 1, static_cast<std::uint8_t>(Code::store + k));
        }
        program.recode(p, kLoopCodes[static_cast<std::size_t>(k)]);
        program.instructions[static_cast<std::size_t>(p)].target = loop_start;
        for (int i = 0; i < 4; ++i) program.remove(p + 1);
        return AppliedRewrite{kCountingLoop, at(program, p).line, before, after_ids, 4, {}, {}};
    }
    return std::nullopt;
}
