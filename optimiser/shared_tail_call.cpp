// Steps that end a subroutine and appear again elsewhere: the other place
// calls them, GOSUB being two steps where they are three or more.
#include <algorithm>

#include "analysis/code_facts.h"
#include "optimiser/rewrites.h"

namespace {

const ProgramInstruction& at(const Program& program, int position) {
    return program.instructions[static_cast<std::size_t>(position)];
}

int count(const Program& program) { return static_cast<int>(program.instructions.size()); }

// A step that goes on to the next one and does nothing else the call would
// change: no jump, no call or return, no stop, no address after it.
bool plain(const Program& program, int position) {
    const ProgramInstruction& instruction = at(program, position);
    const CodeFacts& facts = code_facts(instruction.code);
    return facts.flow == Flow::next && facts.known && !instruction.has_operand;
}

constexpr LocationSet kEntryState = kEntryLocations;
// The GOSUB and its target's first step: the shortest tail worth a call.
constexpr int kCallSteps = 2;

// No return of the program ever runs with nothing called in its run: a
// return left pending by a run abandoned at a stop is never taken.
bool pending_returns_never_taken(const Program& program, const RewriteContext& context) {
    if (context.flow.returns_to_step_01 || context.flow.returns_into_abandoned_run) return false;
    for (int p = 0; p < count(program); ++p)
        if (at(program, p).code == Code::return_from_subroutine &&
            (context.flow.depths[static_cast<std::size_t>(p)] & 1))
            return false;
    return true;
}

// At most three calls pending: the call adds a fourth and leaves the fifth
// cell alone, where the model and the calculator part (after five levels a
// return with nothing called goes elsewhere on the calculator).
constexpr std::uint8_t kDepthsWithRoom = 0x0F;

// The steps before position `end` (not including it) that may become a call:
// reached only one after another, none a start by hand, the first where steps
// may move and the call has room. A step that may stop leaves the run inside
// the subroutine, its return pending for a start by hand: only where no such
// return is ever taken. How many there are, up to most.
int callable_run(const Program& program, const RewriteContext& context, int end, int most, bool stops_allowed) {
    int k = 0;
    while (k < most && end - k - 1 >= 0) {
        const int p = end - k - 1;
        const std::size_t sp = static_cast<std::size_t>(p);
        if (!plain(program, p) || (context.flow.may_stop[sp] && !stops_allowed) || !context.flow.reached[sp]) break;
        if (k > 0 && (program.references_to(at(program, p + 1).id) != 0 || context.flow.entry[sp + 1] ||
                      context.flow.predecessors[sp + 1] != std::vector<int>{p}))
            break;
        ++k;
    }
    // The call goes where the first step was. Where a return with nothing
    // called may come later, the cells it takes must be as before the call.
    const auto room = [&](int p) {
        const std::size_t sp = static_cast<std::size_t>(p);
        return (context.flow.depths[sp] & ~kDepthsWithRoom) == 0 && (stops_allowed || context.flow.room_for_call[sp]);
    };
    // What the jump in leaves the entry keys must not matter where the steps began.
    while (k > 0 && (!context.may_change(program, end - k) || !room(end - k) ||
                     (context.live_before_changed(program, end - k) & kEntryState)))
        --k;
    return k;
}

// How many steps before `end` are the same as those before the RTN at `ret`.
int common_length(const Program& program, int end, int ret) {
    int k = 0;
    while (end - k - 1 >= 0 && ret - k - 1 >= 0 && plain(program, ret - k - 1) &&
           at(program, end - k - 1).code == at(program, ret - k - 1).code)
        ++k;
    return k;
}

// The copy at first..last becomes one GOTO or GOSUB to the steps kept.
AppliedRewrite one_step_for_copy(Program& program, const char* name, int first, int last, std::uint8_t code,
                                 const Target& kept) {
    std::vector<int> before;
    for (int p = first; p <= last; ++p) before.push_back(at(program, p).id);
    const int line = at(program, first).line;
    const int jump_id = at(program, first).id;
    const int steps_before = program.length();
    program.recode(first, code);
    program.instructions[static_cast<std::size_t>(first)].target = kept;
    for (int p = first; p < last; ++p) program.remove(first + 1);
    return AppliedRewrite{name, line, before, {jump_id}, steps_before - program.length(), {}, {}};
}

}  // namespace

