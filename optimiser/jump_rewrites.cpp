// The rewrites of jumps, calls and returns, and of code no path reaches.
#include <set>

#include "analysis/code_facts.h"
#include "optimiser/rewrites.h"

namespace {

const ProgramInstruction& at(const Program& program, int position) {
    return program.instructions[static_cast<std::size_t>(position)];
}

int count(const Program& program) { return static_cast<int>(program.instructions.size()); }

Flow flow_of(const Program& program, int position) { return code_facts(at(program, position).code).flow; }

bool is_goto(const Program& program, int position) {
    return position < count(program) && at(program, position).code == Code::go_to && at(program, position).has_operand;
}

int target_position(const Program& program, int position) {
    const ProgramInstruction& instruction = at(program, position);
    return instruction.has_operand ? program.position_of(instruction.target) : -1;
}

AppliedRewrite applied(const char* name, const ProgramInstruction& where, std::vector<int> before,
                       std::vector<int> after, int saved) {
    return AppliedRewrite{name, where.line, std::move(before), std::move(after), saved, {}, {}};
}

constexpr LocationSet kEntryState = kEntryLocations;
// What jumps and tests differ in among themselves: what they leave the entry keys.
constexpr LocationSet kLeftForEntryKeys = location_bit(kTyped) | location_bit(kFresh);

}  // namespace

bool RewriteContext::may_change(const Program& program, int position) const {
    if (program.addresses_fixed()) return false;
    if (!flow.returns_to_step_01) return true;
    return flow.step_01 >= 0 && position > flow.step_01;
}

// Sound: a GOTO does nothing but go on at its target, and what jumps to it
// has already ended the number being typed, as the GOTO would. Moves no
// step; changes none where an address step is run as an instruction.
std::optional<AppliedRewrite> thread_jump_chain(Program& program, const RewriteContext& context) {
    // Where an address step is run as an instruction (a jump into it, B/O to
    // 01), what it runs may be a jump that reads the steps after it: no
    // address byte is safe to change.
    for (const ProgramInstruction& instruction : program.instructions)
        if (instruction.has_operand && instruction.target.kind == Target::Kind::fixed) return std::nullopt;
    if (context.flow.returns_to_step_01 && context.flow.step_01 < 0) return std::nullopt;
    for (int p = 0; p < count(program); ++p) {
        ProgramInstruction& jump = program.instructions[static_cast<std::size_t>(p)];
        if (!jump.has_operand || jump.target.kind != Target::Kind::instruction) continue;
        Target end = jump.target;
        std::set<int> seen{jump.id};
        for (int t = program.position_of(end); t >= 0 && is_goto(program, t);) {
            const Target next = at(program, t).target;
            if (next.kind == Target::Kind::fixed || !seen.insert(at(program, t).id).second) break;
            end = next;
            t = program.position_of(end);
        }
        if (end == jump.target) continue;
        // F L leaves EE a digit of its own where the GOTO would leave X's.
        if (code_facts(jump.code).flow == Flow::loop &&
            (context.live_before_changed(program, program.position_of(end)) & kLeftForEntryKeys))
            continue;
        jump.target = end;
        return applied(kJumpToJump, jump, {jump.id}, {jump.id}, 0);
    }
    return std::nullopt;
}

// Sound: both ways of the test, or the GOTO, go on at the next step; what
// is lost is the end of number entry, which the next step does not depend on,
// however it is reached (a start there by hand included).
std::optional<AppliedRewrite> remove_jump_to_next(Program& program, const RewriteContext& context) {
    for (int p = 0; p < count(program); ++p) {
        const Flow flow = flow_of(program, p);
        if ((flow != Flow::go_to && flow != Flow::test) || !at(program, p).has_operand) continue;
        if (!(at(program, p).target == program.target_at(p + 1)) || !context.may_change(program, p)) continue;
        if (context.live_before_changed(program, p + 1) & kEntryState) continue;
        // A test that holds shows X: a value below 1E-99 becomes 0 there, one too large stops.
        if (flow == Flow::test && !context.x_showable(p)) continue;
        const ProgramInstruction removed = at(program, p);
        program.remove(p);
        return applied(kJumpToNext, removed, {removed.id}, {}, removed.size());
    }
    return std::nullopt;
}

