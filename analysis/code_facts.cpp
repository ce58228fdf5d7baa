#include "analysis/code_facts.h"

#include "calculator/code_table.h"

namespace {

constexpr LocationSet bit(int location) { return location_bit(location); }

Sources identity() {
    Sources sources{};
    for (int l = 0; l < kLocationCount; ++l) sources[static_cast<std::size_t>(l)] = bit(l);
    return sources;
}

void set(Sources& s, int location, LocationSet from) { s[static_cast<std::size_t>(location)] = from; }

void push(Sources& s, LocationSet value) {
    set(s, kT, bit(kZ));
    set(s, kZ, bit(kY));
    set(s, kY, bit(kX));
    set(s, kX, value);
}

struct Built {
    CodeFacts facts;
    StepEffect effect;
};

// Not known here: it may read everything, show everything and change everything.
Built unknown() {
    Built b;
    b.facts.known = false;
    b.facts.may_fail = true;
    for (LocationSet& from : b.effect.sources) from = kAllLocations;
    b.effect.failure_sources = b.effect.sources;
    b.effect.reads = kAllLocations;
    return b;
}

// Digits, the point, /-/ and EE work on the number being typed, or start one.
// The number the display took last (the entry), and the digit EE would put
// first, outlive the instructions after it: the point, the sign and EE may
// take them up again.
Built entry_key(Handler handler) {
    Built b;
    b.facts.entry_key = true;
    Sources& s = b.effect.sources;
    s = identity();
    // The entry: whether a number is being typed and its digits; the number
    // left: what an instruction ended, taken up by the point, the sign and EE.
    const LocationSet typing = bit(kEntry) | bit(kLift);
    const LocationSet left = bit(kEntry) | bit(kTyped);
    switch (handler) {
        case Handler::digit:
            // Goes on with the number being typed, or starts one and pushes X up when the lift is on.
            set(s, kX, bit(kEntry));
            set(s, kY, typing | bit(kX) | bit(kY));
            set(s, kZ, typing | bit(kY) | bit(kZ));
            set(s, kT, typing | bit(kZ) | bit(kT));
            set(s, kEntry, bit(kEntry));
            set(s, kLift, typing);
            set(s, kFresh, bit(kEntry) | bit(kFresh));
            // A new number takes the place of the one left.
            set(s, kTyped, bit(kEntry));
            break;
        case Handler::point:
            // Takes up the number left when none is being typed; an error in an exponent.
            set(s, kX, left | bit(kX));
            set(s, kEntry, left);
            set(s, kTyped, left);
            break;
        case Handler::change_sign: {
            // The sign of the exponent, of the number being typed, or of X.
            const LocationSet number = left | bit(kX);
            set(s, kX, number);
            set(s, kEntry, left);
            set(s, kTyped, number);
            set(s, kLift, left | bit(kLift));
            set(s, kFresh, number | bit(kFresh));
            break;
        }
        case Handler::enter_exponent: {
            // EE takes over the number the display shows, X's or the one left, with a digit first.
            const LocationSet all = kStackLocations | bit(kX1) | kEntryLocations;
            for (const int l : {kX, kY, kZ, kT, kEntry, kLift, kFresh, kTyped}) set(s, l, all);
            break;
        }
        // No entry keys: their rows do not say Lift::entry.
        case Handler::clear_x:
        case Handler::enter:
        case Handler::recall_last_x:
        case Handler::swap:
        case Handler::rotate:
        case Handler::push_pi:
        case Handler::copy_y:
        case Handler::binary:
        case Handler::raise:
        case Handler::unary:
        case Handler::arithmetic_unary:
        case Handler::unary_angle:
        case Handler::exact_unary:
        case Handler::random_number:
        case Handler::logical:
        case Handler::larger:
        case Handler::nothing:
        case Handler::error:
        case Handler::unsupported:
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
        case Handler::indirect_recall: return unknown();
    }
    b.effect.failure_sources = s;
    return b;
}

// What an instruction leaves for the entry keys after it: the display shows X
// again (the entry and EE's first digit come from the new X), or EE's first
// digit comes from the operand or is fixed.
void leave_for_entry_keys(Leaves leaves, Sources& s) {
    switch (leaves) {
        case Leaves::x_shown:
            set(s, kTyped, s[kX]);
            set(s, kFresh, s[kX]);
            break;
        case Leaves::operand_digit: set(s, kFresh, bit(kX)); break;
        case Leaves::zero_digit:
        case Leaves::counter_digit: set(s, kFresh, 0); break;
        case Leaves::entry_key: break;
    }
}

Flow flow_of(Handler handler) {
    switch (handler) {
        case Handler::stop: return Flow::stop;
        case Handler::go_to: return Flow::go_to;
        case Handler::go_sub: return Flow::call;
        case Handler::return_from_subroutine: return Flow::ret;
        case Handler::test: return Flow::test;
        case Handler::loop: return Flow::loop;
        case Handler::hang: return Flow::hang;
        case Handler::indirect_test:
        case Handler::indirect_go_to:
        case Handler::indirect_go_sub: return Flow::computed;
        case Handler::digit:
        case Handler::point:
        case Handler::change_sign:
        case Handler::enter_exponent:
        case Handler::clear_x:
        case Handler::enter:
        case Handler::recall_last_x:
        case Handler::swap:
        case Handler::rotate:
        case Handler::push_pi:
        case Handler::copy_y:
        case Handler::binary:
        case Handler::raise:
        case Handler::unary:
        case Handler::arithmetic_unary:
        case Handler::unary_angle:
        case Handler::exact_unary:
        case Handler::random_number:
        case Handler::logical:
        case Handler::larger:
        case Handler::nothing:
        case Handler::error:
        case Handler::unsupported:
        case Handler::store:
        case Handler::recall:
        case Handler::indirect_store:
        case Handler::indirect_recall: return Flow::next;
    }
    return Flow::next;
}

// A code's effect from its row in the calculator's table. Every code but the
// entry keys ends the number being typed and sets the lift as its row says;
// X1 takes X before the operation (so also when it fails); the operations
// decide whether EE takes X1 next, the register instructions leave that alone.
Built describe(std::uint8_t code) {
    const CodeRow& row = code_row(code);
    if (row.lift == Lift::entry) return entry_key(row.handler);
    Built b;
    b.facts.flow = flow_of(row.handler);
    b.facts.address_follows = row.address_follows;
    Sources& s = b.effect.sources;
    s = identity();
    // The number being typed ends and becomes the number left.
    set(s, kEntry, 0);
    set(s, kTyped, bit(kEntry) | bit(kTyped));
    if (row.lift != Lift::keeps_lift) set(s, kLift, 0);
    if (row.last_x != LastX::keeps_x1) set(s, kX1, bit(kX));
    const int r = row.register_number;
    const LocationSet xy = bit(kX) | bit(kY);
    switch (row.handler) {
        case Handler::clear_x: set(s, kX, 0); break;
        case Handler::enter: push(s, bit(kX)); break;
        case Handler::recall_last_x: push(s, bit(kX1)); break;
        case Handler::swap:
            set(s, kX, bit(kY));
            set(s, kY, bit(kX));
            break;
        case Handler::rotate:
            set(s, kX, bit(kY));
            set(s, kY, bit(kZ));
            set(s, kZ, bit(kT));
            set(s, kT, bit(kX));
            break;
        case Handler::push_pi: push(s, 0); break;
        case Handler::copy_y: set(s, kX, bit(kY)); break;
        case Handler::binary:
            b.facts.may_fail = true;
            set(s, kX, xy);
            set(s, kY, bit(kZ));
            set(s, kZ, bit(kT));
            break;
        case Handler::raise:
        case Handler::logical:
        case Handler::larger:
            b.facts.may_fail = row.handler == Handler::raise;
            set(s, kX, xy);
            break;
        case Handler::unary:
        case Handler::arithmetic_unary:
        case Handler::unary_angle: b.facts.may_fail = true; break;  // X comes from X
        case Handler::exact_unary:
        case Handler::nothing: break;
        case Handler::error: b.facts.may_fail = true; break;
        case Handler::stop:
        case Handler::go_to:
        case Handler::go_sub:
        case Handler::return_from_subroutine:
        case Handler::hang: break;
        case Handler::test: b.effect.reads = bit(kX); break;
        case Handler::loop:
            b.facts.loop_register = row.operation.counter;
            b.effect.reads = register_bit(row.operation.counter);
            break;
        case Handler::store: set(s, kR0 + r, bit(kX)); break;
        case Handler::recall: push(s, register_bit(r)); break;
        case Handler::indirect_test:
        case Handler::indirect_go_to:
        case Handler::indirect_go_sub:
            // The register is counted on the way.
            b.effect.reads = register_bit(r) | (row.handler == Handler::indirect_test ? bit(kX) : 0);
            break;
        case Handler::indirect_store:
            // Some register takes X: each may keep its value or take X's.
            for (int k = 0; k < 15; ++k) set(s, kR0 + k, register_bit(k) | bit(kX) | register_bit(r));
            b.effect.reads = register_bit(r);
            break;
        case Handler::indirect_recall:
            push(s, kRegisterLocations);
            b.effect.reads = register_bit(r);
            break;
        // К СЧ's numbers come from a state the optimiser does not follow; the model does not run the rest.
        case Handler::random_number:
        case Handler::unsupported: return unknown();
        // Handled above.
        case Handler::digit:
        case Handler::point:
        case Handler::change_sign:
        case Handler::enter_exponent: return entry_key(row.handler);
    }
    // After an error without a result the stack is as it was; after one whose
    // result is too large the operation is done. X1 has taken X either way.
    b.effect.failure_sources = s;
    if (b.facts.may_fail)
        for (const int l : {kX, kY, kZ, kT}) b.effect.failure_sources[static_cast<std::size_t>(l)] |= bit(l);
    leave_for_entry_keys(row.leaves, b.effect.sources);
    leave_for_entry_keys(row.leaves, b.effect.failure_sources);
    // A test that holds, and a loop that ends, leave X shown; jumping they leave their row's digit.
    if (b.facts.flow == Flow::test || b.facts.flow == Flow::loop || b.facts.flow == Flow::computed) {
        Sources shown = b.effect.sources;
        leave_for_entry_keys(Leaves::x_shown, shown);
        for (const int l : {kTyped, kFresh})
            b.effect.sources[static_cast<std::size_t>(l)] |= shown[static_cast<std::size_t>(l)];
        b.effect.failure_sources = b.effect.sources;
    }
    return b;
}

struct Table {
    std::array<CodeFacts, 256> facts;
    std::array<StepEffect, 256> effects;
};

const Table& table() {
    static const Table kTable = [] {
        Table t;
        for (int code = 0; code < 256; ++code) {
            const Built b = describe(static_cast<std::uint8_t>(code));
            t.facts[static_cast<std::size_t>(code)] = b.facts;
            t.effects[static_cast<std::size_t>(code)] = b.effect;
        }
        return t;
    }();
    return kTable;
}

Condition opposite(Condition condition) {
    switch (condition) {
        case Condition::not_zero: return Condition::zero;
        case Condition::zero: return Condition::not_zero;
        case Condition::negative: return Condition::not_negative;
        case Condition::not_negative: return Condition::negative;
    }
    return condition;
}

}  // namespace

const CodeFacts& code_facts(std::uint8_t code) { return table().facts[code]; }

const StepEffect& step_effect(std::uint8_t code) { return table().effects[code]; }

std::optional<std::uint8_t> opposite_test(std::uint8_t code) {
    const CodeRow& row = code_row(code);
    if (row.handler != Handler::test) return std::nullopt;
    const Condition wanted = opposite(row.operation.condition);
    for (int other = 0; other < 256; ++other) {
        const CodeRow& candidate = code_row(static_cast<std::uint8_t>(other));
        if (candidate.handler == Handler::test && candidate.operation.condition == wanted)
            return static_cast<std::uint8_t>(other);
    }
    return std::nullopt;
}
