// A constant keyed more than once, kept in a free register: stored where it
// is first keyed (on every way to the others), recalled in one step at the
// others.
#include <vector>

#include "analysis/code_facts.h"
#include "calculator/code_table.h"
#include "optimiser/numbers.h"
#include "optimiser/rewrites.h"

namespace {

const ProgramInstruction& at(const Program& program, int position) {
    return program.instructions[static_cast<std::size_t>(position)];
}

int count(const Program& program) { return static_cast<int>(program.instructions.size()); }

// Registers R7 to RE: no K form counts them.
constexpr int kFirstPlainRegister = 7;
constexpr int kLastPlainRegister = 14;

// One number keyed in the program: [first, end).
struct Keyed {
    int first;
    int end;
    Decimal value;
};

// The program names register r, or any register through another.
bool names(const Program& program, int r) {
    for (const ProgramInstruction& instruction : program.instructions) {
        const int high = instruction.code >> 4, low = instruction.code & 15;
        if ((high == 4 || high == 6) && low == r) return true;
        if (high == 0xB || high == 0xD) return true;  // K STO, K RCL
    }
    return false;
}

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

// What a run may come to from any start (step 00, the labels, the entries,
// B/O to step 01, and on from every stop) without passing position.
std::vector<bool> reached_without(const Program& program, const RewriteContext& context, int position) {
    std::vector<bool> seen(static_cast<std::size_t>(count(program)) + 1);
    std::vector<int> open;
    for (int p = 0; p <= count(program); ++p)
        if ((p == 0 || context.flow.entry[static_cast<std::size_t>(p)]) && p != position) open.push_back(p);
    if (context.flow.returns_to_step_01 && context.flow.step_01 != position) open.push_back(context.flow.step_01);
    while (!open.empty()) {
        const int p = open.back();
        open.pop_back();
        if (p < 0 || seen[static_cast<std::size_t>(p)]) continue;
        seen[static_cast<std::size_t>(p)] = true;
        if (p == count(program)) continue;
        for (const int s : context.flow.successors[static_cast<std::size_t>(p)])
            if (s != position) open.push_back(s);
    }
    return seen;
}

struct Plan {
    int store = -1;  // index into the numbers: the one that gains the store
    std::vector<int> recalled;
    int saved = 0;
};

}  // namespace

// Sound: the register is free (the program never names it, no check reads
// it, the proof passes over what it holds at the stops) and nothing but the
// store changes it. The store follows a number keyed on every way from a
// start to each number it replaces, so the register holds that number's
// value there: the same decimal, as STO keeps X and RCL gives it back (an
// ordinary number, neither -0 nor one the display cannot show). STO leaves
// X, the stack and X1 as they were; it ends the number being typed, which
// matters nowhere since what the number leaves the entry keys is dead after
// it. A recall pushes X up as the digits do where the lift is on, which
// every instruction before them leaves so; what the digits would leave the
// entry keys is dead after them too.
std::optional<AppliedRewrite> keep_constant_in_register(Program& program, const RewriteContext& context) {
    if (program.addresses_fixed() || !context.flow.exact ||
        (context.flow.returns_to_step_01 && context.flow.step_01 < 0))
        return std::nullopt;
    for (const ProgramInstruction& instruction : program.instructions)
        if (code_facts(instruction.code).flow == Flow::computed ||
            (instruction.has_operand && instruction.target.kind != Target::Kind::instruction &&
             instruction.target.kind != Target::Kind::end))
            return std::nullopt;
    int r = -1;
    for (int candidate = kFirstPlainRegister; candidate <= kLastPlainRegister && r < 0; ++candidate)
        if ((context.free_registers & register_bit(candidate)) && !names(program, candidate)) r = candidate;
    if (r < 0) return std::nullopt;

    const std::vector<Keyed> numbers = numbers_keyed(program, context);
    Plan best;
    for (std::size_t s = 0; s < numbers.size(); ++s) {
        const Keyed& store = numbers[s];
        if (!context.may_change(program, store.end)) continue;
        const std::vector<bool> seen = reached_without(program, context, store.first);
        Plan plan{static_cast<int>(s), {}, -1};  // the store's own step
        for (std::size_t o = 0; o < numbers.size(); ++o) {
            const Keyed& other = numbers[o];
            if (o == s || !(other.value == store.value) || other.end - other.first < 2 ||
                seen[static_cast<std::size_t>(other.first)] || !pushes_as_recall(program, context, other.first))
                continue;
            plan.recalled.push_back(static_cast<int>(o));
            plan.saved += other.end - other.first - 1;
        }
        if (plan.saved > best.saved) best = plan;
    }
    if (best.saved <= 0) return std::nullopt;

    const Keyed store = numbers[static_cast<std::size_t>(best.store)];
    const int line = at(program, numbers[static_cast<std::size_t>(best.recalled.front())].first).line;
    AppliedRewrite rewrite{kConstantInRegister, line, {}, {}, best.saved, {}, {}};
    for (int p = store.first; p < store.end; ++p) rewrite.before.push_back(at(program, p).id);
    rewrite.after = rewrite.before;
    for (const int o : best.recalled)
        for (int p = numbers[static_cast<std::size_t>(o)].first; p < numbers[static_cast<std::size_t>(o)].end; ++p)
            rewrite.before.push_back(at(program, p).id);
    // From the last place to the first, so that the positions before each stay where they are.
    const auto add_store = [&] {
        program.insert(store.end, static_cast<std::uint8_t>(Code::store + r), at(program, store.end - 1).line);
        rewrite.after.push_back(at(program, store.end).id);
    };
    bool stored = false;
    std::vector<int> recall_ids;
    for (auto o = best.recalled.rbegin(); o != best.recalled.rend(); ++o) {
        const Keyed& number = numbers[static_cast<std::size_t>(*o)];
        if (!stored && number.first < store.first) {
            add_store();
            stored = true;
        }
        for (int p = number.end - 1; p > number.first; --p) program.remove(p);
        program.recode(number.first, static_cast<std::uint8_t>(Code::recall + r));
        recall_ids.insert(recall_ids.begin(), at(program, number.first).id);
    }
    if (!stored) add_store();
    rewrite.after.insert(rewrite.after.end(), recall_ids.begin(), recall_ids.end());
    return rewrite;
}
