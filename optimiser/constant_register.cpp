// A constant keyed more than once, kept in a free register: stored where it
// is first keyed (on every way to the others), recalled in one step at the
// others.
#include <vector>

#include "analysis/code_facts.h"
#include "calculator/code_table.h"
#include "optimiser/free_register.h"
#include "optimiser/numbers.h"
#include "optimiser/rewrites.h"

namespace {

const ProgramInstruction& at(const Program& program, int position) {
    return program.instructions[static_cast<std::size_t>(position)];
}

int count(const Program& program) { return static_cast<int>(program.instructions.size()); }

// One number keyed in the program: [first, end).
struct Keyed {
    int first;
    int end;
    Decimal value;
};

// A number begins at first with a digit, and none is being typed there: no
// start by hand is there, and every way there comes from an instruction that
// is no entry key and no R/S, after which a person may type digits. (After an
// error display what the number keys do is no part of what a program does.)
bool number_starts_afresh(const Program& program, const RewriteContext& context, int first) {
    if (first == 0 || at(program, first).code > Code::nine || context.flow.entry[static_cast<std::size_t>(first)])
        return false;
    if (context.flow.returns_to_step_01 && context.flow.step_01 == first) return false;
    const std::vector<int>& before = context.flow.predecessors[static_cast<std::size_t>(first)];
    if (before.empty()) return false;
    for (const int p : before) {
        if (p < 0 || p >= count(program)) return false;
        const CodeFacts& facts = code_facts(at(program, p).code);
        if (facts.entry_key || facts.flow == Flow::stop || !facts.known) return false;
    }
    return true;
}

// The numbers keyed where none is being typed whose keys nothing else runs
// into, and whose leftovers for the entry keys nothing after them takes up:
// there the digits may become a recall, or gain a store after them.
std::vector<Keyed> numbers_keyed(const Program& program, const RewriteContext& context) {
    std::vector<Keyed> numbers;
    for (int first = 0; first < count(program); ++first) {
        if (!number_starts_afresh(program, context, first)) continue;
        const int end = number_end(program, context, first);
        if (end < count(program) && code_facts(at(program, end).code).entry_key) continue;
        if (!context.may_change(program, first) || (context.live_before_changed(program, end) & kEntryLocations))
            continue;
        const KeyedNumber keyed = key_in(codes_between(program, first, end));
        if (!keyed.error) numbers.push_back({first, end, keyed.x});
        first = end - 1;
    }
    return numbers;
}

// The digits of a number that starts afresh push X up as a recall does: every
// way there comes from an instruction that leaves the lift on.
bool pushes_as_recall(const Program& program, const RewriteContext& context, int first) {
    for (const int p : context.flow.predecessors[static_cast<std::size_t>(first)])
        if (code_row(at(program, p).code).lift != Lift::lifts) return false;
    return true;
}

// A place for the number and its store before position: no start by hand,
// no number being typed, and what the number pushes up the stack and leaves
// the entry keys is dead.
bool room_for_number(const Program& program, const RewriteContext& context, int position) {
    if (position < 1 || position >= count(program) || !context.may_change(program, position)) return false;
    if (context.flow.entry[static_cast<std::size_t>(position)] ||
        (context.flow.returns_to_step_01 && context.flow.step_01 == position))
        return false;
    const std::vector<int>& before = context.flow.predecessors[static_cast<std::size_t>(position)];
    if (before.empty()) return false;
    for (const int p : before) {
        const CodeFacts& facts = code_facts(at(program, p).code);
        if (facts.entry_key || facts.flow == Flow::stop || !facts.known) return false;
    }
    return !(context.live_before_changed(program, position) & (kStackLocations | kEntryLocations));
}

struct Plan {
    int kept = -1;       // the number that gains the store after it, or -1
    int insert_at = -1;  // where the new steps go
    std::vector<std::uint8_t> inserted;
    std::vector<int> recalled;  // into the numbers
    int saved = 0;
};

// The numbers of the same value that every way from a start reaches only
// after position, and that a recall may stand for.
Plan recalled_after(const Program& program, const RewriteContext& context, const std::vector<Keyed>& numbers,
                    const Decimal& value, const std::vector<bool>& seen, int kept) {
    Plan plan;
    for (std::size_t o = 0; o < numbers.size(); ++o) {
        const Keyed& other = numbers[o];
        if (static_cast<int>(o) == kept || !(other.value == value) || other.end - other.first < 2 ||
            seen[static_cast<std::size_t>(other.first)] || !pushes_as_recall(program, context, other.first))
            continue;
        plan.recalled.push_back(static_cast<int>(o));
        plan.saved += other.end - other.first - 1;
    }
    return plan;
}

}  // namespace

