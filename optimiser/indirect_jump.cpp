// The published trick of a jump through a register: once R7 holds 42, K GOTO 7
// is one step where GOTO 42 is two, and so are K GOSUB 7 and the K tests.
#include <algorithm>

#include "analysis/code_facts.h"
#include "optimiser/free_register.h"
#include "optimiser/rewrites.h"

namespace {

const ProgramInstruction& at(const Program& program, int position) {
    return program.instructions[static_cast<std::size_t>(position)];
}

int count(const Program& program) { return static_cast<int>(program.instructions.size()); }

// The K form through register r of a jump, a call or a test; 0 for the others.
std::uint8_t through_register(std::uint8_t code, int r) {
    switch (code) {
        case Code::go_to: return static_cast<std::uint8_t>(0x80 + r);
        case Code::go_sub: return static_cast<std::uint8_t>(0xA0 + r);
        case 0x57: return static_cast<std::uint8_t>(0x70 + r);  // F X<>0
        case 0x59: return static_cast<std::uint8_t>(0x90 + r);  // F X>=0
        case 0x5C: return static_cast<std::uint8_t>(0xC0 + r);  // F X<0
        case Code::test_zero: return static_cast<std::uint8_t>(0xE0 + r);
        default: return 0;
    }
}

bool has_register_form(std::uint8_t code) { return through_register(code, kFirstPlainRegister) != 0; }

// The jumps to one instruction the K form may stand for: where the program
// goes on after it, what it leaves the entry keys does not matter.
std::vector<int> jumps_to(const Program& program, const RewriteContext& context, int target_id) {
    constexpr LocationSet kLeftForEntryKeys = location_bit(kTyped) | location_bit(kFresh);
    std::vector<int> jumps;
    const int target = program.position_of(target_id);
    for (int p = 0; p < count(program); ++p) {
        const ProgramInstruction& jump = at(program, p);
        if (!jump.has_operand || jump.target.kind != Target::Kind::instruction || jump.target.id != target_id ||
            !has_register_form(jump.code) || !context.may_change(program, p))
            continue;
        if ((context.live_before_changed(program, target) | context.live_before_changed(program, p + 1)) &
            kLeftForEntryKeys)
            continue;
        // A test that holds shows X: the K test is kept to values the display shows.
        if (code_facts(jump.code).flow == Flow::test &&
            (!context.x_showable(p) || (context.flow.negative_zero[static_cast<std::size_t>(p)] & location_bit(kX))))
            continue;
        jumps.push_back(p);
    }
    return jumps;
}

// A place for the number and its store (what jumped there jumps to them):
// no start by hand, no number being typed, and what the number pushes up the
// stack and leaves the entry keys is dead.
bool room_for_store(const Program& program, const RewriteContext& context, int position) {
    const std::size_t p = static_cast<std::size_t>(position);
    if (position < 1 || position >= count(program) || !context.may_change(program, position)) return false;
    if (context.flow.entry[p] || context.flow.typing_possible[p]) return false;
    // A digit does not show X as it pushes it up: one the display cannot show moves on unseen.
    return !(context.live_before_changed(program, position) & (kStackLocations | kEntryLocations));
}

// The program with the number and its store before position and the jumps
// through r; nothing where the target is past 99, which no register can name
// in two digits, or its address moves with the number's own length.
std::optional<Program> with_jumps_through(const Program& program, int position, int r, int target_id,
                                          const std::vector<int>& jumps) {
    for (int digits = 2; digits >= 1; --digits) {
        Program candidate = program;
        const int line = at(program, position).line;
        for (const int p : jumps) candidate.recode(p, through_register(at(program, p).code, r));
        const int before_id = at(program, position).id;
        candidate.insert(position, Code::store + r, line);
        for (int d = 0; d < digits; ++d) candidate.insert(position, Code::zero, line);
        const Target first = candidate.target_at(position);
        for (ProgramInstruction& instruction : candidate.instructions)
            if (instruction.has_operand && instruction.target.kind == Target::Kind::instruction &&
                instruction.target.id == before_id && instruction.id != first.id)
                instruction.target = first;
        for (PlacedLabel& label : candidate.labels)
            if (label.target.kind == Target::Kind::instruction && label.target.id == before_id) label.target = first;
        const LaidOut laid_out = lay_out(candidate);
        const int address = laid_out.addresses[static_cast<std::size_t>(candidate.position_of(target_id))];
        if (address > 99 || (address < 10) != (digits == 1)) continue;
        if (digits == 2) candidate.recode(position, static_cast<std::uint8_t>(address / 10));
        candidate.recode(position + digits - 1, static_cast<std::uint8_t>(address % 10));
        return candidate;
    }
    return std::nullopt;
}

}  // namespace

// Sound: the register is free (the program never names it, no check reads
// it, the proof passes over it), every run stores the target's address in it
// before any of the jumps, and nothing changes it afterwards; K GOTO, K GOSUB
// and the K tests through R7 to RE go where the direct forms go (verified on
// the calculator) and leave the register as a counter of the same address.
// The number is keyed where the stack it pushes and the entry state it leaves
// are dead. Last, once: afterwards the jumps are computed, which the other
// rewrites do not follow.
std::optional<AppliedRewrite> jump_through_register(Program& program, const RewriteContext& context) {
    if (!ways_known_for_a_kept_value(program, context)) return std::nullopt;
    const int r = free_plain_register(program, context);
    if (r < 0) return std::nullopt;

    // The target and the place of the store that save the most once the number and the store
    // are paid for: the jumps to it that every run comes to only after the store.
    std::optional<Program> best;
    AppliedRewrite rewrite{kJumpThroughRegister, 0, {}, {}, 0, {}, {}};
    std::vector<int> targets;
    for (const ProgramInstruction& instruction : program.instructions)
        if (instruction.has_operand && instruction.target.kind == Target::Kind::instruction)
            targets.push_back(instruction.target.id);
    std::sort(targets.begin(), targets.end());
    targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
    std::vector<std::vector<int>> jumps_of;
    for (const int target_id : targets) jumps_of.push_back(jumps_to(program, context, target_id));
    for (int position = 1; position < count(program); ++position) {
        if (!room_for_store(program, context, position)) continue;
        const std::vector<bool> seen = reached_without(program, context, position);
        for (std::size_t t = 0; t < targets.size(); ++t) {
            std::vector<int> jumps;
            for (const int j : jumps_of[t])
                if (!seen[static_cast<std::size_t>(j)]) jumps.push_back(j);
            // One digit and the store at least.
            if (static_cast<int>(jumps.size()) - 2 <= rewrite.steps_saved) continue;
            std::optional<Program> candidate = with_jumps_through(program, position, r, targets[t], jumps);
            if (!candidate) continue;
            const int saved = program.length() - candidate->length();
            if (saved <= rewrite.steps_saved) continue;
            rewrite.steps_saved = saved;
            rewrite.line = at(program, jumps.front()).line;
            rewrite.before.clear();
            for (const int p : jumps) rewrite.before.push_back(at(program, p).id);
            rewrite.after = rewrite.before;
            const int inserted = candidate->length() - program.length() + static_cast<int>(jumps.size());
            for (int i = 0; i < inserted; ++i)
                rewrite.after.push_back(candidate->instructions[static_cast<std::size_t>(position + i)].id);
            best = std::move(candidate);
        }
    }
    if (!best) return std::nullopt;
    program = std::move(*best);
    return rewrite;
}
