#include "analysis/value_classes.h"

#include <algorithm>
#include <array>
#include <optional>

#include "analysis/code_facts.h"
#include "calculator/code_table.h"
#include "calculator/functions.h"

namespace {

// How far a value may be from what the display shows, in order: a number of
// at most eight digits typed without EE (0, or from 1E-8 to below 1E8), where
// a sum or difference with any value the display shows stays one; any value
// the display shows; one below 1E-99 or from 1E100 on.
enum Level : std::uint8_t { moderate, showable, unshowable };

using Levels = std::array<std::uint8_t, kLocationCount>;

Level level_of(std::uint8_t level) { return static_cast<Level>(level); }

bool is_value_location(int l) { return (kValueLocations & location_bit(l)) != 0; }

// The level of a location after the step: the worst of the locations it comes from.
Level from_sources(const StepEffect& effect, const Levels& before, int l) {
    std::uint8_t level = moderate;
    for (int from = 0; from < kLocationCount; ++from)
        if (is_value_location(from) && (effect.sources[static_cast<std::size_t>(l)] & location_bit(from)))
            level = std::max(level, before[static_cast<std::size_t>(from)]);
    return level_of(level);
}

Level worst(Level a, Level b) { return std::max(a, b); }

// X after the operation of the step, from X and Y before it; none where X comes from its sources.
std::optional<Level> operation_level(const CodeRow& row, Level x, Level y, bool fresh_number) {
    switch (row.handler) {
        case Handler::binary:
            if (row.operation.binary == &add || row.operation.binary == &subtract)
                return x == unshowable || y == unshowable || (x != moderate && y != moderate) ? unshowable : showable;
            return x == moderate && y == moderate ? showable : unshowable;
        case Handler::arithmetic_unary:
            if (row.operation.unary == &square_root) return worst(x, showable);
            return x == moderate ? showable : unshowable;
        case Handler::raise:
        case Handler::unary:
        case Handler::unary_angle:
        case Handler::random_number:
        case Handler::unsupported: return unshowable;
        // A number typed in the program: eight digits at most and no EE, or whatever X was.
        case Handler::digit:
        case Handler::point:
        case Handler::change_sign:
        case Handler::enter_exponent: return fresh_number ? moderate : worst(x, showable);
        case Handler::clear_x:
        case Handler::push_pi: return moderate;
        case Handler::exact_unary:
        case Handler::logical:
        case Handler::larger:
        case Handler::enter:
        case Handler::recall_last_x:
        case Handler::swap:
        case Handler::rotate:
        case Handler::copy_y:
        case Handler::nothing:
        case Handler::error:
        case Handler::stop:
        case Handler::go_to:
        case Handler::go_sub:
        case Handler::return_from_subroutine:
        case Handler::test:
        case Handler::loop:
        case Handler::hang:
        case Handler::store:
        case Handler::recall:
        case Handler::indirect_test:
        case Handler::indirect_go_to:
        case Handler::indirect_go_sub:
        case Handler::indirect_store:
        case Handler::indirect_recall: return std::nullopt;
    }
    return unshowable;
}

// A step whose row says the display shows X leaves a value it can show there.
bool always_shows_x(const CodeRow& row) {
    return row.handler == Handler::stop || (row.leaves == Leaves::x_shown && row.lift != Lift::entry);
}

Levels after_work(std::uint8_t code, const Levels& before, bool fresh_number) {
    const CodeRow& row = code_row(code);
    const StepEffect& effect = step_effect(code);
    Levels after{};
    for (int l = 0; l < kLocationCount; ++l)
        if (is_value_location(l)) after[static_cast<std::size_t>(l)] = from_sources(effect, before, l);
    if (const auto x = operation_level(row, level_of(before[kX]), level_of(before[kY]), fresh_number)) after[kX] = *x;
    return after;
}

// Where a step may stop for a person to type (R/S, a code the optimiser does
// not know, one that hangs): a digit after it may go on with a number typed there.
bool stops_for_keys(std::uint8_t code) {
    const CodeFacts& facts = code_facts(code);
    return facts.flow == Flow::stop || facts.flow == Flow::hang || !facts.known;
}

bool is_entry_key(const Program& program, int p) {
    return code_facts(program.instructions[static_cast<std::size_t>(p)].code).entry_key;
}

// Per entry key: it is part of a number the program types from its first digit
// (not going on with one typed by hand) and that has no EE up to it.
std::vector<bool> fresh_numbers(const Program& program, const std::vector<std::vector<int>>& predecessors,
                                const std::vector<bool>& entry) {
    const int count = static_cast<int>(program.instructions.size());
    std::vector<bool> fresh(static_cast<std::size_t>(count), false);
    for (int p = 0; p < count; ++p) {
        if (!is_entry_key(program, p)) continue;
        int q = p;
        bool ok = true;
        for (;; --q) {
            const std::uint8_t code = program.instructions[static_cast<std::size_t>(q)].code;
            if (code_row(code).handler == Handler::enter_exponent) ok = false;
            const auto& preds = predecessors[static_cast<std::size_t>(q)];
            const bool continues = q > 0 && preds.size() == 1 && preds[0] == q - 1 && is_entry_key(program, q - 1) &&
                                   !entry[static_cast<std::size_t>(q)];
            if (!continues) break;
        }
        const auto& preds = predecessors[static_cast<std::size_t>(q)];
        ok = ok && code_row(program.instructions[static_cast<std::size_t>(q)].code).handler == Handler::digit &&
             !entry[static_cast<std::size_t>(q)] && !preds.empty();
        for (const int r : preds)
            ok = ok && !is_entry_key(program, r) &&
                 !stops_for_keys(program.instructions[static_cast<std::size_t>(r)].code);
        fresh[static_cast<std::size_t>(p)] = ok;
    }
    return fresh;
}

LocationSet unshowable_set(const Levels& levels) {
    LocationSet set = 0;
    for (int l = 0; l < kLocationCount; ++l)
        if (levels[static_cast<std::size_t>(l)] == unshowable) set |= location_bit(l);
    return set;
}

Levels all_levels(Level level) {
    Levels levels{};
    for (int l = 0; l < kLocationCount; ++l)
        if (is_value_location(l)) levels[static_cast<std::size_t>(l)] = level;
    return levels;
}

bool join(Levels& into, const Levels& from) {
    bool changed = false;
    for (std::size_t l = 0; l < into.size(); ++l)
        if (from[l] > into[l]) {
            into[l] = from[l];
            changed = true;
        }
    return changed;
}

}  // namespace

