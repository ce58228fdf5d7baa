#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/flow.h"
#include "analysis/liveness.h"
#include "analysis/program.h"
#include "optimiser/applied_rewrite.h"

// The rewrites of -O. Each finds one place where it applies, rewrites it and
// says what it did; each is sound by its construction (the reason is written
// beside it), and the result is proved on the model besides.

inline constexpr const char* kJumpToJump = "a jump to a jump goes to the end of the chain";
inline constexpr const char* kJumpToNext = "a jump to the next step disappears";
inline constexpr const char* kUnreachable = "code that no path reaches disappears";
inline constexpr const char* kJumpToReturn = "a jump to RTN becomes RTN";
inline constexpr const char* kJumpToStop = "a jump to R/S becomes R/S";
inline constexpr const char* kTailCall = "GOSUB directly followed by RTN becomes GOTO";
inline constexpr const char* kInvertedTest = "a test that jumps over a GOTO is inverted";
inline constexpr const char* kSharedTail = "the same steps before a GOTO and before its target are kept once";
inline constexpr const char* kSharedTailByCall = "steps that end a subroutine are called where they come again";
inline constexpr const char* kSharedTailByJump =
    "the same steps before two jumps to one place or two RTNs are kept once";
inline constexpr const char* kValueKeptOnStack = "a value stored and recalled once stays on the stack";
inline constexpr const char* kCountingLoop = "a counting loop uses F L";
inline constexpr const char* kShorterNumber = "a number keyed in fewer steps";
inline constexpr const char* kReturnForStep01 = "RTN for GOTO 01 when nothing is called";
inline constexpr const char* kAddressAsInstruction = "an address step also serves as an instruction";
inline constexpr const char* kShorterSequence = "a shorter sequence with the same effect";
inline constexpr const char* kRecallOfX = "RCL of a register X holds already";
inline constexpr const char* kConstantInRegister = "a number keyed again is recalled from a free register";
inline constexpr const char* kJumpThroughRegister =
    "jumps to one step go through a free register that holds its address";

// What the rewrites know about the program they look at.
struct RewriteContext {
    const FlowAnalysis& flow;
    const std::vector<LocationSet>& live;
    LocationSet scratch;
    // Registers the program does not use that a rewrite may take (no check reads them).
    LocationSet free_registers = 0;

    // A step may be removed or replaced there: steps may move, and B/O with
    // nothing called does not need the steps up to 01 where they are.
    bool may_change(const Program& program, int position) const;

    // X where position starts is a value the display shows: showing it again changes nothing.
    bool x_showable(int position) const {
        return !(flow.unshowable[static_cast<std::size_t>(position)] & location_bit(kX));
    }

    // What matters where position starts once the steps before it are rewritten.
    LocationSet live_before_changed(const Program& program, int position) const {
        return live_whatever_came_before(program, flow, live, scratch, position);
    }
};

using RewritePass = std::optional<AppliedRewrite> (*)(Program& program, const RewriteContext& context);

std::optional<AppliedRewrite> thread_jump_chain(Program& program, const RewriteContext& context);
std::optional<AppliedRewrite> remove_jump_to_next(Program& program, const RewriteContext& context);
std::optional<AppliedRewrite> remove_unreachable_code(Program& program, const RewriteContext& context);
std::optional<AppliedRewrite> return_instead_of_jump(Program& program, const RewriteContext& context);
std::optional<AppliedRewrite> stop_instead_of_jump(Program& program, const RewriteContext& context);
std::optional<AppliedRewrite> jump_instead_of_call(Program& program, const RewriteContext& context);
std::optional<AppliedRewrite> invert_test_over_jump(Program& program, const RewriteContext& context);
std::optional<AppliedRewrite> share_tail_before_jump(Program& program, const RewriteContext& context);
std::optional<AppliedRewrite> return_for_step_01(Program& program, const RewriteContext& context);
std::optional<AppliedRewrite> share_tail_by_call(Program& program, const RewriteContext& context);
std::optional<AppliedRewrite> share_tail_by_jump(Program& program, const RewriteContext& context);
std::optional<AppliedRewrite> keep_value_on_stack(Program& program, const RewriteContext& context);
std::optional<AppliedRewrite> use_loop_instruction(Program& program, const RewriteContext& context);
std::optional<AppliedRewrite> key_number_shorter(Program& program, const RewriteContext& context);
std::optional<AppliedRewrite> replace_by_shorter_sequence(Program& program, const RewriteContext& context);
std::optional<AppliedRewrite> drop_recall_of_x(Program& program, const RewriteContext& context);
std::optional<AppliedRewrite> keep_constant_in_register(Program& program, const RewriteContext& context);
// Last, once: afterwards a jump lands inside an instruction, which the other rewrites do not follow.
std::optional<AppliedRewrite> jump_into_address_step(Program& program, const RewriteContext& context);
// After it, once: afterwards the jumps it changes are computed.
std::optional<AppliedRewrite> jump_through_register(Program& program, const RewriteContext& context);