// Sound: no run of the program, from any of its starts or stops, comes there.
std::optional<AppliedRewrite> remove_unreachable_code(Program& program, const RewriteContext& context) {
    for (int p = 0; p < count(program); ++p) {
        if (context.flow.reached[static_cast<std::size_t>(p)] || !context.may_change(program, p)) continue;
        int end = p;
        while (end < count(program) && !context.flow.reached[static_cast<std::size_t>(end)]) ++end;
        const ProgramInstruction first = at(program, p);
        std::vector<int> removed;
        int saved = 0;
        for (int i = p; i < end; ++i) {
            removed.push_back(at(program, i).id);
            saved += at(program, i).size();
        }
        for (int i = p; i < end; ++i) program.remove(p);
        return applied(kUnreachable, first, removed, {}, saved);
    }
    return std::nullopt;
}

// Sound: GOTO then RTN returns as RTN alone does, from the same return stack.
std::optional<AppliedRewrite> return_instead_of_jump(Program& program, const RewriteContext& context) {
    for (int p = 0; p < count(program); ++p) {
        if (!is_goto(program, p) || !context.may_change(program, p)) continue;
        const int t = target_position(program, p);
        if (t < 0 || t >= count(program) || at(program, t).code != Code::return_from_subroutine) continue;
        program.recode(p, Code::return_from_subroutine);
        return applied(kJumpToReturn, at(program, p), {at(program, p).id}, {at(program, p).id}, 1);
    }
    return std::nullopt;
}

// Sound: the stop shows the same, and R/S goes on at the same step after
// either R/S, or past the program's end, which is no part of its behaviour.
std::optional<AppliedRewrite> stop_instead_of_jump(Program& program, const RewriteContext& context) {
    for (int p = 0; p < count(program); ++p) {
        if (!is_goto(program, p) || !context.may_change(program, p)) continue;
        const int t = target_position(program, p);
        if (t < 0 || t >= count(program) || at(program, t).code != Code::stop) continue;
        if (t + 1 < count(program) && !(program.target_at(t + 1) == program.target_at(p + 1))) continue;
        program.recode(p, Code::stop);
        return applied(kJumpToStop, at(program, p), {at(program, p).id}, {at(program, p).id}, 1);
    }
    return std::nullopt;
}

// Sound where the returns of a run never fill the return stack and no return
// takes one left from an abandoned run: the subroutine's RTN then returns
// where the RTN after the call would have returned, with the same stack below.
std::optional<AppliedRewrite> jump_instead_of_call(Program& program, const RewriteContext& context) {
    if (!context.flow.exact || context.flow.may_overflow || context.flow.returns_into_abandoned_run)
        return std::nullopt;
    for (int p = 0; p + 1 < count(program); ++p) {
        if (flow_of(program, p) != Flow::call || !at(program, p).has_operand) continue;
        const ProgramInstruction& back = at(program, p + 1);
        if (back.code != Code::return_from_subroutine || program.references_to(back.id) != 0) continue;
        if (context.flow.entry[static_cast<std::size_t>(p) + 1]) continue;
        if (!context.may_change(program, p)) continue;
        const int call_id = at(program, p).id, return_id = back.id;
        program.recode(p, Code::go_to);
        program.remove(p + 1);
        return applied(kTailCall, at(program, p), {call_id, return_id}, {call_id}, 1);
    }
    return std::nullopt;
}

// Sound: the opposite test holds exactly when the test fails, so it goes on
// where the test jumped, and jumps where the GOTO went; what each way leaves
// the entry keys does not matter there.
std::optional<AppliedRewrite> invert_test_over_jump(Program& program, const RewriteContext& context) {
    for (int p = 0; p + 1 < count(program); ++p) {
        if (flow_of(program, p) != Flow::test || !at(program, p).has_operand || !is_goto(program, p + 1)) continue;
        const auto opposite = opposite_test(at(program, p).code);
        const ProgramInstruction& jump = at(program, p + 1);
        if (!opposite || !(at(program, p).target == program.target_at(p + 2))) continue;
        if (jump.target.kind == Target::Kind::fixed ||
            (jump.target.kind == Target::Kind::instruction && jump.target.id == jump.id))
            continue;
        if (program.references_to(jump.id) != 0 || context.flow.entry[static_cast<std::size_t>(p) + 1]) continue;
        if (!context.may_change(program, p) || !context.x_showable(p)) continue;
        // A test that holds leaves the entry keys X shown, one that jumps does not: the two ways swap.
        // So does X itself where the display cannot show it.
        const int jumped_to = program.position_of(jump.target);
        if ((context.live_before_changed(program, jumped_to) | context.live_before_changed(program, p + 2)) &
            kLeftForEntryKeys)
            continue;
        const int test_id = at(program, p).id, jump_id = jump.id;
        const Target over = jump.target;
        program.recode(p, *opposite);
        program.instructions[static_cast<std::size_t>(p)].target = over;
        program.remove(p + 1);
        return applied(kInvertedTest, at(program, p), {test_id, jump_id}, {test_id}, 2);
    }
    return std::nullopt;
}

