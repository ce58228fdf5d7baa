#include "analysis/flow.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "analysis/code_facts.h"
#include "analysis/value_classes.h"

namespace {

constexpr int kReturnStackDepth = 5;
constexpr std::size_t kStateLimit = 50000;
constexpr std::int16_t kStep01 = -1;  // a cell the calculator starts with: B/O goes to step 01
// A return left from a run that a stop and a start by hand abandoned.
constexpr std::int16_t kAbandoned = 0x200;

// The calculator's return stack: five cells, the first the next return.
// A call shifts them down and drops the last; a return shifts them up and
// the last takes its own low digit twice, so the empty stack returns to step
// 01 again and again until five calls were pending; a return that meets the
// last cell filled leaves it an address no call kept (04 becomes 44).
// depth counts the returns of the run since it was last started.
struct State {
    int position = 0;
    std::array<std::int16_t, kReturnStackDepth> cells{kStep01, kStep01, kStep01, kStep01, kStep01};
    int depth = 0;

    std::uint64_t key() const {
        std::uint64_t k = static_cast<std::uint64_t>(position) & 0x3FF;
        for (const std::int16_t cell : cells) k = (k << 10) | (static_cast<std::uint64_t>(cell + 1) & 0x3FF);
        return (k << 3) | static_cast<std::uint64_t>(depth);
    }

