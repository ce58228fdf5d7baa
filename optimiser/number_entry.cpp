// Numbers keyed in the fewest steps that give the calculator the same number.
#include <string>

#include "analysis/code_facts.h"
#include "calculator/machine.h"
#include "optimiser/model_run.h"
#include "optimiser/numbers.h"

namespace {

void append_digits(std::vector<std::uint8_t>& codes, const std::string& digits) {
    for (const char d : digits) codes.push_back(static_cast<std::uint8_t>(d - '0'));
}

// The ways of keying a number worth trying: its digits as they are, and its
// significant digits with an exponent.
std::vector<std::vector<std::uint8_t>> keyings(const Decimal& value) {
    std::vector<std::vector<std::uint8_t>> out;
    if (value.is_zero() || value.hexadecimal) return {{Code::zero}};
    std::string digits = std::to_string(value.mantissa);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int k = static_cast<int>(digits.size());
    const int exponent = value.exponent;
    if (exponent >= 0 && exponent <= 7) {
        std::vector<std::uint8_t> plain;
        std::string whole = digits.substr(0, static_cast<std::size_t>(std::min(k, exponent + 1)));
        whole.append(static_cast<std::size_t>(std::max(0, exponent + 1 - k)), '0');
        append_digits(plain, whole);
        if (k > exponent + 1) {
            plain.push_back(Code::point);
            append_digits(plain, digits.substr(static_cast<std::size_t>(exponent + 1)));
        }
        if (value.negative) plain.push_back(Code::change_sign);
        out.push_back(plain);
    } else if (exponent < 0) {
        std::vector<std::uint8_t> plain{Code::zero, Code::point};
        append_digits(plain, std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits);
        if (value.negative) plain.push_back(Code::change_sign);
        out.push_back(plain);
    }
    for (int typed = k; typed <= 8; ++typed) {
        for (const bool point : {false, true}) {
            if (point && typed < 2) continue;
            std::vector<std::uint8_t> scientific;
            const std::string mantissa = digits + std::string(static_cast<std::size_t>(typed - k), '0');
            append_digits(scientific, mantissa.substr(0, 1));
            if (point) scientific.push_back(Code::point);
            append_digits(scientific, mantissa.substr(1));
            if (value.negative) scientific.push_back(Code::change_sign);
            const int e = point ? exponent : exponent - (typed - 1);
            if (e == 0 || e > 99 || e < -99) continue;
            scientific.push_back(Code::enter_exponent);
            append_digits(scientific, std::to_string(e < 0 ? -e : e));
            if (e < 0) scientific.push_back(Code::change_sign);
            out.push_back(scientific);
        }
    }
    return out;
}

const ProgramInstruction& at(const Program& program, int position) {
    return program.instructions[static_cast<std::size_t>(position)];
}

bool is_entry_key(const Program& program, int position) {
    return position < static_cast<int>(program.instructions.size()) && code_facts(at(program, position).code).entry_key;
}

}  // namespace

KeyedNumber key_in(const std::vector<std::uint8_t>& codes) {
    const Calculator fresh;
    const ModelRun run = run_steps(fresh, codes);
    KeyedNumber keyed{run.calculator.x(), {}, run.error};
    // The number outlives the instruction after it: the entry keys may take it up there.
    static const std::vector<std::vector<std::uint8_t>> kTakings{{Code::point, 5},
                                                                 {Code::change_sign, 5},
                                                                 {Code::enter_exponent, 1},
                                                                 {7},
                                                                 {Code::multiply, Code::point, 5},
                                                                 {Code::multiply, Code::change_sign, 5},
                                                                 {Code::multiply, Code::enter_exponent, 1}};
    for (const auto& taking : kTakings) {
        std::vector<std::uint8_t> steps = codes;
        steps.insert(steps.end(), taking.begin(), taking.end());
        const ModelRun after = run_steps(fresh, steps);
        keyed.taken_up.push_back(after.error ? Decimal{true, 1, 99} : after.calculator.x());
    }
    return keyed;
}

int number_end(const Program& program, const RewriteContext& context, int first) {
    int end = first + 1;
    while (is_entry_key(program, end) && program.references_to(at(program, end).id) == 0 &&
           !context.flow.entry[static_cast<std::size_t>(end)] &&
           context.flow.predecessors[static_cast<std::size_t>(end)] == std::vector<int>{end - 1})
        ++end;
    return end;
}

// A number begins with a digit: the point, the sign and EE alone work on X.
bool number_begins(const Program& program, const RewriteContext& context, int first) {
    if (first >= static_cast<int>(program.instructions.size()) || at(program, first).code > Code::nine) return false;
    if (context.flow.typing_possible[static_cast<std::size_t>(first)]) return false;
    return first == 0 || !is_entry_key(program, first - 1);
}

std::vector<std::uint8_t> codes_between(const Program& program, int first, int end) {
    std::vector<std::uint8_t> codes;
    for (int p = first; p < end; ++p) codes.push_back(at(program, p).code);
    return codes;
}

// Sound: a number started where none is being typed; the keys found give X
// exactly as the keys they replace do on the model, and where the number
// outlives the step after it for the entry keys, what those do with it too.
std::optional<AppliedRewrite> key_number_shorter(Program& program, const RewriteContext& context) {
    const int count = static_cast<int>(program.instructions.size());
    for (int first = 0; first < count; ++first) {
        if (!number_begins(program, context, first)) continue;
        const int end = number_end(program, context, first);
        if (is_entry_key(program, end) || !context.may_change(program, first)) continue;
        const std::vector<std::uint8_t> original = codes_between(program, first, end);
        const KeyedNumber wanted = key_in(original);
        // What the number leaves for the entry keys after the next instruction, where it matters.
        const bool leftovers_matter = context.live_before_changed(program, end) & kEntryLocations;
        if (wanted.error) continue;
        std::vector<std::uint8_t> best = original;
        for (const auto& candidate : keyings(normalized(wanted.x))) {
            if (candidate.size() >= best.size()) continue;
            const KeyedNumber keyed = key_in(candidate);
            if (keyed.error || !(keyed.x == wanted.x)) continue;
            if (leftovers_matter && keyed.taken_up != wanted.taken_up) continue;
            best = candidate;
        }
        if (best.size() >= original.size()) continue;
        std::vector<int> before;
        for (int p = first; p < end; ++p) before.push_back(at(program, p).id);
        const int line = at(program, first).line;
        std::vector<int> after;
        for (std::size_t i = 0; i < best.size(); ++i) {
            const int p = first + static_cast<int>(i);
            program.recode(p, best[i]);
            program.instructions[static_cast<std::size_t>(p)].line = line;
            program.instructions[static_cast<std::size_t>(p)].step.line = line;
            after.push_back(at(program, p).id);
        }
        for (std::size_t i = best.size(); i < original.size(); ++i)
            program.remove(first + static_cast<int>(best.size()));
        return AppliedRewrite{
            kShorterNumber, line, before, after, static_cast<int>(original.size() - best.size()), {}, {}};
    }
    return std::nullopt;
}
