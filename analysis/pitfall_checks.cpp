/*
 * Looks for likely mistakes in a compiled program and appends what it finds to a list. The
 * compiled steps are read into instructions, the addresses a person may start at by hand are
 * added, and only then is the flow analysed; one view of both results is passed from check to
 * check. Checks work on instruction positions and turn them into step addresses for their
 * messages. Three of them run only when the paths are known exactly. The others go by codes, jump
 * targets and predecessors, and learn typed values by replaying the keys on a calculator.
 */
#include "analysis/pitfall_checks.h"

#include "analysis/code_facts.h"
#include "analysis/entries.h"
#include "analysis/flow.h"
#include "analysis/program.h"
#include "calculator/checks.h"
#include "calculator/keys.h"
#include "calculator/machine.h"
#include "exchange/step_codes.h"

namespace {

// Also the bit tested in the flow's depth sets, where bit n means that n calls may be pending.
constexpr int kReturnStackCells = 5;
// The high four bits of a code. They tell indirect stores and recalls from the other indirect
// steps, which are taken as jumps.
constexpr int kKStoreHigh = 0xB, kKRecallHigh = 0xD;
constexpr int kStoreHigh = 0x4, kRecallHigh = 0x6;

// Holds references only, so the program and its flow must outlive it. A position counts
// instructions while an address counts steps: after a two-step jump at position 0, position 1 is
// address 2.
struct Steps {
    const Program& program;
    const FlowAnalysis& flow;