// Sound: the register is free (the program never names it, no check reads
// it, the proof passes over what it holds at the stops) and nothing but the
// store changes it. The store follows a number keyed on every way from a
// start to each number it replaces, so the register holds that number's
// value there: the same decimal, as STO keeps X and RCL gives it back (an
// ordinary number, neither -0 nor one the display cannot show). STO leaves
// X, the stack and X1 as they were; it ends the number being typed, which
// matters nowhere since what the number leaves the entry keys is dead after
// it. Where no such number is keyed, the number and its store go to a place
// of their own on every way to the others (what jumped there jumps to them),
// where no number is being typed and the stack they push and the entry state
// they leave are dead. A recall pushes X up as the digits do where the lift
// is on, which every instruction before them leaves so; what the digits would
// leave the entry keys is dead after them too.
std::optional<AppliedRewrite> keep_constant_in_register(Program& program, const RewriteContext& context) {
    if (!ways_known_for_a_kept_value(program, context)) return std::nullopt;
    const int r = free_plain_register(program, context);
    if (r < 0) return std::nullopt;

    const std::vector<Keyed> numbers = numbers_keyed(program, context);
    Plan best;
    const auto consider = [&best](Plan plan) {
        plan.saved -= static_cast<int>(plan.inserted.size());
        if (!plan.recalled.empty() && plan.saved > best.saved) best = std::move(plan);
    };
    const std::uint8_t store_code = static_cast<std::uint8_t>(Code::store + r);
    // The store after a number keyed on every way to the others.
    for (std::size_t s = 0; s < numbers.size(); ++s) {
        if (!context.may_change(program, numbers[s].end)) continue;
        const std::vector<bool> seen = reached_without(program, context, numbers[s].first);
        Plan plan = recalled_after(program, context, numbers, numbers[s].value, seen, static_cast<int>(s));
        plan.kept = static_cast<int>(s);
        plan.insert_at = numbers[s].end;
        plan.inserted = {store_code};
        consider(std::move(plan));
    }
    // Or the number and its store at a place of their own where the stack is dead.
    for (int position = 1; position < count(program); ++position) {
        if (!room_for_number(program, context, position)) continue;
        const std::vector<bool> seen = reached_without(program, context, position);
        for (std::size_t s = 0; s < numbers.size(); ++s) {
            Plan plan = recalled_after(program, context, numbers, numbers[s].value, seen, -1);
            if (plan.recalled.empty()) continue;
            int shortest = plan.recalled.front();
            for (const int o : plan.recalled)
                if (numbers[static_cast<std::size_t>(o)].end - numbers[static_cast<std::size_t>(o)].first <
                    numbers[static_cast<std::size_t>(shortest)].end - numbers[static_cast<std::size_t>(shortest)].first)
                    shortest = o;
            plan.insert_at = position;
            plan.inserted = codes_between(program, numbers[static_cast<std::size_t>(shortest)].first,
                                          numbers[static_cast<std::size_t>(shortest)].end);
            plan.inserted.push_back(store_code);
            consider(std::move(plan));
        }
    }
    if (best.saved <= 0) return std::nullopt;

    const int line = at(program, numbers[static_cast<std::size_t>(best.recalled.front())].first).line;
    AppliedRewrite rewrite{kConstantInRegister, line, {}, {}, best.saved, {}, {}};
    if (best.kept >= 0)
        for (int p = numbers[static_cast<std::size_t>(best.kept)].first; p < best.insert_at; ++p)
            rewrite.before.push_back(at(program, p).id);
    rewrite.after = rewrite.before;
    for (const int o : best.recalled)
        for (int p = numbers[static_cast<std::size_t>(o)].first; p < numbers[static_cast<std::size_t>(o)].end; ++p)
            rewrite.before.push_back(at(program, p).id);
    // The new steps; a number of their own takes what jumped to the step after it, so that
    // every way there passes the store.
    const auto insert = [&] {
        const int followed = best.kept < 0 ? at(program, best.insert_at).id : -1;
        const int line_there = at(program, best.insert_at - (best.kept >= 0 ? 1 : 0)).line;
        for (std::size_t i = best.inserted.size(); i-- > 0;)
            program.insert(best.insert_at, best.inserted[i], line_there);
        if (best.kept < 0) {
            const Target first = program.target_at(best.insert_at);
            for (ProgramInstruction& instruction : program.instructions)
                if (instruction.has_operand && instruction.target.kind == Target::Kind::instruction &&
                    instruction.target.id == followed)
                    instruction.target = first;
            for (PlacedLabel& label : program.labels)
                if (label.target.kind == Target::Kind::instruction && label.target.id == followed) label.target = first;
        }
        for (std::size_t i = 0; i < best.inserted.size(); ++i)
            rewrite.after.push_back(at(program, best.insert_at + static_cast<int>(i)).id);
    };
    // From the last place to the first, so that the positions before each stay where they are.
    bool inserted = false;
    std::vector<int> recall_ids;
    for (auto o = best.recalled.rbegin(); o != best.recalled.rend(); ++o) {
        const Keyed& number = numbers[static_cast<std::size_t>(*o)];
        if (!inserted && number.first < best.insert_at) {
            insert();
            inserted = true;
        }
        for (int p = number.end - 1; p > number.first; --p) program.remove(p);
        program.recode(number.first, static_cast<std::uint8_t>(Code::recall + r));
        recall_ids.insert(recall_ids.begin(), at(program, number.first).id);
    }
    if (!inserted) insert();
    rewrite.after.insert(rewrite.after.end(), recall_ids.begin(), recall_ids.end());
    return rewrite;
}
