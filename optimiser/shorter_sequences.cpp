// Straight stretches replaced by the shorter sequences of the searched table.
#include <array>

#include "analysis/code_facts.h"
#include "analysis/value_classes.h"
#include "calculator/code_table.h"
#include "optimiser/replacement_table.h"
#include "optimiser/rewrites.h"

namespace {

constexpr int kLongestPattern = 4;

const ProgramInstruction& at(const Program& program, int position) {
    return program.instructions[static_cast<std::size_t>(position)];
}

bool is_register_instruction(std::uint8_t code) { return (code >> 4) == 4 || (code >> 4) == 6; }

// The stretch's codes with its registers named as the table names them, and
// the registers they stand for; nothing when it names more than two.
struct Canonical {
    std::array<std::uint8_t, kLongestPattern> codes{};
    std::array<int, 2> registers{-1, -1};
};

bool canonical_form(const Program& program, int start, int length, Canonical& out) {
    for (int i = 0; i < length; ++i) {
        std::uint8_t code = at(program, start + i).code;
        if (is_register_instruction(code)) {
            const int r = (code & 15) == 15 ? 0 : code & 15;
            int slot = r == out.registers[0] ? 0 : r == out.registers[1] ? 1 : -1;
            if (slot < 0) {
                slot = out.registers[0] < 0 ? 0 : out.registers[1] < 0 ? 1 : -1;
                if (slot < 0) return false;
                out.registers[static_cast<std::size_t>(slot)] = r;
            }
            code = static_cast<std::uint8_t>((code & 0xF0) | (slot == 0 ? kRegisterA : kRegisterB));
        }
        out.codes[static_cast<std::size_t>(i)] = code;
    }
    return true;
}

std::uint8_t concrete_code(std::uint8_t code, const Canonical& canonical) {
    if (!is_register_instruction(code)) return code;
    const int slot = (code & 15) == kRegisterA ? 0 : 1;
    return static_cast<std::uint8_t>((code & 0xF0) | canonical.registers[static_cast<std::size_t>(slot)]);
}

// The locations a component of the table stands for.
LocationSet locations_of(std::uint16_t components, const Canonical& canonical) {
    LocationSet set = 0;
    const auto has = [&](int component) { return (components >> component) & 1; };
    if (has(kComponentX)) set |= location_bit(kX);
    if (has(kComponentY)) set |= location_bit(kY);
    if (has(kComponentZ)) set |= location_bit(kZ);
    if (has(kComponentT)) set |= location_bit(kT);
    if (has(kComponentX1)) set |= location_bit(kX1);
    for (int slot = 0; slot < 2; ++slot)
        if (has(slot == 0 ? kComponentRegisterA : kComponentRegisterB))
            set |= canonical.registers[static_cast<std::size_t>(slot)] < 0
                       ? kRegisterLocations
                       : register_bit(canonical.registers[static_cast<std::size_t>(slot)]);
    if (has(kComponentEntry)) set |= kEntryLocations;
    if (has(kComponentExponent)) set |= kEntryLocations;
    if (has(kComponentTyped)) set |= location_bit(kTyped);
    return set;
}

// A step of the codes shows X (and may stop at it) or computes a value.
bool shows_or_computes(std::span<const std::uint8_t> codes) {
    for (const std::uint8_t code : codes) {
        if (shows_x(code)) return true;
        switch (code_row(code).handler) {
            case Handler::store:
            case Handler::swap:
            case Handler::rotate:
            case Handler::nothing:
            case Handler::clear_x:
            case Handler::copy_y: break;
            case Handler::digit:
            case Handler::point:
            case Handler::change_sign:
            case Handler::enter_exponent:
            case Handler::enter:
            case Handler::recall_last_x:
            case Handler::push_pi:
            case Handler::binary:
            case Handler::raise:
            case Handler::unary:
            case Handler::arithmetic_unary:
            case Handler::unary_angle:
            case Handler::exact_unary:
            case Handler::random_number:
            case Handler::logical:
            case Handler::larger:
            case Handler::error:
            case Handler::unsupported:
            case Handler::stop:
            case Handler::go_to:
            case Handler::go_sub:
            case Handler::return_from_subroutine:
            case Handler::test:
            case Handler::loop:
            case Handler::hang:
            case Handler::recall:
            case Handler::indirect_test:
            case Handler::indirect_go_to:
            case Handler::indirect_go_sub:
            case Handler::indirect_store:
            case Handler::indirect_recall: return true;
        }
    }
    return false;
}

// The steps after the first are reached only from the one before them.
bool straight(const Program& program, const RewriteContext& context, int start, int length) {
    if (start + length > static_cast<int>(program.instructions.size())) return false;
    for (int p = start; p < start + length; ++p) {
        if (at(program, p).has_operand) return false;
        if (p == start) continue;
        if (program.references_to(at(program, p).id) != 0 || context.flow.entry[static_cast<std::size_t>(p)] ||
            context.flow.predecessors[static_cast<std::size_t>(p)] != std::vector<int>{p - 1})
            return false;
    }
    return true;
}

}  // namespace