// Sound: GOSUB to the subroutine's copy of the steps runs the same codes on
// the same values and comes back to the step after them. Around it:
// - what the GOSUB leaves the entry keys where the steps began, and the RTN
//   where they ended, matters at neither place;
// - RTN shows X: where X ends the steps it is a value the display shows (no
//   value below 1E-99 that showing makes 0, none too large, no -0);
// - at most three calls are pending there, so no return is lost;
// - either none of the steps may stop and the return stack's last two cells
//   are unused there in every run (the call shifts an unused cell into the
//   last, the return brings the others back: the stack is as it was), or no
//   return of the program ever runs with nothing called in its run, so what
//   the cells hold past the pending returns is never taken, a return left by
//   a run abandoned at a stop inside the subroutine included.
std::optional<AppliedRewrite> share_tail_by_call(Program& program, const RewriteContext& context) {
    if (program.addresses_fixed() || !context.flow.exact) return std::nullopt;
    for (const ProgramInstruction& instruction : program.instructions)
        if (instruction.has_operand && instruction.target.kind != Target::Kind::instruction &&
            instruction.target.kind != Target::Kind::end)
            return std::nullopt;
    const bool stops_allowed = pending_returns_never_taken(program, context);
    int best_ret = -1, best_end = -1, best_k = kCallSteps;
    for (int ret = 1; ret < count(program); ++ret) {
        if (at(program, ret).code != Code::return_from_subroutine ||
            !context.flow.reached[static_cast<std::size_t>(ret)])
            continue;
        for (int end = 1; end < count(program); ++end) {
            const std::size_t se = static_cast<std::size_t>(end);
            if (end == ret) continue;
            int k = common_length(program, end, ret);
            if (k <= best_k) continue;
            // The steps called stay as they are: the copy that goes must lie outside them and their RTN.
            k = std::min(k, end < ret ? ret - end : end - ret - 1);
            k = callable_run(program, context, end, k, stops_allowed);
            if (context.live_before_changed(program, end) & kEntryState) continue;
            if (k <= best_k) continue;
            if (!context.x_showable(end) || (context.flow.negative_zero[se] & location_bit(kX))) continue;
            best_ret = ret, best_end = end, best_k = k;
        }
    }
    if (best_ret < 0) return std::nullopt;
    return one_step_for_copy(program, kSharedTailByCall, best_end - best_k, best_end - 1, Code::go_sub,
                             program.target_at(best_ret - best_k));
}

namespace {

// The same way out: GOTO to one place, or RTN.
bool same_exit(const Program& program, int a, int b) {
    const ProgramInstruction& x = at(program, a);
    const ProgramInstruction& y = at(program, b);
    if (x.code == Code::return_from_subroutine) return y.code == Code::return_from_subroutine;
    return x.code == Code::go_to && y.code == Code::go_to && x.has_operand && y.has_operand &&
           x.target.kind == Target::Kind::instruction && x.target == y.target;
}

// The steps before the exit at `exit` that may go, with the exit: reached
// only one after another, none a start by hand, the first where steps may
// move. How many there are, up to most.
int removable_run(const Program& program, const RewriteContext& context, int exit, int most) {
    const auto straight = [&](int p) {
        const std::size_t sp = static_cast<std::size_t>(p);
        return program.references_to(at(program, p).id) == 0 && !context.flow.entry[sp] &&
               context.flow.predecessors[sp] == std::vector<int>{p - 1};
    };
    if (!straight(exit)) return 0;
    int k = 0;
    while (k < most && exit - k - 1 >= 0) {
        const int p = exit - k - 1;
        if (at(program, p).has_operand || !context.flow.reached[static_cast<std::size_t>(p)]) break;
        if (k > 0 && !straight(p + 1)) break;
        ++k;
    }
    while (k > 0 &&
           (!context.may_change(program, exit - k) || (context.live_before_changed(program, exit - k) & kEntryState)))
        --k;
    return k;
}

}  // namespace

// Sound: the GOTO goes to the other copy of the same steps, which run the
// same codes on the same values and leave the same way (to the same place,
// or by RTN from the same return stack, which no GOTO changes). What the
// GOTO leaves the entry keys where the steps began does not matter there;
// a stop inside them shows the same and R/S goes on the same way.
std::optional<AppliedRewrite> share_tail_by_jump(Program& program, const RewriteContext& context) {
    if (program.addresses_fixed()) return std::nullopt;
    for (const ProgramInstruction& instruction : program.instructions)
        if (instruction.has_operand && instruction.target.kind != Target::Kind::instruction &&
            instruction.target.kind != Target::Kind::end)
            return std::nullopt;
    int best_kept = -1, best_exit = -1, best_k = 0, best_saved = 0;
    for (int kept = 1; kept < count(program); ++kept) {
        if (!context.flow.reached[static_cast<std::size_t>(kept)]) continue;
        for (int exit = 1; exit < count(program); ++exit) {
            if (exit == kept || !same_exit(program, kept, exit)) continue;
            int k = 0;
            while (exit - k - 1 >= 0 && kept - k - 1 >= 0 && !at(program, kept - k - 1).has_operand &&
                   at(program, exit - k - 1).code == at(program, kept - k - 1).code)
                ++k;
            // The copy that goes lies outside the one kept and its exit.
            k = std::min(k, exit < kept ? kept - exit - 1 : exit - kept - 1);
            k = removable_run(program, context, exit, k);
            // One step and a GOTO is left to the address step that serves as an instruction, which saves more.
            const int saved = k + at(program, exit).size() - 2;
            if (k < 2 || saved <= best_saved) continue;
            best_kept = kept, best_exit = exit, best_k = k, best_saved = saved;
        }
    }
    if (best_kept < 0) return std::nullopt;
    return one_step_for_copy(program, kSharedTailByJump, best_exit - best_k, best_exit, Code::go_to,
                             program.target_at(best_kept - best_k));
}
