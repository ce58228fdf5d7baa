#include "calculator/machine.h"

#include <cstdio>
#include <utility>

#include "exchange/step_codes.h"

namespace {

constexpr int kLastStep = kProgramSteps - 1;  // A4
constexpr int kLastSmallStep = 97;            // the MK-54's and B3-34's
constexpr int kFirstWrapped = 105;            // A5: the counter goes on past the last step
constexpr int kSecondRing = 112;              // B2
constexpr int kLastDecimal = 159;             // F9: the last counter before the carry is lost

// The register a digit of an indirect register number names, when the digit
// before it is not zero: 0-4 are a-e, 5 the one the digit F names, 6 is 0,
// 7-F are 1-9.
constexpr int kRegisterAfterNonZeroDigit[16] = {10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

constexpr std::int64_t kNineDigits = 1'000'000'000;

// The doubt a core leaves on its result near this value.
Doubt doubt_near(FunctionCore core, AngleMode mode, const Decimal& near) {
    const auto bound = accuracy_bound_near(core, mode, decade_of(near));
    return Doubt{static_cast<std::uint16_t>(bound ? *bound : kNoKnownBound), core};
}

std::int64_t power_of_ten(int n) {
    std::int64_t value = 1;
    while (n-- > 0) value *= 10;
    return value;
}

// The rows of the MK-54 and B3-34: the codes they lack are errors.
const std::array<CodeRow, 256>& small_model_code_table() {
    static const std::array<CodeRow, 256> rows = [] {
        std::array<CodeRow, 256> table = code_table();
        CodeRow lacking{};
        lacking.handler = Handler::error;
        lacking.last_x = LastX::saves_x;
        lacking.lift = Lift::lifts;
        lacking.leaves = Leaves::operand_digit;
        for (int code = 0; code < 256; ++code)
            if (!model_has_code(CalculatorModel::mk54, static_cast<std::uint8_t>(code))) {
                lacking.time = table[static_cast<std::size_t>(code)].time;
                table[static_cast<std::size_t>(code)] = lacking;
            }
        for (int code = 0; code < 256; ++code) {
            StepTime& time = table[static_cast<std::size_t>(code)].time;
            time = short_ring_step_time(static_cast<std::uint8_t>(code), time);
        }
        return table;
    }();
    return rows;
}

int first_digit_of(const Decimal& value) {
    return value.hexadecimal ? static_cast<int>(value.nibbles >> 28) : static_cast<int>(value.mantissa / 10'000'000);
}

}  // namespace

// At power-on the display shows 0 and the entry keys start from it.
Calculator::Calculator(CalculatorModel model)
    : model_(model),
      small_(is_small_model(model)),
      rows_(small_ ? small_model_code_table().data() : code_table().data()) {
    set_angle_mode(AngleMode::radians);
    show_x();
}

void Calculator::set_angle_mode(AngleMode mode) { angle_ = mode; }

void Calculator::set_register(int r, Decimal value) {
    registers_[static_cast<std::size_t>(kept_in(r))] = value;
    doubts_.registers[static_cast<std::size_t>(kept_in(r))] = Doubt{};
}

void Calculator::set_stack(const Decimal& x, const Decimal& y, const Decimal& z, const Decimal& t, const Decimal& x1) {
    x_ = x;
    y_ = y;
    z_ = z;
    t_ = t;
    x1_ = x1;
    doubts_.x = doubts_.y = doubts_.z = doubts_.t = doubts_.x1 = Doubt{};
    lift_ = true;
    show_x();
}

void Calculator::load_program(const std::uint8_t* codes, int count) {
    program_.fill(0);
    const int steps = model_facts(model_).steps;
    for (int i = 0; i < count && i < steps; ++i) program_[static_cast<std::size_t>(i)] = codes[i];
}

int Calculator::cell_of(int address) {
    if (address <= kLastStep) return address < 0 ? 0 : address;
    if (address < kSecondRing) return address - kFirstWrapped;  // A5..B1: 00..06
    if (address < 160) return address - kSecondRing;            // B2..F9: 00..47
    return address - 160 + 48;                                  // FA..FF: 48..53
}

// The smaller ring of 98 steps: 98..B1 run steps 00..13, B2..F9 00..47.
int Calculator::cell_at(int address) const {
    if (!small_) return cell_of(address);
    if (address < 98) return address < 0 ? 0 : address;
    if (address < kSecondRing) return address - 98;
    return cell_of(address);
}

// The counter counts in two digits that may each hold 0 to F, with a
// decimal carry; a carry out of the high digit is lost, so F9 is followed by
// 00 and FA..FF by 01..06.
int Calculator::next_address(int address) { return address >= kLastDecimal ? address - kLastDecimal : address + 1; }

// ---- Key entry ----------------------------------------------------------

void Calculator::push(Decimal value, Doubt doubt) {
    t_ = z_;
    z_ = y_;
    y_ = x_;
    x_ = value;
    doubts_.t = doubts_.z;
    doubts_.z = doubts_.y;
    doubts_.y = doubts_.x;
    doubts_.x = doubt;
}

// A number typed after an instruction pushes X up; after ENTER, or after
// another number, it takes X's place.
void Calculator::lift_for_entry() {
    if (lift_) {
        t_ = z_;
        z_ = y_;
        y_ = x_;
        doubts_.t = doubts_.z;
        doubts_.z = doubts_.y;
        doubts_.y = doubts_.x;
    }
    lift_ = false;
}

void Calculator::enter_digit(int digit) {
    number_ended_ = false;
    if (!entry_.active) {
        lift_for_entry();
        entry_ = NumberEntry{};
        entry_.active = true;
        first_digit_ = digit;
        doubts_.shown = Doubt{};
    }
    entry_.shown = true;
    if (entry_.exponent_started) {
        entry_.exponent = (entry_.exponent * 10 + digit) % 100;
    } else {
        if (entry_.digits >= 8) return;
        entry_.mantissa += static_cast<std::uint32_t>(digit * power_of_ten(7 - entry_.digits));
        ++entry_.digits;
        if (!entry_.point) ++entry_.whole_digits;
    }
    take_entry_value();
}

// After an instruction the point starts no number: it brings back the number
// the display showed last (by hand that is X).
void Calculator::enter_point() {
    if (entry_.exponent_started) {
        error_ = true;
        return;
    }
    entry_.shown = true;
    if (!entry_.active) {
        x_ = entry_.nibbles != 0 ? entry_value() : normalized(entry_value());
        doubts_.x = doubts_.shown;
        return;
    }
    entry_.point = true;
}

// On the exponent the sign key changes its sign, even after instructions in
// a running program (X becomes the typed number again); on the mantissa it
// ends the number, the next digit starting another in X's place.
void Calculator::change_sign() {
    entry_.shown = true;
    if (entry_.exponent_started && !entry_.failed) {
        entry_.exponent_negative = !entry_.exponent_negative;
        take_entry_value();
        return;
    }
    number_ended_ = true;
    if (entry_.active) {
        entry_.negative = !entry_.negative;
        entry_.active = false;
        lift_ = false;
        take_entry_value();
        // The number ends as X shows it: EE then takes X's digits, leading
        // zeros gone (0049 /-/ ВП 97 is -4.9E98). A zero keeps its sign shown.
        if (!error_ && !x_.is_zero()) {
            show_number(x_);
            entry_.shown = true;
        }
        return;
    }
    // A finished number: the display shows it with the other sign, zero too;
    // one too large to show is an error that leaves it.
    if (overflowed(x_)) {
        error_ = true;
        return;
    }
    show_x();
    entry_.negative = !entry_.negative;
    entry_.shown = true;
    x_ = negated(x_.hexadecimal ? x_ : normalized(x_));
}

// EE takes over the number shown last, with first_digit_ in its first place
// (one more when the number is zero), and adds the exponent typed after it
// to the number's own. After an entry key's error it leaves 0; after an
// operation's, the error word's first letter Е takes the first place of the
// number shown before it (Е.23 from 1.23; F from 0, one more).
bool Calculator::puts_dark_f_first() const {
    return entry_.failed && first_digit_ == kErrorWordDigit && entry_.mantissa == 0;
}

void Calculator::enter_exponent() {
    const bool after_error_word = entry_.failed && first_digit_ == kErrorWordDigit;
    if (entry_.failed && !after_error_word) {
        x_ = Decimal{};
        doubts_.x = Doubt{};
        show_x();
        return;
    }
    // EE again keeps a first digit above 9 as it is, whatever follows it.
    const bool again_above_nine = typing_above_nine();
    if (entry_.nibbles != 0 && !entry_.failed) {
        // The first place takes first_digit_ as with any number shown.
        entry_.nibbles = (entry_.nibbles & 0x0FFF'FFFFu) | static_cast<std::uint32_t>(first_digit_) << 28;
        number_ended_ = false;
        entry_.exponent_base += entry_.exponent_negative ? -entry_.exponent : entry_.exponent;
        entry_.exponent = 0;
        entry_.exponent_negative = false;
        entry_.exponent_started = entry_.active = entry_.shown = true;
        take_entry_value();
        return;
    }
    entry_.failed = false;
    number_ended_ = false;
    const std::uint32_t rest = entry_.mantissa % 10'000'000;
    const int first = first_digit_ + (entry_.mantissa == 0 && !again_above_nine ? 1 : 0);
    const bool above_nine = after_error_word || again_above_nine;
    // A first digit above 9 stays in first_digit_, the mantissa holding the digits after it.
    entry_.mantissa = (above_nine ? 0 : static_cast<std::uint32_t>(first % 10) * 10'000'000) + rest;
    first_digit_ = above_nine ? first : first % 10;  // EE again keeps it (ВП ВП 3 is 1E3)
    entry_.exponent_base += entry_.exponent_negative ? -entry_.exponent : entry_.exponent;
    entry_.exponent = 0;
    entry_.exponent_negative = false;
    entry_.exponent_started = true;
    entry_.active = true;
    entry_.shown = true;
    take_entry_value();
}

Decimal Calculator::entry_value() const {
    const int typed = entry_.exponent_negative ? -entry_.exponent : entry_.exponent;
    const int exponent = entry_.whole_digits - 1 + entry_.exponent_base + typed;
    if (entry_.nibbles != 0) {
        Decimal value = from_nibbles(entry_.nibbles);
        value.negative = entry_.negative;
        value.exponent = exponent;
        return value;
    }
    if (typing_above_nine()) {
        Decimal value = from_nibbles(static_cast<std::uint32_t>(first_digit_) << 28 |
                                     mantissa_nibbles(Decimal{false, entry_.mantissa, 0}));
        value.negative = entry_.negative;
        value.exponent = exponent;
        return value;
    }
    return Decimal{entry_.negative, entry_.mantissa, exponent};
}

// X takes the value of the number being typed. An exponent beyond 99 is an
// error that leaves X as it was, even where the digits before the first
// would bring it back into range (00000005 EE 95). One below -99 ends the
// number as 0 (1 EE 50 /-/ EE 60 /-/), though zeros typed after the point
// may take it lower (0.001 EE 99 /-/ goes on).
void Calculator::take_entry_value() {
    const Decimal value = entry_value();
    if (value.exponent > kLargestExponent && value.mantissa != 0) {
        error_ = true;
        return;
    }
    if (value.exponent < kSmallestExponent && value.mantissa != 0) {
        x_ = Decimal{};
        doubts_.x = Doubt{};
        entry_.active = false;
        show_x();
        return;
    }
    x_ = value.hexadecimal ? value : checked(normalized(value)).value;
    doubts_.x = doubts_.shown;
}

// The display shows X: the entry keys start from it. A value below 1E-99,
// which arithmetic keeps, reads as 0 there.
void Calculator::show_x() {
    if (shown_as_zero(x_)) x_ = Decimal{};
    show_number(x_);
    doubts_.shown = doubts_.x;
}

void Calculator::show_number(const Decimal& value) {
    NumberEntry shown;
    shown.negative = value.negative;
    shown.mantissa = value.hexadecimal ? 0 : value.mantissa;
    shown.nibbles = value.hexadecimal ? value.nibbles : 0;
    const bool fixed = value.exponent >= 0 && value.exponent <= 7;
    shown.whole_digits = fixed ? value.exponent + 1 : 1;
    shown.exponent_base = fixed ? 0 : value.exponent;
    int digits = 8;
    while (digits > shown.whole_digits && (shown.mantissa / power_of_ten(8 - digits)) % 10 == 0) --digits;
    shown.digits = digits;
    shown.point = shown.whole_digits < digits;
    entry_ = shown;
    first_digit_ = first_digit_of(value);
}

void Calculator::leave_entry(Leaves leaves, const Decimal& operand) {
    switch (leaves) {
        case Leaves::x_shown:
            show_x();
            number_ended_ = true;
            break;
        case Leaves::operand_digit: first_digit_ = first_digit_of(operand); break;
        case Leaves::zero_digit: first_digit_ = 0; break;
        case Leaves::counter_digit: first_digit_ = counter_digit_; break;
        case Leaves::entry_key: return;  // С/П has set what the display shows
    }
    entry_.shown = false;
}

// ---- Instructions -------------------------------------------------------

// An operation without a result (a root of a negative number, a division by
// zero) leaves the stack as it was; one whose result is too large keeps it.
bool Calculator::failed(const Outcome& outcome) {
    if (!outcome.error) return false;
    error_ = true;
    return outcome.value.is_zero();
}

void Calculator::set_x(const Outcome& outcome) {
    if (!failed(outcome)) x_ = outcome.value;
}

// Arithmetic keeps a result too large to show: the display shows ЕГГОГ and a
// program goes on with it (x² of 2E99 is 4E198); one without a result stops.
void Calculator::binary(Outcome (*operation)(Decimal, Decimal)) {
    const Outcome outcome = operation(y_, x_);
    if (outcome.error && outcome.value.is_zero()) {
        // Two operands too large to show: X1 is not even written.
        if (overflowed(x_) && overflowed(y_)) {
            x1_ = previous_x1_;
            doubts_.x1 = doubts_.previous_x1;
        }
        error_ = true;
        return;
    }
    y_ = z_;
    z_ = t_;
    x_ = outcome.value;
    doubts_.x = worse(doubts_.x, doubts_.y);
    doubts_.y = doubts_.z;
    doubts_.z = doubts_.t;
}

void Calculator::arithmetic_unary(Outcome (*operation)(Decimal)) {
    const Outcome outcome = operation(x_);
    if (outcome.error && outcome.value.is_zero())
        error_ = true;
    else
        x_ = outcome.value;
}

bool Calculator::holds(Condition condition) const {
    switch (condition) {
        case Condition::not_zero: return !x_.is_zero();
        case Condition::not_negative: return !normalized(x_).negative;
        case Condition::negative: return normalized(x_).negative;
        case Condition::zero: return normalized(x_).is_zero();
    }
    return false;
}

// The register of an indirect access through register r, which is first
// counted (R0-R3 down, R4-R6 up) and rewritten as a whole number.
int Calculator::indirect_register(int r) {
    const int digits = indirect_address(r);
    const int tens = digits / 16, units = digits % 16;
    const int named = tens == 0 ? units : kRegisterAfterNonZeroDigit[units];
    indirect_named_ = named == 15 ? register_f() : named;
    return indirect_named_;
}

// A register as an address or counter: the point goes behind the last digit,
// the mantissa shifted right (nines filling in behind a negative sign) when
// that takes at most seven places; sign and digits as one nine-digit counter.
namespace {

// The digits left of the point once it goes behind the last of them; a
// nibble above 9 there counts as a digit of its value, and the nibbles
// shifted out carry nothing in (8.CD7FFFF counts as 8).
std::int64_t digits_before_point(const Decimal& value, int shift) {
    if (!value.hexadecimal) return value.mantissa / power_of_ten(shift);
    std::int64_t digits = 0;
    for (int i = 0; i < 8 - shift; ++i) digits = digits * 10 + (value.nibbles >> (28 - 4 * i) & 15);
    return digits;
}

// Eight nibbles as a counter reads them where the point already stands
// behind the last: each weighs its value, the sum reaching a ninth digit, the
// sign's place (B.2E35CB0-01 counted up is -13436311-01).
std::int64_t nibbles_value(std::uint32_t nibbles) {
    std::int64_t digits = 0;
    for (int i = 0; i < 8; ++i) digits = digits * 10 + (nibbles >> (28 - 4 * i) & 15);
    return digits;
}

// Counting such a register down works on its nibbles: a 0 borrows and
// becomes 9, the first other digit gives 1 (C.D0E8730-01 gives C.D0E8729-01).
std::uint32_t nibbles_less_one(std::uint32_t nibbles) {
    for (int shift = 0; shift < 32; shift += 4) {
        if ((nibbles >> shift & 15) != 0) return nibbles - (1u << shift);
        nibbles |= 9u << shift;
    }
    return nibbles;
}

bool point_behind_last_digit(const Decimal& value) { return ((7 - value.exponent) % 10 + 10) % 10 > 7; }

}  // namespace

Calculator::Counter Calculator::counter_of(const Decimal& value) {
    const int shift = ((7 - value.exponent) % 10 + 10) % 10;
    std::int64_t digits = value.mantissa;
    int exponent = value.exponent;
    if (shift <= 7) {
        digits = digits_before_point(value, shift);
        if (value.negative) digits += 100'000'000 - power_of_ten(8 - shift);
        exponent += shift;
    } else if (value.hexadecimal) {
        digits = nibbles_value(value.nibbles);
    }
    return Counter{(value.negative ? 900'000'000 : 0) + digits, exponent};
}

Decimal Calculator::counter_value(const Counter& counter) {
    Decimal value;
    value.negative = counter.digits >= 100'000'000;
    value.mantissa = static_cast<std::uint32_t>(counter.digits % 100'000'000);
    value.exponent = counter.exponent;
    return value;
}

// The last two digits of register r after counting (R0-R3 down, R4-R6 up)
// and rewriting it, as a tens digit times 16 plus a units digit.
std::uint8_t Calculator::indirect_address(int r) {
    if (r == 15) r = 0;
    Decimal& value = registers_[static_cast<std::size_t>(kept_in(r))];
    Counter counter = counter_of(value);
    indirect_one_digit_ = counter.digits < 10;
    if (r <= 3) {
        count_down(value);
    } else if (r > 6 && value.hexadecimal && point_behind_last_digit(value)) {
        counter_digit_ = (value.exponent % 10 + 10) % 10;  // left as it is
    } else {
        if (r <= 6) counter.digits = (counter.digits + 1) % kNineDigits;
        value = counter_value(counter);
        counter_digit_ = (counter.exponent % 10 + 10) % 10;
    }
    const int last_two = static_cast<int>(value.mantissa % 100);
    return address_byte(last_two);
}

int Calculator::read_address() {
    const std::uint8_t byte = program_[static_cast<std::size_t>(cell_at(pc_))];
    pc_ = next_address(pc_);
    return step_of_byte(byte);
}

void Calculator::jump(int address) {
    pc_ = address;
    jumped_ = true;
}

void Calculator::call(int address, int return_address) {
    for (int i = kReturnStackDepth - 1; i > 0; --i)
        returns_[static_cast<std::size_t>(i)] = returns_[static_cast<std::size_t>(i - 1)];
    returns_[0] = return_address;
    jump(address);
}

// The cell the stack's last one becomes as the others move up: its low digit
// in both places (04 becomes 44), so once five calls have filled the stack a
// return past them goes neither to step 01 nor to a lost return. Only FA..FF
// have a low digit above 9; of them only FF keeps a form, the others stay.
int Calculator::refilled_return(int address) {
    const int low = address < 160 ? address % 10 : address - 150;
    return low <= 9 ? low * 11 : address;
}

void Calculator::return_from_subroutine() {
    // The stack holds the counter of each call's address step and starts as
    // zeros, so a return with nothing called goes to step 01.
    pc_ = next_address(returns_[0]);
    for (int i = 0; i + 1 < kReturnStackDepth; ++i)
        returns_[static_cast<std::size_t>(i)] = returns_[static_cast<std::size_t>(i + 1)];
    returns_.back() = refilled_return(returns_.back());
}

std::string Calculator::unsupported_message() const {
    if (stop_reason_ != StopReason::unsupported) return {};
    char text[64];
    std::snprintf(text, sizeof text, "step %02d: code %02X is not supported", stopped_cell_, stopped_code_);
    return unsupported_reason_.empty() ? std::string(text) : text + (": " + unsupported_reason_);
}

bool Calculator::execute(std::uint8_t code, const CodeRow& row) {
    // Digits, the point, the sign and EE go on with the number being typed.
    if (row.lift == Lift::entry) return execute_operation(code, row);
    entry_.active = false;
    // An instruction after a failed step: the entry keys after it work as after any other.
    if (entry_.failed) entry_.exponent_started = entry_.failed = false;
    if (row.lift != Lift::keeps_lift) lift_ = row.lift == Lift::lifts;
    const Decimal operand = x_;
    previous_x1_ = x1_;
    doubts_.previous_x1 = doubts_.x1;
    if (row.last_x != LastX::keeps_x1) {
        x1_ = x_;
        doubts_.x1 = doubts_.x;
    }
    leaves_ = row.leaves;
    const bool go_on = execute_operation(code, row);
    // A function core the model does not give digit for digit leaves its doubt
    // on X: the bound observed near this argument (near this result for x^y).
    if (row.core != FunctionCore::none && !error_)
        doubts_.x = worse(doubts_.x, doubt_near(row.core, angle_, row.core == FunctionCore::power ? x_ : operand));
    leave_entry(leaves_, operand);
    return go_on;
}

bool Calculator::execute_operation(std::uint8_t code, const CodeRow& row) {
    const bool digit_f = (code & 15) == 15 && code >= 0x40 && (code < 0x50 || code >= 0x60);
    const int r = digit_f ? register_f() : row.register_number;
    switch (row.handler) {
        case Handler::digit: enter_digit(code); return true;
        case Handler::point: enter_point(); return true;
        case Handler::change_sign: change_sign(); return true;
        case Handler::enter_exponent:
            if (small_ && puts_dark_f_first()) {
                // The MK-54 goes astray there: a run goes on without stopping
                // or misreads its steps, a digit typed by hand lands in T.
                stop_reason_ = StopReason::unsupported;
                stopped_code_ = code;
                stopped_cell_ = executing_cell_;
                unsupported_reason_ = "ВП puts a dark F first here, after which the MK-54 goes astray";
                return false;
            }
            enter_exponent();
            return true;
        case Handler::store: store(r); return true;
        case Handler::recall: recall(r); return true;
        case Handler::indirect_test: indirect_test(r, holds(row.operation.condition)); return true;
        case Handler::indirect_go_to:
            doubts_.flow = worse(doubts_.flow, register_doubt(r));
            jump(step_of_byte(indirect_address(r)));
            return true;
        case Handler::indirect_go_sub: indirect_go_sub(r); return true;
        case Handler::indirect_store: store(indirect_register(r)); return true;
        case Handler::indirect_recall: recall(indirect_register(r)); return true;
        case Handler::clear_x:
            x_ = Decimal{};
            doubts_.x = Doubt{};
            return true;
        case Handler::enter:  // X itself is left normalised (a zero loses its sign), digits above 9 as they are
            push(x_, doubts_.x);
            if (!x_.hexadecimal) x_ = normalized(x_);
            return true;
        case Handler::recall_last_x:  // normalised, a zero without its sign: X1 of -0 comes back as 0
            push(x1_.hexadecimal ? x1_ : normalized(x1_), doubts_.x1);
            return true;
        case Handler::swap:
            std::swap(x_, y_);
            std::swap(doubts_.x, doubts_.y);
            return true;
        case Handler::rotate: {  // X gets Y, T gets X
            const Decimal old_x = x_;
            x_ = y_;
            y_ = z_;
            z_ = t_;
            t_ = old_x;
            const Doubt old_doubt = doubts_.x;
            doubts_.x = doubts_.y;
            doubts_.y = doubts_.z;
            doubts_.z = doubts_.t;
            doubts_.t = old_doubt;
            return true;
        }
        case Handler::push_pi: push(pi(), Doubt{}); return true;
        case Handler::copy_y:
            x_ = y_;
            doubts_.x = doubts_.y;
            return true;
        case Handler::binary: binary(row.operation.binary); return true;
        case Handler::raise:
            doubts_.x = worse(doubts_.x, doubts_.y);
            set_x(row.operation.binary(x_, y_));
            return true;
        case Handler::unary: set_x(row.operation.unary(x_)); return true;
        case Handler::arithmetic_unary: arithmetic_unary(row.operation.unary); return true;
        case Handler::unary_angle: set_x(row.operation.unary_angle(x_, angle_)); return true;
        case Handler::exact_unary: {
            // {x} of 8.FFFFFFF leaves its F.FFFFFF0 -01 in T as well; of 8.EFFFFFF it does not.
            const bool into_t = x_.hexadecimal && (x_.nibbles >> 24 & 15) == 15 && x_.exponent == 0 &&
                                row.operation.exact_unary == fraction_part;
            x_ = row.operation.exact_unary(x_);
            if (into_t) t_ = x_;
            return true;
        }
        case Handler::random_number:
            x_ = random_.next();
            doubts_.x = Doubt{};
            return true;
        case Handler::logical:
            x_ = row.operation.exact_binary(y_, x_);
            doubts_.x = worse(doubts_.x, doubts_.y);
            return true;
        case Handler::larger:
            x_ = row.operation.exact_binary(x_, y_);
            doubts_.x = worse(doubts_.x, doubts_.y);
            return true;
        case Handler::nothing:
            if (extension_) {
                std::string reason = extension_(code, *this);
                if (!reason.empty()) {
                    stop_reason_ = StopReason::unsupported;
                    stopped_code_ = code;
                    stopped_cell_ = executing_cell_;
                    unsupported_reason_ = std::move(reason);
                    return false;
                }
            }
            return true;
        case Handler::error: error_ = true; return true;
        case Handler::unsupported:
            stop_reason_ = StopReason::unsupported;
            stopped_code_ = code;
            stopped_cell_ = executing_cell_;
            return false;
        case Handler::stop:  // X is shown, then kept normalised: a negative zero still shows -0.
            show_x();
            number_ended_ = true;
            leaves_ = Leaves::entry_key;
            // An X left unnormalised shows as it stands: →°′″ of 0.12 shows 0.712 -01.
            entry_.shown = !x_.hexadecimal && x_.mantissa != 0 && x_.mantissa < kMantissaLimit / 10;
            if (!x_.hexadecimal) x_ = normalized(x_);
            return false;
        case Handler::go_to: jump(read_address()); return true;
        case Handler::go_sub: {
            const int address_step = pc_;
            const int target = read_address();
            call(target, address_step);
            return true;
        }
        case Handler::return_from_subroutine: return_from_subroutine(); return true;
        case Handler::test:
            doubts_.flow = worse(doubts_.flow, doubts_.x);
            test_jump(holds(row.operation.condition));
            return true;
        case Handler::loop: loop(row.operation.counter); return true;
        case Handler::hang: pc_ = executing_counter_; return true;  // the calculator hangs on it
    }
    return true;
}

// X takes the register's value normalised; the register keeps a counter's form.
void Calculator::recall(int r) {
    recalled_ = registers_[static_cast<std::size_t>(kept_in(r))];
    // A counter below 1E-99 once normalised is 0 (1E-99 counted down is 00000009-93).
    push(recalled_.hexadecimal ? recalled_ : checked(recalled_).value, register_doubt(r));
}

void Calculator::store(int r) {
    registers_[static_cast<std::size_t>(kept_in(r))] = x_;
    doubts_.registers[static_cast<std::size_t>(kept_in(r))] = doubts_.x;
}

void Calculator::indirect_go_sub(int r) {
    doubts_.flow = worse(doubts_.flow, register_doubt(r));
    const int target = step_of_byte(indirect_address(r));
    call(target, executing_counter_);
}

// A test holds: the program goes on after the address step; it fails: the program jumps.
void Calculator::test_jump(bool holds) {
    const int target = read_address();
    if (holds)
        leaves_ = Leaves::x_shown;
    else
        jump(target);
}

// The register is counted only when the test fails, as the calculator does.
void Calculator::indirect_test(int r, bool holds) {
    doubts_.flow = worse(doubts_.flow, doubts_.x);
    if (holds) return;
    doubts_.flow = worse(doubts_.flow, register_doubt(r));
    leaves_ = Leaves::counter_digit;
    jump(step_of_byte(indirect_address(r)));
}

// F L0 to L3: while the counter is not yet 1, count it down (rewritten as a
// whole number) and jump; at 1 the register is left as it was.
void Calculator::loop(int r) {
    doubts_.flow = worse(doubts_.flow, register_doubt(r));
    const int target = read_address();
    Decimal& value = registers_[static_cast<std::size_t>(kept_in(r))];
    if (counter_of(value).digits == 1) {
        leaves_ = Leaves::x_shown;
        return;
    }
    count_down(value);
    jump(target);
}

// A register counted down is rewritten as a whole number, but one with
// digits above 9 and the point already behind them keeps its nibbles.
void Calculator::count_down(Decimal& value) {
    if (value.hexadecimal && point_behind_last_digit(value)) {
        Decimal counted = from_nibbles(nibbles_less_one(value.nibbles));
        counted.negative = value.negative;
        counted.exponent = value.exponent;
        value = counted;
    } else {
        Counter counter = counter_of(value);
        counter.digits = (counter.digits + kNineDigits - 1) % kNineDigits;
        value = counter_value(counter);
    }
    counter_digit_ = (value.exponent % 10 + 10) % 10;
}

// Whether the register a loop or a К code counts already holds a whole number
// as the calculator rewrites it (the point behind the last of the eight
// digits), which makes the step a turn quicker.
bool Calculator::counted_register_rewritten(const CodeRow& row) const {
    int r = -1;
    if (row.handler == Handler::loop) r = row.operation.counter;
    if (row.handler >= Handler::indirect_test && row.handler <= Handler::indirect_recall) r = row.register_number;
    if (r < 0) return false;
    const Decimal& value = registers_[static_cast<std::size_t>(kept_in(r))];
    return !value.hexadecimal && ((7 - value.exponent) % 10 + 10) % 10 == 0;
}

// What a digit key does to the number being typed, which its time depends on.
StepFacts::Digit Calculator::digit_kind() const {
    if (!entry_.active) return lift_ ? StepFacts::Digit::lifts : StepFacts::Digit::mantissa;
    if (entry_.exponent_started) return StepFacts::Digit::exponent;
    return entry_.digits >= 8 ? StepFacts::Digit::ignored : StepFacts::Digit::mantissa;
}

bool Calculator::step() {
    executing_counter_ = pc_;
    executing_cell_ = cell_at(pc_);
    const std::uint8_t code = program_[static_cast<std::size_t>(executing_cell_)];
    const CodeRow& row = rows_[code];
    StepFacts facts;
    facts.counter = executing_cell_;
    facts.x = x_;
    facts.y = y_;
    facts.angle = angle_;
    facts.core = row.core;
    facts.digit = digit_kind();
    facts.rewritten = counted_register_rewritten(row);
    facts.short_ring = small_;
    jumped_ = false;
    stop_reason_ = StopReason::stopped;
    pc_ = next_address(pc_);
    ++steps_executed_;
    const bool go_on = execute(code, row);
    // A step that shows X again (С/П too) fails at a value too large to
    // show; R/S goes on at the next step.
    const bool shows_x = leaves_ == Leaves::x_shown && row.lift != Lift::entry;
    const bool too_large_shown = !error_ && overflowed(x_) && (shows_x || row.handler == Handler::stop);
    if (too_large_shown) error_ = true;
    facts.next = cell_at(pc_);
    // On the MK-54 the counter runs on past its last step, 97.
    facts.next_wrapped = pc_ <= (small_ ? kLastSmallStep : kLastStep) ? StepFacts::Wrapped::no
                         : pc_ < kSecondRing                          ? StepFacts::Wrapped::first
                                                                      : StepFacts::Wrapped::later;
    facts.jumped = jumped_;
    facts.through = row.register_number;
    facts.named = indirect_named_;
    facts.one_digit = indirect_one_digit_;
    const bool entry_error = error_ && row.lift == Lift::entry && !too_large_shown && !small_;
    last_step_macro_cycles_ = entry_error ? kEntryErrorMacroCycles
                              : error_    ? error_macro_cycles(facts.next, small_)
                                          : step_macro_cycles(row.time, facts);
    macro_cycles_ += last_step_macro_cycles_;
    if (go_on && !error_) return true;
    // A step the model cannot follow (its code, an EEPROM key's address, where the calculator goes astray) says so.
    if (stop_reason_ != StopReason::unsupported) stop_reason_ = error_ ? StopReason::error : StopReason::stopped;
    // After an operation's error R/S goes on one step further on, the point
    // and EE taking the number the display showed before it (5 x² 3E .
    // gives 5); after an entry key's at the next step with 0; either way the
    // next digit starts a number. The point right after an entry key's error
    // fails, after an operation's only where no digit or EE came since the
    // last /-/ or step that showed X (В↑, Сx, ИП, a test that held...): 4 В↑
    // 2 + 3E fails at the point, 4 В↑ 2 x² 3E not.
    if (error_ && !too_large_shown) {
        const bool operation = row.lift != Lift::entry;
        if (operation) {
            pc_ = next_address(pc_);
            entry_.shown = false;
            first_digit_ = kErrorWordDigit;
        } else {
            entry_ = NumberEntry{};
            first_digit_ = 0;
        }
        entry_.exponent_started = !operation || number_ended_;
        entry_.failed = true;
    }
    return false;
}

bool Calculator::press_step() {
    error_ = false;
    const CodeRow& row = rows_[program_[static_cast<std::size_t>(cell_at(pc_))]];
    const bool go_on = step();
    if (row.lift != Lift::entry) show_x();
    return go_on;
}

StopReason Calculator::run(std::uint64_t budget) {
    error_ = false;
    macro_cycles_ += run_start_macro_cycles(cell_at(pc_), small_);
    return resume(budget);
}

StopReason Calculator::resume(std::uint64_t budget) {
    for (std::uint64_t n = 0; n < budget; ++n) {
        const int counter = pc_;
        const bool go_on = step();
        if (observer_) observer_(counter, executing_cell_, program_[static_cast<std::size_t>(executing_cell_)]);
        if (!go_on) return stop_reason_;
    }
    stop_reason_ = StopReason::budget;
    return stop_reason_;
}

void Calculator::press_code(std::uint8_t code) {
    error_ = false;
    if (stop_reason_ == StopReason::unsupported) stop_reason_ = StopReason::stopped;
    executing_counter_ = pc_;
    executing_cell_ = cell_at(pc_);
    // A jump key typed by hand takes no address here; those are press_goto's.
    const CodeRow& row = rows_[code];
    if (row.address_follows) return;
    execute(code, row);
    // By hand every key but those of a number ends it.
    if (row.lift != Lift::entry) number_ended_ = true;
    // After a key the display shows X; after RCL by hand, the register as it is kept.
    const bool recall = row.handler == Handler::recall || row.handler == Handler::indirect_recall;
    if (recall) {
        show_number(recalled_);
        doubts_.shown = doubts_.x;
        entry_.shown = true;
    } else if (row.lift != Lift::entry) {
        show_x();
    }
    // After an operation's error by hand EE too puts the error word's Е first.
    if (error_ && row.lift != Lift::entry) {
        entry_.shown = false;
        first_digit_ = kErrorWordDigit;
        entry_.exponent_started = true;
        entry_.failed = true;
    }
}

// B/O by hand leaves the number being typed open: a program's first digit goes on with it.
void Calculator::press_return() { pc_ = 0; }

// GOTO by hand ends the number as an instruction would.
void Calculator::press_goto(int address) {
    entry_.active = false;
    lift_ = true;
    show_x();
    pc_ = address;
}