// Sound: the steps the GOTO now jumps to are the ones it skipped, and the
// number entry that changes with the GOTO before them instead of after them
// matters neither where they start nor where they end.
std::optional<AppliedRewrite> share_tail_before_jump(Program& program, const RewriteContext& context) {
    const auto same = [&](int a, int b) {
        const ProgramInstruction& x = at(program, a);
        const ProgramInstruction& y = at(program, b);
        return x.code == y.code && !x.has_operand && !y.has_operand;
    };
    for (int g = 1; g < count(program); ++g) {
        if (!is_goto(program, g) || at(program, g).target.kind != Target::Kind::instruction) continue;
        const int l = target_position(program, g);
        if (l <= 0) continue;
        // The longest run of steps before the GOTO, reached only one after another, that also comes before l.
        int k = 0;
        while (g - k - 1 >= 0 && l - k - 1 >= 0 && g - k - 1 != l - 1 && l - k - 1 != g && same(g - k - 1, l - k - 1)) {
            const int first = g - k - 1;
            if (!context.may_change(program, first) || context.flow.entry[static_cast<std::size_t>(first)]) break;
            // Every step of the run after its first is reached only from the one before it.
            if (k > 0 && (program.references_to(at(program, first + 1).id) != 0 ||
                          context.flow.predecessors[static_cast<std::size_t>(first) + 1] != std::vector<int>{first}))
                break;
            ++k;
        }
        // The GOTO is reached only after the run: no jump and no start by hand comes to it alone.
        if (k > 0 &&
            (program.references_to(at(program, g).id) != 0 || context.flow.entry[static_cast<std::size_t>(g)] ||
             context.flow.predecessors[static_cast<std::size_t>(g)] != std::vector<int>{g - 1}))
            k = 0;
        // The run overlaps the other one: keep the steps the other begins with.
        while (k > 0 && g - k <= l - 1 && l - k <= g) --k;
        // The run now starts after the GOTO and ends without one before l: the number entry it
        // meets at its start and leaves at its end must not matter.
        if (k == 0 ||
            ((context.live_before_changed(program, l - k) | context.live_before_changed(program, l)) & kEntryState))
            continue;
        std::vector<int> removed;
        for (int i = g - k; i < g; ++i) removed.push_back(at(program, i).id);
        const Target shared = program.target_at(l - k);
        const int line = at(program, g - k).line;
        const int jump_id = at(program, g).id;
        program.instructions[static_cast<std::size_t>(g)].target = shared;
        for (int i = 0; i < k; ++i) program.remove(g - k);
        removed.push_back(jump_id);
        return AppliedRewrite{kSharedTail, line, removed, {jump_id}, k, {}, {}};
    }
    return std::nullopt;
}

// Sound: with nothing called, B/O goes to step 01, which is where the GOTO goes.
std::optional<AppliedRewrite> return_for_step_01(Program& program, const RewriteContext& context) {
    if (!context.flow.exact || context.flow.step_01 < 0) return std::nullopt;
    for (int p = 0; p < count(program); ++p) {
        if (!is_goto(program, p) || target_position(program, p) != context.flow.step_01) continue;
        if (!context.flow.nothing_called[static_cast<std::size_t>(p)] || !context.may_change(program, p)) continue;
        // RTN shows X, GOTO does not: a value too large to show stops at RTN.
        if (!context.x_showable(p)) continue;
        // RTN leaves the entry keys X as the display shows it, GOTO only X's first digit.
        if (context.live_before_changed(program, context.flow.step_01) & kLeftForEntryKeys) continue;
        program.recode(p, Code::return_from_subroutine);
        return applied(kReturnForStep01, at(program, p), {at(program, p).id}, {at(program, p).id}, 1);
    }
    return std::nullopt;
}
