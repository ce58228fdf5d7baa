// A value stored only to be recalled after steps that push one value above
// it: it stays on the stack instead, X<>Y bringing it back.
#include "analysis/code_facts.h"
#include "optimiser/rewrites.h"

namespace {

const ProgramInstruction& at(const Program& program, int position) {
    return program.instructions[static_cast<std::size_t>(position)];
}

int count(const Program& program) { return static_cast<int>(program.instructions.size()); }

// Reached only from the step before, by no jump, and no start by hand.
bool only_after_previous(const Program& program, const RewriteContext& context, int position) {
    const std::size_t p = static_cast<std::size_t>(position);
    return program.references_to(at(program, position).id) == 0 && !context.flow.entry[p] &&
           context.flow.predecessors[p] == std::vector<int>{position - 1};
}

// For each location after the steps from first to last, the locations before them it comes from.
Sources composed(const Program& program, int first, int last) {
    Sources sources{};
    for (int l = 0; l < kLocationCount; ++l) sources[static_cast<std::size_t>(l)] = location_bit(l);
    for (int p = first; p <= last; ++p) {
        const StepEffect& effect = step_effect(at(program, p).code);
        Sources next{};
        for (int l = 0; l < kLocationCount; ++l)
            for (int s = 0; s < kLocationCount; ++s)
                if (effect.sources[static_cast<std::size_t>(l)] & location_bit(s))
                    next[static_cast<std::size_t>(l)] |= sources[static_cast<std::size_t>(s)];
        sources = next;
    }
    return sources;
}

// The steps between the store and the recall: straight on, none that may
// stop where the register is not scratch (it would show there), none that
// reads or names the register.
bool straight_between(const Program& program, const RewriteContext& context, int store, int recall, int r) {
    for (int p = store + 1; p <= recall; ++p) {
        const ProgramInstruction& instruction = at(program, p);
        const CodeFacts& facts = code_facts(instruction.code);
        if (!only_after_previous(program, context, p) || !facts.known || instruction.has_operand) return false;
        // A stop shows the register unless it is scratch; the stack there is as before.
        const bool stop_shows_register =
            context.flow.may_stop[static_cast<std::size_t>(p)] && !(context.scratch & register_bit(r));
        if (p < recall && (facts.flow != Flow::next || stop_shows_register)) return false;
        const int high = instruction.code >> 4;
        if (p < recall && (high == 4 || high == 6) && (instruction.code & 15) == r) return false;
        if (high >= 7 && high <= 14) return false;  // through a register: any of them
    }
    return true;
}

}  // namespace

// Sound: the steps between run as before on the same stack (the store
// changed nothing there) and leave X's value in Y, so X<>Y gives X and Y as
// RCL did. What differs: the register, which is dead from the recall on and
// read nowhere between, shown at no stop between unless scratch; Z, T and X1 (X<>Y keeps its X there), dead
// after it; what the two leave the entry keys, dead after it. RCL shows X: the
// value is one the display shows (no value below 1E-99, none too large, no
// -0, which RCL gives back as 0), so RCL changes nothing there and cannot stop.
std::optional<AppliedRewrite> keep_value_on_stack(Program& program, const RewriteContext& context) {
    constexpr LocationSet kDiffers = location_bit(kZ) | location_bit(kT) | location_bit(kX1) | kEntryLocations;
    for (int store = 0; store + 2 < count(program); ++store) {
        const int r = at(program, store).code - Code::store;
        if (r < 0 || r > 14 || !context.may_change(program, store)) continue;
        const std::size_t s = static_cast<std::size_t>(store);
        if ((context.flow.unshowable[s] | context.flow.negative_zero[s]) & location_bit(kX)) continue;
        // Without the store the steps after it meet the entry state from before it.
        if (context.live_before_changed(program, store + 1) & kEntryLocations) continue;
        for (int recall = store + 2; recall < count(program); ++recall) {
            if (at(program, recall).code != Code::recall + r) continue;
            if (!straight_between(program, context, store, recall, r)) break;
            const Sources between = composed(program, store + 1, recall - 1);
            if (between[kY] != location_bit(kX)) break;
            const LocationSet after = context.live_before_changed(program, recall + 1);
            if (after & (kDiffers | register_bit(r))) break;
            const int store_id = at(program, store).id, recall_id = at(program, recall).id;
            const int line = at(program, store).line;
            program.recode(recall, Code::swap);
            program.remove(store);
            return AppliedRewrite{kValueKeptOnStack, line, {store_id, recall_id}, {recall_id}, 1, {}, {}};
        }
    }
    return std::nullopt;
}