bool shows_x(std::uint8_t code) {
    const CodeRow& row = code_row(code);
    return always_shows_x(row) || row.handler == Handler::test || row.handler == Handler::loop;
}

bool unshowable_x_after(std::uint8_t code, LocationSet before) {
    // Without more known, what is not unshowable is taken as any value the display shows.
    Levels levels{};
    for (int l = 0; l < kLocationCount; ++l)
        if (is_value_location(l))
            levels[static_cast<std::size_t>(l)] = (before & location_bit(l)) ? unshowable : showable;
    return after_work(code, levels, false)[kX] == unshowable;
}

std::vector<LocationSet> unshowable_locations(const Program& program, const std::vector<std::vector<int>>& successors,
                                              const std::vector<bool>& entry) {
    const int count = static_cast<int>(program.instructions.size());
    std::vector<std::vector<int>> predecessors(static_cast<std::size_t>(count) + 1);
    for (int p = 0; p < count; ++p)
        for (const int s : successors[static_cast<std::size_t>(p)])
            if (std::find(predecessors[static_cast<std::size_t>(s)].begin(),
                          predecessors[static_cast<std::size_t>(s)].end(),
                          p) == predecessors[static_cast<std::size_t>(s)].end())
                predecessors[static_cast<std::size_t>(s)].push_back(p);
    const std::vector<bool> fresh = fresh_numbers(program, predecessors, entry);
    std::vector<Levels> in(static_cast<std::size_t>(count) + 1, Levels{});
    // What a start by hand finds: what a stop of an earlier run left (after an
    // error display nothing is covered), or any value a person keyed in.
    Levels at_stops = all_levels(showable);
    for (bool changed = true; changed;) {
        changed = false;
        join(at_stops, in[static_cast<std::size_t>(count)]);  // run off the end
        for (int p = 0; p < count; ++p) {
            // X there is what the display showed.
            Levels start = at_stops;
            if (start[kX] == unshowable) start[kX] = showable;
            if (entry[static_cast<std::size_t>(p)]) changed |= join(in[static_cast<std::size_t>(p)], start);
            // Reached in ways not followed here (a computed jump): anything.
            if (!entry[static_cast<std::size_t>(p)] && predecessors[static_cast<std::size_t>(p)].empty())
                changed |= join(in[static_cast<std::size_t>(p)], all_levels(unshowable));
        }
        for (int p = 0; p < count; ++p) {
            const std::uint8_t code = program.instructions[static_cast<std::size_t>(p)].code;
            Levels out = after_work(code, in[static_cast<std::size_t>(p)], fresh[static_cast<std::size_t>(p)]);
            if (always_shows_x(code_row(code)) && out[kX] == unshowable) out[kX] = showable;
            // At a stop a person may key in any value the display shows, and store it.
            if (stops_for_keys(code)) {
                join(out, all_levels(showable));
                changed |= join(at_stops, out);
            }
            for (const int s : successors[static_cast<std::size_t>(p)])
                changed |= join(in[static_cast<std::size_t>(s)], out);
        }
    }
    std::vector<LocationSet> sets;
    sets.reserve(in.size());
    for (const Levels& levels : in) sets.push_back(unshowable_set(levels));
    return sets;
}