    int count() const { return static_cast<int>(program.instructions.size()); }
    const ProgramInstruction& at(int p) const { return program.instructions[static_cast<std::size_t>(p)]; }
    std::uint8_t code(int p) const { return at(p).code; }
    const SourceRange& source(int p) const { return at(p).step.source; }
    int address(int p) const { return program.address_of_position(p); }
    // Positions outside the program answer false, which lets callers ask about p - 1 or p - 2
    // without a test of their own.
    bool entry_key(int p) const { return p >= 0 && p < count() && code_facts(code(p)).entry_key; }
};

// Writes 7 as "07", 42 as "42" and 104 as "A4", the way addresses past 99 are keyed.
std::string two_digits(int address) {
    if (address >= 100) return "A" + std::to_string(address - 100);
    return (address < 10 ? "0" : "") + std::to_string(address);
}

std::string register_name(int r) { return std::string("R") + register_digit(r); }

void add(Findings& found, Severity severity, const char* name, std::string message, const SourceRange& range,
         bool unnecessary = false) {
    found.push_back(ProgramDiagnostic{severity, name, std::move(message), range, std::nullopt, unnecessary});
}

// The codes that do nothing, which published listings pad the memory with.
bool is_empty_code(std::uint8_t code) { return code == 0x1F || code == 0x2F || code == 0x3F || code >= 0xF0; }

// Both ends of the range are included.
bool only_empty_codes(const Steps& s, int from, int to) {
    for (int p = from; p <= to; ++p)
        if (!is_empty_code(s.code(p))) return false;
    return true;
}

// Published listings fill the cells after the program with 00 or empty codes.
bool only_padding(const Steps& s, int from, int to) {
    for (int p = from; p <= to; ++p)
        if (!is_empty_code(s.code(p)) && s.code(p) != Code::zero) return false;
    return true;
}

// Joins neighbouring unreached instructions into one finding, marked as unnecessary code. A run of
// empty codes is passed over anywhere, but a run with zeros in it only when it reaches the
// program's end, since a 0 elsewhere may be a digit that was meant to be keyed.
void check_unreached(const Steps& s, Findings& found) {
    for (int p = 0; p < s.count();) {
        if (s.flow.reached[static_cast<std::size_t>(p)]) {
            ++p;
            continue;
        }
        int end = p;
        while (end + 1 < s.count() && !s.flow.reached[static_cast<std::size_t>(end + 1)]) ++end;
        if (only_empty_codes(s, p, end) || (end + 1 == s.count() && only_padding(s, p, end))) {
            p = end + 1;
            continue;
        }
        // The last instruction may take two steps, so its address step is counted too: a lone
        // unreached jump at 10 is reported as steps 10 to 11.
        const int last = s.address(end) + s.at(end).size() - 1;
        const std::string steps = last == s.address(p)
                                      ? "step " + two_digits(last)
                                      : "steps " + two_digits(s.address(p)) + " to " + two_digits(last);
        add(found, Severity::warning, "steps-unreachable",
            steps + (last == s.address(p) ? " is" : " are") +
                " never reached: no jump, label or step before leads there",
            s.source(p), true);
        p = end + 1;
    }
}

// 0 1/x: the error display, which programs stop with on purpose.
bool stops_on_purpose(const Steps& s, int p) {
    // The zero must be the whole number. In 1 0 1/x the key before the 0 is a digit too, so that
    // is an ordinary reciprocal of 10.
    return s.code(p) == Code::reciprocal && p >= 1 && s.code(p - 1) == Code::zero && !s.entry_key(p - 2);
}

bool stops_somewhere(const Steps& s) {
    for (int p = 0; p < s.count(); ++p)
        if (s.code(p) == Code::stop || s.code(p) == Code::return_from_subroutine) return true;
    return false;
}

// A program that never stops is a piece of one (a check runs it to its end);
// one that stops somewhere was meant to stop on every path.
void check_run_past_end(const Steps& s, Findings& found) {
    // The flow keeps an entry for the end, one past the last instruction, whose predecessors are
    // the instructions that can run off the program.
    const int end = s.count();
    if (s.program.length() >= kProgramSteps) return;  // the counter goes round to step 00 instead
    if (!stops_somewhere(s)) return;
    // Several instructions may lead to the end. The one furthest on is reported, so there is at
    // most one finding.
    int last = -1;
    for (const int p : s.flow.predecessors[static_cast<std::size_t>(end)]) {
        if (p >= end || !s.flow.reached[static_cast<std::size_t>(p)]) continue;
        // After R/S the program goes on only when R/S is pressed again, past the padding too.
        int q = p;
        // Walks back over padding to the instruction that really leads into it, as long as each
        // cell is entered only from the cell before. With STOP 0 0 at the end, q goes back to STOP
        // and nothing is reported; if a jump lands on one of the zeros, the walk halts there and
        // the run past the end is reported.
        while (q > 0 && (is_empty_code(s.code(q)) || s.code(q) == Code::zero) &&
               s.flow.predecessors[static_cast<std::size_t>(q)].size() == 1 &&
               s.flow.predecessors[static_cast<std::size_t>(q)][0] == q - 1)
            --q;
        if (s.code(q) != Code::stop && !stops_on_purpose(s, q)) last = std::max(last, p);
    }
    if (last < 0) return;
    add(found, Severity::warning, "runs-past-end",
        "the program can run on past its last step into the empty steps, which key 0 after 0 until the counter goes "
        "round to step 00: end it with STOP or a jump",
        s.source(last));
}

void check_jumps_into_numbers(const Steps& s, Findings& found) {
    for (int p = 0; p < s.count(); ++p) {
        const ProgramInstruction& jump = s.at(p);
        if (!jump.has_operand || jump.target.kind != Target::Kind::instruction) continue;
        const int q = s.program.position_of(jump.target);
        // Two entry keys side by side belong to one number only if they share a source range. A
        // jump to the first digit is fine, because the key before it is no entry key or comes from
        // another place in the source.
        if (!s.entry_key(q) || !s.entry_key(q - 1) || s.source(q) != s.source(q - 1)) continue;
        add(found, Severity::warning, "jump-into-number",
            "the jump to " + two_digits(s.address(q)) +
                " lands inside a number's digits: only the digits from there on are keyed",
            s.source(p));
    }
}

void check_call_depth(const Steps& s, Findings& found) {
    if (!s.flow.may_overflow) return;
    for (int p = 0; p < s.count(); ++p) {
        if (code_facts(s.code(p)).flow != Flow::call) continue;
        // Shifting by 5 brings the bit for five pending calls down to bit 0. A call found with
        // four pending still fits and is not reported.
        if ((s.flow.depths[static_cast<std::size_t>(p)] >> kReturnStackCells & 1) == 0) continue;
        add(found, Severity::warning, "return-stack-overflow",
            "this call may find 5 calls pending: the return stack holds 5, so a return then goes to the wrong "
            "place",
            s.source(p));
    }
}

// The register a direct STO or RCL names, or -1.
int direct_register(std::uint8_t code, int high) { return (code >> 4) == high && (code & 15) < 15 ? code & 15 : -1; }

// Digit 15 in an indirect step is taken as R0, so a check for R0 has to catch both forms.
bool indirect_through(std::uint8_t code, int r) {
    const StepCode& step = step_code(code);
    return step.operand == StepOperand::register_indirect && (step.register_digit == 15 ? 0 : step.register_digit) == r;
}

void check_loop_counters(const Steps& s, Findings& found) {
    for (int p = 0; p < s.count(); ++p) {
        const ProgramInstruction& loop = s.at(p);
        const int r = code_facts(loop.code).loop_register;
        if (r < 0 || !loop.has_operand) continue;
        const int top = s.program.position_of(loop.target);
        // Only a jump backwards, or to itself, closes a loop. A target at the end has the
        // instruction count as its position and falls out here as well.
        if (top < 0 || top > p) continue;
        // The loop's body is taken by position, from the target up to the loop step, and not by
        // following jumps out of it. The first write found is the one reported.
        for (int q = top; q < p; ++q) {
            const bool stored = direct_register(s.code(q), kStoreHigh) == r;
            if (!stored && !indirect_through(s.code(q), r)) continue;
            add(found, Severity::warning, "loop-counter-written",
                "the loop's counter " + register_name(r) + " is " +
                    (stored ? "stored" : "changed by an indirect step") + " inside the loop, at step " +
                    two_digits(s.address(q)) + ": the loop counts on from what is left",
                s.source(q));
            break;
        }
    }
}

// Going through R0 to R6 indirectly changes the register itself, so a program that also recalls it
// directly may get another number than it stored. Higher registers are left out because they are
// not changed. Indirect stores and recalls get only a note, as stepping a pointer is often wanted;
// the other indirect steps get a warning.
void check_indirect_registers(const Steps& s, Findings& found) {
    for (int r = 0; r <= 6; ++r) {
        int read_at = -1;
        // Keeps the first direct recall, by position, to name in every message about this
        // register.
        for (int p = 0; p < s.count() && read_at < 0; ++p)
            if (direct_register(s.code(p), kRecallHigh) == r) read_at = p;
        if (read_at < 0) continue;
        const char* change = r <= 3 ? "subtracts 1 from " : "adds 1 to ";
        // These codes jump on a test, and the message says the register changes when the jump is
        // taken. For the others it says the change comes before the use.
        const auto test_form = [](std::uint8_t code) {
            const int high = code >> 4;
            return high == 0x7 || high == 0x9 || high == 0xC || high == 0xE;
        };
        for (int p = 0; p < s.count(); ++p) {
            if (!indirect_through(s.code(p), r)) continue;
            const int high = s.code(p) >> 4;
            const bool pointer = high == kKStoreHigh || high == kKRecallHigh;
            const std::string keys = step_keys(s.code(p));
            add(found, pointer ? Severity::note : Severity::warning,
                pointer ? "pointer-auto-incremented" : "indirect-changes-register",
                keys + " " + change + register_name(r) +
                    (test_form(s.code(p)) ? " when it jumps" : " before it uses it") + ", and the program also reads " +
                    register_name(r) + " as a value (step " + two_digits(s.address(read_at)) + ")",
                s.source(p));
        }
    }
}

// X when the instruction at p starts, where a number typed just before it gives it.
std::optional<Decimal> typed_number_before(const Steps& s, int p) {
    // Goes back over the entry keys that end just before p. For 1 0 STO, with p at STO, first ends
    // at the 1 and the result is 10; with no entry key before p there is no result.
    int first = p;
    while (s.entry_key(first - 1)) --first;
    if (first == p) return std::nullopt;
    // Every key after the first, and p itself, may be entered only from the key before it. A jump
    // to the first key does no harm, since the whole number is still keyed. A key with no
    // predecessors is let through.
    for (int q = first + 1; q <= p; ++q)
        if (!s.flow.predecessors[static_cast<std::size_t>(q)].empty() &&
            (s.flow.predecessors[static_cast<std::size_t>(q)].size() != 1 ||
             s.flow.predecessors[static_cast<std::size_t>(q)][0] != q - 1))
            return std::nullopt;  // a jump lands inside the number
    // A new calculator takes the keys, so the value is the one the machine itself would build from
    // them, rather than a second reading of the digits.
    Calculator calculator;
    for (int q = first; q < p; ++q) calculator.press_code(s.code(q));
    if (calculator.error()) return std::nullopt;
    return calculator.x();
}

bool is_indirect_jump(std::uint8_t code) {
    const int high = code >> 4;
    return step_code(code).operand == StepOperand::register_indirect && high != kKStoreHigh && high != kKRecallHigh;
}

bool jumps_through(const Steps& s, int r) {
    for (int p = 0; p < s.count(); ++p)
        if (is_indirect_jump(s.code(p)) && indirect_through(s.code(p), r)) return true;
    return false;
}

// The mantissa is a whole number when the exponent is 7, so each exponent below that drops one
// digit: 10450000 with exponent 2 is divided by 10 five times and gives 104. Fractions are cut
// off; negative values, values below 1 with a negative exponent and values past eight digits give
// -1.
int whole_number(const Decimal& value) {
    if (value.negative || value.exponent < 0 || value.exponent > 7) return -1;
    std::uint32_t whole = value.mantissa;
    for (int e = value.exponent; e < 7; ++e) whole /= 10;
    return static_cast<int>(whole);
}

// An indirect jump goes to the last two digits of the register's whole part:
// 100 to 104 stored for it reach 00 to 04, never A0 to A4.
void check_indirect_targets(const Steps& s, Findings& found) {
    for (int p = 0; p < s.count(); ++p) {
        const int r = direct_register(s.code(p), kStoreHigh);
        if (r < 0 || !jumps_through(s, r)) continue;
        const auto x = typed_number_before(s, p);
        if (!x) continue;
        // The jump changes the register before using it, so the stored value is moved by one
        // first: 105 in R0 leads to 104, and 99 in R4 to 100. A result of -1 from whole_number
        // stays below 100 and is dropped by the next test.
        const int target = whole_number(*x) + (r <= 3 ? -1 : r <= 6 ? 1 : 0);
        if (target < 100 || target >= kProgramSteps) continue;
        add(found, Severity::warning, "indirect-jump-past-99",
            register_name(r) + " is set for an indirect jump to " + two_digits(target) +
                ", but an indirect jump goes to the last two digits: step " + two_digits(target % 100),
            s.source(p));
    }
}

// Leans towards yes: an indirect store through any register counts, because its destination is not
// known here and might be r.
bool ever_set(const Steps& s, int r) {
    for (int q = 0; q < s.count(); ++q) {
        const std::uint8_t code = s.code(q);
        if (direct_register(code, kStoreHigh) == r || indirect_through(code, r) || (code >> 4) == kKStoreHigh)
            return true;
    }
    return false;
}

// A counter of 0 goes below 0 at the first pass: the loop then runs about 10^8 times.
void check_loop_counters_zero(const Steps& s, Findings& found) {
    for (int p = 0; p < s.count(); ++p) {
        const int r = code_facts(s.code(p)).loop_register;
        if (r < 0) continue;
        if (!ever_set(s, r)) {
            add(found, Severity::note, "loop-counter-from-keys",
                step_keys(s.code(p)) + " counts " + register_name(r) +
                    ", which the program never sets: it counts from what was stored by hand, and from 0 (as on a "
                    "fresh calculator) about 10^8 times",
                s.source(p));
            continue;
        }
        // Looks through the whole program, not only the steps before the loop, as a jump may lead
        // from a later store back to it. A store whose value was not typed just before is left
        // alone.
        for (int q = 0; q < s.count(); ++q) {
            if (direct_register(s.code(q), kStoreHigh) != r) continue;
            const auto x = typed_number_before(s, q);
            if (!x || !x->is_zero()) continue;
            add(found, Severity::warning, "loop-counter-zero",
                register_name(r) + " is set to 0 here and counts the loop " + step_keys(s.code(p)) +
                    ": from 0 the loop runs about 10^8 times",
                s.source(q));
        }
    }
}

// Reports only operations whose X is a number typed directly before them, so a bad value that was
// recalled or calculated goes unmentioned. For a division X is the divisor.
void check_known_values(const Steps& s, Findings& found) {
    for (int p = 0; p < s.count(); ++p) {
        const std::uint8_t code = s.code(p);
        if (code != Code::divide && code != Code::reciprocal && code != Code::square_root &&
            code != Code::natural_logarithm && code != Code::common_logarithm)
            continue;
        const auto x = typed_number_before(s, p);
        if (!x) continue;
        const bool by_zero = (code == Code::divide || code == Code::reciprocal) && x->is_zero();
        // A zero with its sign set is not negative here; log_of_zero deals with it for the
        // logarithms, and its root is no error.
        const bool negative =
            (code == Code::square_root || code == Code::natural_logarithm || code == Code::common_logarithm) &&
            x->negative && !x->is_zero();
        const bool log_of_zero = (code == Code::natural_logarithm || code == Code::common_logarithm) && x->is_zero();
        if (!by_zero && !negative && !log_of_zero) continue;
        // 0 1/x has no use but the error display: programs stop so on purpose.
        if (by_zero && stops_on_purpose(s, p)) {
            add(found, Severity::note, "error-stop-on-purpose",
                "0 F 1/X stops the program with the error display, as programs do on purpose", s.source(p));
            continue;
        }
        const std::string what = by_zero ? "a division by 0" : negative ? "of a negative number" : "of 0";
        add(found, Severity::warning, "value-known-bad",
            step_keys(code) + (by_zero ? " is " + what : " " + what) + ": the calculator stops with the error display",
            s.source(p));
    }
}

}  // namespace

