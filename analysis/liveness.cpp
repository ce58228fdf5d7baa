#include "analysis/liveness.h"

#include "analysis/code_facts.h"
#include "calculator/code_table.h"

namespace {

enum class DigitStart { unknown, pushes, replaces, goes_on };

// How a digit meets the number entry: where none is being typed, after
// steps that all let the next number push X up, or that all keep it from
// doing so; or after digits, in the middle of a number.
DigitStart digit_start(const Program& program, const FlowAnalysis& flow, int position) {
    const auto& preds = flow.predecessors[static_cast<std::size_t>(position)];
    // A start of the program comes from keys typed by hand.
    if (preds.empty() || flow.entry[static_cast<std::size_t>(position)]) return DigitStart::unknown;
    bool all_lift = true, all_no_lift = true, all_digits = true;
    for (const int q : preds) {
        const std::uint8_t code = program.instructions[static_cast<std::size_t>(q)].code;
        const CodeRow& row = code_row(code);
        all_lift &= row.lift == Lift::lifts;
        all_no_lift &= row.lift == Lift::no_lift;
        all_digits &= row.handler == Handler::digit || row.handler == Handler::enter_exponent;
    }
    if (all_digits) return DigitStart::goes_on;
    if (flow.typing_possible[static_cast<std::size_t>(position)]) return DigitStart::unknown;
    return all_lift ? DigitStart::pushes : all_no_lift ? DigitStart::replaces : DigitStart::unknown;
}

// The effect of the step at position, where its place tells more than its code.
StepEffect effect_at(const Program& program, const FlowAnalysis& flow, int position) {
    const std::uint8_t code = program.instructions[static_cast<std::size_t>(position)].code;
    StepEffect effect = step_effect(code);
    if (code_row(code).handler != Handler::digit) return effect;
    const DigitStart start = digit_start(program, flow, position);
    if (start == DigitStart::unknown) return effect;
    Sources& s = effect.sources;
    for (int l = 0; l < kLocationCount; ++l) s[static_cast<std::size_t>(l)] = location_bit(l);
    if (start == DigitStart::goes_on) {
        s[kX] = s[kEntry] = s[kTyped] = location_bit(kEntry);
    } else {
        s[kX] = s[kEntry] = s[kLift] = s[kTyped] = 0;
        if (start == DigitStart::pushes) {
            s[kT] = location_bit(kZ);
            s[kZ] = location_bit(kY);
            s[kY] = location_bit(kX);
        }
    }
    effect.failure_sources = s;
    return effect;
}

}  // namespace

LocationSet observed_at_stop(LocationSet scratch, bool at_error) {
    // At R/S the keys typed may take up the number the display took last and
    // EE's digit; at the error display only what it shows counts.
    if (at_error) return kValueLocations & ~scratch;
    return (kValueLocations & ~scratch) | location_bit(kTyped) | location_bit(kFresh);
}

LocationSet sources_of(const Sources& sources, LocationSet after) {
    LocationSet before = 0;
    for (int l = 0; l < kLocationCount; ++l)
        if (after & location_bit(l)) before |= sources[static_cast<std::size_t>(l)];
    return before;
}

LocationSet live_after(const FlowAnalysis& flow, const std::vector<LocationSet>& live, int position) {
    LocationSet after = 0;
    for (const int s : flow.successors[static_cast<std::size_t>(position)]) after |= live[static_cast<std::size_t>(s)];
    return after;
}

namespace {

// What matters before a step, given what matters after it.
LocationSet live_before(const CodeFacts& facts, const StepEffect& effect, bool may_stop, LocationSet after,
                        LocationSet scratch) {
    LocationSet before = effect.reads | sources_of(effect.sources, after);
    if (may_stop || facts.flow == Flow::hang)
        before |= sources_of(effect.failure_sources, after | observed_at_stop(scratch, facts.flow != Flow::stop));
    return before;
}

}  // namespace

LocationSet live_whatever_came_before(const Program& program, const FlowAnalysis& flow,
                                      const std::vector<LocationSet>& live, LocationSet scratch, int position) {
    if (position >= static_cast<int>(program.instructions.size())) return live[static_cast<std::size_t>(position)];
    const std::uint8_t code = program.instructions[static_cast<std::size_t>(position)].code;
    return live_before(code_facts(code), step_effect(code), flow.may_stop[static_cast<std::size_t>(position)],
                       live_after(flow, live, position), scratch) |
           live[static_cast<std::size_t>(position)];
}

std::vector<LocationSet> live_locations(const Program& program, const FlowAnalysis& flow, LocationSet scratch) {
    const int count = static_cast<int>(program.instructions.size());
    std::vector<LocationSet> live(static_cast<std::size_t>(count) + 1, 0);
    // Running off the end is where the program ends: everything there is seen.
    live[static_cast<std::size_t>(count)] = observed_at_stop(scratch, false);
    for (bool changed = true; changed;) {
        changed = false;
        for (int p = count - 1; p >= 0; --p) {
            const ProgramInstruction& instruction = program.instructions[static_cast<std::size_t>(p)];
            const CodeFacts& facts = code_facts(instruction.code);
            const StepEffect effect = effect_at(program, flow, p);
            const LocationSet before = live_before(facts, effect, flow.may_stop[static_cast<std::size_t>(p)],
                                                   live_after(flow, live, p), scratch);
            if ((before | live[static_cast<std::size_t>(p)]) != live[static_cast<std::size_t>(p)]) {
                live[static_cast<std::size_t>(p)] |= before;
                changed = true;
            }
        }
    }
    return live;
}