    // Started again by hand: the returns pending are those of an abandoned run.
    State started_at(int entry) const {
        State started{entry, cells, 0};
        for (std::int16_t& cell : started.cells)
            if (cell != kStep01) cell |= kAbandoned;
        return started;
    }
};

void add_unique(std::vector<int>& list, int value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

const CodeFacts& facts_at(const Program& program, int position) {
    return code_facts(program.instructions[static_cast<std::size_t>(position)].code);
}

bool is_entry_key(const Program& program, int position) { return facts_at(program, position).entry_key; }

// Where an instruction goes besides returns.
std::vector<int> plain_successors(const Program& program, int position) {
    const ProgramInstruction& instruction = program.instructions[static_cast<std::size_t>(position)];
    std::vector<int> out;
    const int target = instruction.has_operand ? program.position_of(instruction.target) : -1;
    switch (facts_at(program, position).flow) {
        case Flow::go_to:
        case Flow::call:
            if (target >= 0) out.push_back(target);
            break;
        case Flow::test:
        case Flow::loop:
            out.push_back(next_position(position));
            if (target >= 0) add_unique(out, target);
            break;
        case Flow::ret:
        case Flow::hang: break;
        case Flow::computed:
        case Flow::next:
        case Flow::stop: out.push_back(next_position(position)); break;
    }
    return out;
}

void fill_predecessors(FlowAnalysis& flow) {
    for (auto& list : flow.predecessors) list.clear();
    for (std::size_t p = 0; p < flow.successors.size(); ++p)
        for (const int s : flow.successors[p])
            add_unique(flow.predecessors[static_cast<std::size_t>(s)], static_cast<int>(p));
}

// Stops other than those of number entry: R/S, a code that hangs, an error,
// a step that shows X where X may be too large to show.
void mark_stops(const Program& program, FlowAnalysis& flow) {
    for (std::size_t p = 0; p < program.instructions.size(); ++p) {
        const CodeFacts& facts = facts_at(program, static_cast<int>(p));
        const std::uint8_t code = program.instructions[p].code;
        flow.may_stop[p] = facts.flow == Flow::stop || facts.flow == Flow::hang || facts.may_fail || !facts.known ||
                           (shows_x(code) && unshowable_x_after(code, flow.unshowable[p]));
    }
}

// On the paths without return stacks, which are more than the exact ones.
void find_unshowable(const Program& program, FlowAnalysis& flow) {
    flow.unshowable = unshowable_locations(program, flow.successors, flow.entry);
    flow.negative_zero = negative_zero_locations(program, flow.successors, flow.entry);
}

// A number may be being typed where an instruction starts: at step 00 (B/O
// does not end it), after a digit, and after a stop, where one typed by hand
// goes on. A digit or sign may stop the program only in an exponent: after
// an EE in the same number, or in one that may go on from a number typed by hand.
void mark_number_entry(const Program& program, FlowAnalysis& flow) {
    const int count = static_cast<int>(program.instructions.size());
    for (int p = 0; p < count; ++p) {
        if (is_entry_key(program, p)) continue;
        bool typing = p == 0;
        for (const int q : flow.predecessors[static_cast<std::size_t>(p)])
            typing |= is_entry_key(program, q) || flow.may_stop[static_cast<std::size_t>(q)];
        flow.typing_possible[static_cast<std::size_t>(p)] = typing;
    }
    for (int p = 0; p < count; ++p) {
        if (!is_entry_key(program, p)) continue;
        bool exponent = false, unknown = false, typing = p == 0;
        for (const int q : flow.predecessors[static_cast<std::size_t>(p)]) typing |= is_entry_key(program, q);
        for (int q = p;;) {
            const auto& preds = flow.predecessors[static_cast<std::size_t>(q)];
            int entry_preds = 0;
            bool stop_before = q == 0;
            for (const int r : preds) {
                entry_preds += is_entry_key(program, r);
                if (!is_entry_key(program, r)) stop_before |= flow.may_stop[static_cast<std::size_t>(r)];
            }
            if (entry_preds == 0) {
                unknown = stop_before;
                typing |= q == p && stop_before;
                break;
            }
            if (q == 0 || entry_preds != static_cast<int>(preds.size()) || preds.size() != 1 || preds[0] != q - 1) {
                unknown = true;
                break;
            }
            q -= 1;
            exponent |= program.instructions[static_cast<std::size_t>(q)].code == Code::enter_exponent;
        }
        flow.may_stop[static_cast<std::size_t>(p)] = unknown || exponent;
        flow.typing_possible[static_cast<std::size_t>(p)] = typing;
    }
}

constexpr std::int16_t kNoPosition = -2;

// The cell a filled last cell becomes as a return moves the others up: the
// call's counter (the step before its return) with its low digit twice; the
// return then goes on at the step after that, past the end as at the end.
std::int16_t refilled_cell(const Program& program, std::int16_t cell) {
    const std::int16_t abandoned = cell & kAbandoned;
    const int counter = program.address_of_position(cell & ~kAbandoned) - 1;
    const int refilled = (counter % 10) * 11;
    if (refilled == 0) return kStep01;
    for (int p = 0; p < static_cast<int>(program.instructions.size()); ++p)
        if (program.address_of_position(p) == refilled + 1) return static_cast<std::int16_t>(p | abandoned);
    // Past the program the run goes on through the steps it left empty.
    const int end = static_cast<int>(program.instructions.size());
    if (refilled + 1 >= program.length()) return static_cast<std::int16_t>(end | abandoned);
    return kNoPosition;
}

// Without the return stacks: every return may go to any call's next step, to
// step 01, or past a filled stack to the step after a refilled last cell
// (12, 23 ... 100).
void without_stacks(const Program& program, FlowAnalysis& flow) {
    const int count = static_cast<int>(program.instructions.size());
    std::vector<int> return_sites;
    for (int p = 0; p < count; ++p)
        if (facts_at(program, p).flow == Flow::call) add_unique(return_sites, next_position(p));
    for (int p = 0; p < count; ++p)
        if (const int address = program.address_of_position(p); address > 1 && address % 11 == 1)
            add_unique(return_sites, p);
    for (int p = 0; p < count; ++p) {
        std::vector<int> out = plain_successors(program, p);
        if (facts_at(program, p).flow == Flow::ret) {
            out = return_sites;
            if (flow.step_01 >= 0) add_unique(out, flow.step_01);
        }
        flow.successors[static_cast<std::size_t>(p)] = out;
    }
    fill_predecessors(flow);
}

// Every instruction with every return stack it can meet, from every start
// and from every stop started again. False when there are too many.
bool follow_return_stacks(const Program& program, const std::vector<int>& entries, FlowAnalysis& flow) {
    const int count = static_cast<int>(program.instructions.size());
    for (auto& list : flow.successors) list.clear();
    std::fill(flow.reached.begin(), flow.reached.end(), false);
    std::unordered_set<std::uint64_t> seen;
    std::vector<State> work;
    const auto visit = [&](const State& state) {
        if (seen.insert(state.key()).second) work.push_back(state);
    };
    for (const int e : entries) visit(State{e});
    while (!work.empty()) {
        if (seen.size() > kStateLimit) return false;
        const State state = work.back();
        work.pop_back();
        const int p = state.position;
        flow.reached[static_cast<std::size_t>(p)] = true;
        flow.depths[static_cast<std::size_t>(p)] |= static_cast<std::uint8_t>(1u << state.depth);
        for (const std::int16_t cell : state.cells)
            if (cell != kStep01) flow.nothing_called[static_cast<std::size_t>(p)] = false;
        if (state.cells[3] != kStep01 || state.cells[4] != kStep01)
            flow.room_for_call[static_cast<std::size_t>(p)] = false;
        if (p == count) continue;
        const Flow kind = facts_at(program, p).flow;
        auto& successors = flow.successors[static_cast<std::size_t>(p)];
        if (flow.may_stop[static_cast<std::size_t>(p)])
            for (const int e : entries) visit(state.started_at(e));
        if (kind == Flow::call) {
            State called = state;
            if (state.depth == kReturnStackDepth) flow.may_overflow = true;
            for (int i = kReturnStackDepth - 1; i > 0; --i)
                called.cells[static_cast<std::size_t>(i)] = called.cells[static_cast<std::size_t>(i - 1)];
            called.cells[0] = static_cast<std::int16_t>(next_position(p));
            called.depth = std::min(state.depth + 1, kReturnStackDepth);
            for (const int s : plain_successors(program, p)) {
                called.position = s;
                add_unique(successors, s);
                visit(called);
            }
        } else if (kind == Flow::ret) {
            State returned = state;
            for (int i = 0; i + 1 < kReturnStackDepth; ++i)
                returned.cells[static_cast<std::size_t>(i)] = returned.cells[static_cast<std::size_t>(i + 1)];
            std::int16_t& last = returned.cells[kReturnStackDepth - 1];
            if (last != kStep01) {
                last = refilled_cell(program, last);
                if (last == kNoPosition) return false;  // the return would land inside an instruction
            }
            returned.depth = std::max(state.depth - 1, 0);
            int to = state.cells[0];
            if (to != kStep01 && (to & kAbandoned)) {
                flow.returns_into_abandoned_run = true;
                to &= ~kAbandoned;
            }
            if (to == kStep01) {
                flow.returns_to_step_01 = true;
                to = flow.step_01;
                if (to < 0) return false;  // step 01 is inside an instruction, or past the end
            }
            returned.position = to;
            add_unique(successors, to);
            visit(returned);
        } else {
            for (const int s : plain_successors(program, p)) {
                add_unique(successors, s);
                visit(State{s, state.cells, state.depth});
            }
        }
    }
    fill_predecessors(flow);
    return true;
}

}  // namespace

FlowAnalysis analyse_flow(const Program& program) {
    const int count = static_cast<int>(program.instructions.size());
    FlowAnalysis flow;
    flow.successors.assign(static_cast<std::size_t>(count), {});
    flow.predecessors.assign(static_cast<std::size_t>(count) + 1, {});
    flow.reached.assign(static_cast<std::size_t>(count) + 1, true);
    flow.entry.assign(static_cast<std::size_t>(count) + 1, false);
    flow.depths.assign(static_cast<std::size_t>(count) + 1, 0);
    flow.nothing_called.assign(static_cast<std::size_t>(count) + 1, true);
    flow.room_for_call.assign(static_cast<std::size_t>(count) + 1, true);
    flow.may_stop.assign(static_cast<std::size_t>(count), false);
    flow.typing_possible.assign(static_cast<std::size_t>(count) + 1, true);
    flow.unshowable.assign(static_cast<std::size_t>(count) + 1, kValueLocations);
    flow.negative_zero.assign(static_cast<std::size_t>(count) + 1, kValueLocations);

    std::vector<int> entries;
    if (count > 0) entries.push_back(0);
    for (const int id : program.entry_ids) {
        const int position = program.position_of(id);
        if (position >= 0) add_unique(entries, position);
    }
    for (const int e : entries) flow.entry[static_cast<std::size_t>(e)] = true;
    for (int p = 0; p < count; ++p)
        if (program.address_of_position(p) == 1) flow.step_01 = p;

    // The stops of number entry come from the paths into each number: found
    // first on the paths without return stacks, which are more.
    without_stacks(program, flow);
    find_unshowable(program, flow);
    mark_stops(program, flow);
    mark_number_entry(program, flow);

    flow.exact = !program.addresses_fixed() && follow_return_stacks(program, entries, flow);
    if (!flow.exact) {
        flow.may_overflow = true;
        flow.returns_into_abandoned_run = true;
        flow.returns_to_step_01 = true;
        std::fill(flow.depths.begin(), flow.depths.end(), 0);
        std::fill(flow.nothing_called.begin(), flow.nothing_called.end(), false);
        std::fill(flow.room_for_call.begin(), flow.room_for_call.end(), false);
        without_stacks(program, flow);
        // With targets computed, or too many ways to follow, every step counts as reached.
        std::fill(flow.reached.begin(), flow.reached.end(), true);
    }
    mark_stops(program, flow);
    mark_number_entry(program, flow);
    return flow;
}