namespace {

// The addresses the source's checks start the program at by hand, as a person could.
void add_check_entries(std::string_view source, Program& program) {
    // Only the GOTO keys of a check matter here. A line with an error, or whose keys cannot be
    // parsed, adds no start.
    for (const CheckLine& line : find_checks(source)) {
        std::string bad_word;
        const auto keys = parse_keys(line.check.keys, bad_word);
        if (!line.error.empty() || !keys) continue;
        for (const KeyPress& key : *keys)
            if (key.kind == KeyPress::Kind::go_to) program.add_entry_at(key.address);
    }
}

// And the addresses the source declares as starts by hand ("; entry: 32").
void add_declared_entries(std::string_view source, Program& program) {
    for (const auto& entry : read_entry_declaration(source).addresses) program.add_entry_at(entry.address);
}

}  // namespace

void check_pitfalls(const AnalysisInput& input, Findings& found) {
    Program program = read_program(input.compiled);
    add_check_entries(input.source, program);
    add_declared_entries(input.source, program);
    // Comes after both kinds of start are added, so that the flow is worked out for a program that
    // already has them.
    const FlowAnalysis flow = analyse_flow(program);
    const Steps steps{program, flow};
    // Without exact paths, a step could look unreached or a call depth possible when it is not, so
    // these three checks are skipped.
    if (flow.exact) {
        check_unreached(steps, found);
        check_run_past_end(steps, found);
        check_call_depth(steps, found);
    }
    check_jumps_into_numbers(steps, found);
    check_loop_counters(steps, found);
    check_indirect_registers(steps, found);
    check_known_values(steps, found);
    check_indirect_targets(steps, found);
    check_loop_counters_zero(steps, found);
}