namespace {

// X after the step may be a negative zero, from X and Y before it; none where X comes from its sources.
std::optional<bool> negative_zero_x(Handler handler, bool x, bool y) {
    switch (handler) {
        // What computes may give -0 ({x} of -3); so may /-/ of X.
        case Handler::exact_unary:
        case Handler::logical:
        case Handler::larger:
        case Handler::random_number:
        case Handler::unsupported:
        case Handler::change_sign:
        case Handler::enter_exponent: return true;
        // √, x² and 1/x give -0 of -0 only.
        case Handler::arithmetic_unary: return x;
        // A number typed ends as +0 where it is 0.
        case Handler::digit:
        case Handler::point: return false;
        // RCL recalls a value normalised; arithmetic and the functions give 0 as +0 (-3 x 0,
        // sin of -0); CX and π are no -0.
        case Handler::binary:
        case Handler::raise:
        case Handler::unary:
        case Handler::unary_angle:
        case Handler::recall:
        case Handler::indirect_recall:
        case Handler::clear_x:
        case Handler::push_pi: return false;
        case Handler::enter:
        case Handler::recall_last_x:
        case Handler::swap:
        case Handler::rotate:
        case Handler::copy_y:
        case Handler::nothing:
        case Handler::error:
        case Handler::stop:
        case Handler::go_to:
        case Handler::go_sub:
        case Handler::return_from_subroutine:
        case Handler::test:
        case Handler::loop:
        case Handler::hang:
        case Handler::store:
        case Handler::indirect_test:
        case Handler::indirect_go_to:
        case Handler::indirect_go_sub:
        case Handler::indirect_store: return std::nullopt;
    }
    return x || y;
}

}  // namespace

std::vector<LocationSet> negative_zero_locations(const Program& program,
                                                 const std::vector<std::vector<int>>& successors,
                                                 const std::vector<bool>& entry) {
    const int count = static_cast<int>(program.instructions.size());
    std::vector<bool> has_predecessor(static_cast<std::size_t>(count) + 1, false);
    for (const auto& list : successors)
        for (const int s : list) has_predecessor[static_cast<std::size_t>(s)] = true;
    std::vector<LocationSet> in(static_cast<std::size_t>(count) + 1, 0);
    // Reached in ways not followed here (a computed jump): anything.
    for (int p = 0; p < count; ++p)
        if (!entry[static_cast<std::size_t>(p)] && !has_predecessor[static_cast<std::size_t>(p)])
            in[static_cast<std::size_t>(p)] = kValueLocations;
    // A number a person keys in ends as +0, not -0 (so also one stored by hand): a start by
    // hand finds a -0 only where a stop of an earlier run left one.
    LocationSet at_stops = 0;
    for (bool changed = true; changed;) {
        changed = false;
        at_stops |= in[static_cast<std::size_t>(count)];
        for (int p = 0; p < count; ++p)
            if (entry[static_cast<std::size_t>(p)] &&
                (in[static_cast<std::size_t>(p)] | at_stops) != in[static_cast<std::size_t>(p)]) {
                in[static_cast<std::size_t>(p)] |= at_stops;
                changed = true;
            }
        for (int p = 0; p < count; ++p) {
            const std::uint8_t code = program.instructions[static_cast<std::size_t>(p)].code;
            const StepEffect& effect = step_effect(code);
            const LocationSet before = in[static_cast<std::size_t>(p)];
            LocationSet out = 0;
            for (int l = 0; l < kLocationCount; ++l)
                if (is_value_location(l) && (effect.sources[static_cast<std::size_t>(l)] & before))
                    out |= location_bit(l);
            const auto x = negative_zero_x(code_row(code).handler, (before & location_bit(kX)) != 0,
                                           (before & location_bit(kY)) != 0);
            if (x) out = *x ? out | location_bit(kX) : out & ~location_bit(kX);
            if (stops_for_keys(code)) at_stops |= out;
            for (const int s : successors[static_cast<std::size_t>(p)]) {
                LocationSet& slot = in[static_cast<std::size_t>(s)];
                if ((slot | out) != slot) {
                    slot |= out;
                    changed = true;
                }
            }
        }
    }
    return in;
}
