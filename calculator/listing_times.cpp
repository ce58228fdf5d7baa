#include "calculator/listing_times.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "calculator/code_table.h"
#include "calculator/machine.h"
#include "exchange/step_codes.h"

namespace {

// Arguments that span a function's times: zero, one, powers of ten, and a
// number of mixed digits at every exponent the tables know, both signs.
std::vector<Decimal> sample_arguments() {
    std::vector<Decimal> values{Decimal{}, Decimal{false, 10000000, 0}, Decimal{false, 10000000, 2}};
    for (int exponent = -10; exponent <= 10; ++exponent)
        for (const bool negative : {false, true}) {
            values.push_back(Decimal{negative, 31415926, exponent});
            values.push_back(Decimal{negative, 57406720, exponent});
        }
    return values;
}

struct Widened {
    StepTimeRange range{UINT32_MAX, 0};
    void add(std::uint32_t time) {
        range.least = std::min(range.least, time);
        range.most = std::max(range.most, time);
    }
};

int address_cell(const Calculator& machine, std::span<const std::uint8_t> program, int cell) {
    if (cell + 1 >= static_cast<int>(program.size())) return 0;
    const std::uint8_t byte = program[static_cast<std::size_t>(cell + 1)];
    return machine.cell_at(step_of_byte(byte));
}

bool is_indirect_jump(TimeRule rule) {
    return rule == TimeRule::indirect_go_to || rule == TimeRule::indirect_go_sub || rule == TimeRule::indirect_test;
}

}  // namespace

StepTimeRange listing_step_time(std::span<const std::uint8_t> program, int cell, CalculatorModel model) {
    // The run's own rows and cells: the model's codes, ring and wrap-around.
    const Calculator machine(model);
    const int steps = model_facts(model).steps;
    const std::uint8_t code = program[static_cast<std::size_t>(cell)];
    const CodeRow& row = machine.row_of(code);
    StepFacts facts;
    facts.counter = cell;
    facts.next = machine.cell_at(cell + (row.address_follows ? 2 : 1));
    facts.core = row.core;
    facts.through = row.register_number;
    facts.short_ring = is_small_model(model);
    Widened widened;
    // A program that fills the memory and goes on from its last step runs on
    // past it: its first cells run again at the counters after it, where each
    // step waits longer for the next.
    const bool fills = static_cast<int>(program.size()) >= steps;
    const std::uint8_t last = fills ? program[static_cast<std::size_t>(steps - 1)] : 0;
    const std::uint8_t before_last = fills ? program[static_cast<std::size_t>(steps - 2)] : 0;
    const bool runs_past_end = last != 0 && last != Code::stop && before_last != Code::go_to;
    const bool may_wrap = runs_past_end && (cell < 48 || cell == steps - 1);
    const auto add = [&] {
        widened.add(step_macro_cycles(row.time, facts));
        if (!may_wrap) return;
        for (const auto wrapped : {StepFacts::Wrapped::first, StepFacts::Wrapped::later}) {
            StepFacts past = facts;
            past.next_wrapped = wrapped;
            widened.add(step_macro_cycles(row.time, past));
        }
    };
    // A code that always fails takes the error's time.
    if (row.handler == Handler::error) {
        widened.add(error_macro_cycles(facts.next, facts.short_ring));
        return widened.range;
    }
    switch (row.time.rule) {
        case TimeRule::plain:
        case TimeRule::stop: add(); break;
        case TimeRule::digit_entry:
        case TimeRule::sign_entry:
            for (const auto digit : {StepFacts::Digit::lifts, StepFacts::Digit::mantissa, StepFacts::Digit::exponent,
                                     StepFacts::Digit::ignored}) {
                facts.digit = digit;
                add();
            }
            break;
        case TimeRule::function:
        case TimeRule::square_root:
        case TimeRule::power:
        case TimeRule::to_degrees_minutes:
        case TimeRule::integer_part:
        case TimeRule::fraction_part:
        case TimeRule::copy_y: {
            static const std::vector<Decimal> arguments = sample_arguments();
            for (const AngleMode mode : {AngleMode::radians, AngleMode::degrees, AngleMode::grads})
                for (const Decimal& x : arguments)
                    for (const Decimal& y : {Decimal{}, Decimal{false, 20000000, 0}}) {
                        facts.angle = mode;
                        facts.x = x;
                        facts.y = y;
                        add();
                    }
            break;
        }
        case TimeRule::go_to: {
            const int target = address_cell(machine, program, cell);
            const bool conditional = code != Code::go_to && code != Code::go_sub;
            for (const bool rewritten : {false, true}) {
                facts.rewritten = rewritten;
                facts.jumped = true;
                facts.next = target;
                add();
                if (!conditional) continue;
                facts.jumped = false;
                facts.next = machine.cell_at(cell + 2);
                add();
            }
            break;
        }
        case TimeRule::return_from:
            for (int next = 0; next < steps; ++next) {
                facts.next = next;
                add();
            }
            break;
        case TimeRule::indirect_go_to:
        case TimeRule::indirect_go_sub:
        case TimeRule::indirect_test:
        case TimeRule::indirect_store:
        case TimeRule::indirect_recall:
            for (int named = 0; named < kMemoryRegisters; ++named)
                for (int next = 0; next < steps; ++next)
                    for (const bool jumped : {false, true})
                        for (const bool rewritten : {false, true})
                            for (const bool one_digit : {false, true}) {
                                facts.named = named;
                                facts.jumped = jumped;
                                facts.rewritten = rewritten;
                                facts.one_digit = one_digit;
                                // Only the jumps go elsewhere than the next step.
                                facts.next =
                                    is_indirect_jump(row.time.rule) && jumped ? next : machine.cell_at(cell + 1);
                                add();
                            }
            break;
    }
    return widened.range;
}

std::string step_time_range_text(const StepTimeRange& range) {
    char text[48];
    const double least = static_cast<double>(range.least) * kSecondsPerMacroCycle;
    const double most = static_cast<double>(range.most) * kSecondsPerMacroCycle;
    std::snprintf(text, sizeof text, "%.2f", least);
    const std::string low = text;
    std::snprintf(text, sizeof text, "%.2f", most);
    return low == text ? low + " s" : low + "-" + text + " s";
}