// Sound: on the model the replacement leaves every part of the state as the
// stretch does, from every starting state the search tried (values the
// display shows, where the stretch starts from such values), and where it
// stops with an error too; what it leaves otherwise is dead after it or, at
// an error stop, scratch.
std::optional<AppliedRewrite> replace_by_shorter_sequence(Program& program, const RewriteContext& context) {
    const int count = static_cast<int>(program.instructions.size());
    for (int start = 0; start < count; ++start) {
        if (!context.may_change(program, start)) continue;
        for (int length = kLongestPattern; length >= 2; --length) {
            if (!straight(program, context, start, length)) continue;
            Canonical canonical;
            if (!canonical_form(program, start, length, canonical)) continue;
            const std::span<const std::uint8_t> pattern(canonical.codes.data(), static_cast<std::size_t>(length));
            // The search started from values the display shows: where the stretch may meet one
            // it cannot show, a step that shows it or computes with it may do what the table
            // does not know (RCL and ENTER of one too large stop).
            LocationSet touched = kStackLocations | location_bit(kX1);
            for (const int r : canonical.registers)
                if (r >= 0) touched |= register_bit(r);
            // So may a negative zero, which RCL recalls as 0.
            const bool unshowable = ((context.flow.unshowable[static_cast<std::size_t>(start)] |
                                      context.flow.negative_zero[static_cast<std::size_t>(start)]) &
                                     touched) != 0;
            const LocationSet live_after = context.live_before_changed(program, start + length);
            for (const Replacement& replacement : replacements_of(pattern)) {
                if (unshowable && (shows_or_computes(pattern) ||
                                   shows_or_computes({replacement.replacement.codes,
                                                      static_cast<std::size_t>(replacement.replacement.length)})))
                    continue;
                if (replacement.needs_no_typing && context.flow.typing_possible[static_cast<std::size_t>(start)])
                    continue;
                if (locations_of(replacement.differs, canonical) & live_after) continue;
                if (locations_of(replacement.differs_at_error, canonical) & ~context.scratch) continue;
                std::vector<int> before;
                for (int p = start; p < start + length; ++p) before.push_back(at(program, p).id);
                const int line = at(program, start).line;
                std::vector<int> after;
                const int kept = replacement.replacement.length;
                for (int i = 0; i < kept; ++i) {
                    program.recode(start + i, concrete_code(replacement.replacement.codes[i], canonical));
                    program.instructions[static_cast<std::size_t>(start + i)].line = line;
                    program.instructions[static_cast<std::size_t>(start + i)].step.line = line;
                    after.push_back(at(program, start + i).id);
                }
                for (int i = kept; i < length; ++i) program.remove(start + kept);
                return AppliedRewrite{kShorterSequence, line, before, after, length - kept, {}, {}};
            }
        }
    }
    return std::nullopt;
}
