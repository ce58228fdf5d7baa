#include "calculator/saved_state.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::string_view kFirstLine = "brindlemark calculator 1";
constexpr int kHighestAddress = 165;   // FF: the counter's two digits at F
constexpr int kLowestExponent = -500;  // exponents are kept in three digits, tens complement
constexpr int kHighestExponent = 499;
constexpr char kRegisterNames[] = "0123456789abcde";

std::string hex_byte(unsigned value) {
    constexpr char digits[] = "0123456789ABCDEF";
    return {digits[(value >> 4) & 15], digits[value & 15]};
}

std::string hex_word(std::uint32_t value) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) out += hex_byte((value >> shift) & 255);
    return out;
}

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at <= line.size()) {
        const std::size_t end = line.find(' ', at);
        out.push_back(line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    return out;
}

// A whole number in [low, high], written in decimal with an optional minus and nothing else.
template <typename Number>
bool read_number(std::string_view text, long long low, long long high, Number& out) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || text[0] == '+') return false;
    if (value < low || value > high) return false;
    out = static_cast<Number>(value);
    return true;
}

bool read_hex_word(std::string_view text, std::uint32_t& out) {
    if (text.size() != 8) return false;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

bool read_flag(std::string_view text, bool& out) {
    if (text != "0" && text != "1") return false;
    out = text == "1";
    return true;
}

// A value: sign, mantissa, exponent, and the eight nibbles where digits above 9 stand ("-" where none).
std::string decimal_text(const Decimal& value) {
    return std::string(value.negative ? "-" : "+") + " " + std::to_string(value.mantissa) + " " +
           std::to_string(value.exponent) + " " + (value.hexadecimal ? hex_word(value.nibbles) : "-");
}

std::string doubt_text(const Doubt& doubt) {
    return std::to_string(doubt.units) + " " + std::to_string(static_cast<int>(doubt.core));
}

bool read_decimal(const std::vector<std::string_view>& w, std::size_t at, Decimal& out) {
    if (w.size() < at + 4 || (w[at] != "+" && w[at] != "-")) return false;
    Decimal value;
    value.negative = w[at] == "-";
    if (!read_number(w[at + 1], 0, kMantissaLimit - 1, value.mantissa)) return false;
    if (!read_number(w[at + 2], kLowestExponent, kHighestExponent, value.exponent)) return false;
    if (w[at + 3] != "-") {
        if (!read_hex_word(w[at + 3], value.nibbles)) return false;
        value.hexadecimal = true;
        // The arithmetic's view of the digits is theirs, as the logical operations leave them.
        if (from_nibbles(value.nibbles).mantissa != value.mantissa) return false;
    }
    out = value;
    return true;
}

bool read_doubt(const std::vector<std::string_view>& w, std::size_t at, Doubt& out) {
    constexpr int kLastCore = static_cast<int>(FunctionCore::to_degrees_minutes);
    return w.size() >= at + 2 && read_number(w[at], 0, 0xFFFF, out.units) &&
           read_number(w[at + 1], 0, kLastCore, out.core);
}

}  // namespace

class SavedState {
public:
    static std::string text(const Calculator& c) {
        std::string out(kFirstLine);
        out += "\nprogram ";
        for (const std::uint8_t code : c.program_) out += hex_byte(code);
        const auto value = [&](const std::string& name, const Decimal& number, const Doubt& doubt) {
            out += "\n" + name + " " + decimal_text(number) + " " + doubt_text(doubt);
        };
        value("x", c.x_, c.doubts_.x);
        value("y", c.y_, c.doubts_.y);
        value("z", c.z_, c.doubts_.z);
        value("t", c.t_, c.doubts_.t);
        value("x1", c.x1_, c.doubts_.x1);
        for (int r = 0; r < kMemoryRegisters; ++r)
            value(std::string("r") + kRegisterNames[r], c.registers_[static_cast<std::size_t>(r)],
                  c.doubts_.registers[static_cast<std::size_t>(r)]);
        value("recalled", c.recalled_, c.doubts_.shown);
        out += "\nreturns";
        for (const int address : c.returns_) out += " " + std::to_string(address);
        out += "\ncounter " + std::to_string(c.pc_);
        out += "\nangle " + std::to_string(static_cast<int>(c.angle_));
        const NumberEntry& e = c.entry_;
        out += "\nentry " + std::to_string(e.active) + " " + std::to_string(e.exponent_started) + " " +
               std::to_string(e.shown) + " " + std::to_string(e.negative) + " " + std::to_string(e.mantissa) + " " +
               std::to_string(e.digits) + " " + std::to_string(e.whole_digits) + " " + std::to_string(e.point) + " " +
               std::to_string(e.exponent_base) + " " + std::to_string(e.exponent) + " " +
               std::to_string(e.exponent_negative) + " " + std::to_string(e.failed);
        if (e.nibbles != 0) out += " " + std::to_string(e.nibbles);
        out += "\nlift " + std::to_string(c.lift_) + " " + std::to_string(c.number_ended_);
        out += "\ndigits " + std::to_string(c.first_digit_) + " " + std::to_string(c.counter_digit_) + " " +
               std::to_string(static_cast<int>(c.leaves_));
        out += "\nerror " + std::to_string(c.error_) + " " + doubt_text(c.doubts_.flow);
        out += "\nrandom " + std::to_string(c.random_.position());
        out += "\nstop " + std::to_string(static_cast<int>(c.stop_reason_)) + " " + std::to_string(c.stopped_code_) +
               " " + std::to_string(c.stopped_cell_);
        out += "\ncounts " + std::to_string(c.steps_executed_) + " " + std::to_string(c.macro_cycles_) + " " +
               std::to_string(c.last_step_macro_cycles_) + "\n";
        return out;
    }

    static std::optional<std::string> restore(Calculator& calculator, std::string_view text) {
        std::vector<std::string_view> lines;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find('\n', at);
            lines.push_back(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
            at = end == std::string_view::npos ? text.size() : end + 1;
        }
        if (lines.empty() || lines[0] != kFirstLine) return "line 1: not a state of the calculator";
        Calculator c = calculator;
        std::size_t n = 1;
        // The line n, split in words, when it starts with its name and has as many as it should.
        std::vector<std::string_view> w;
        const auto next = [&](std::string_view name, std::size_t count) {
            if (n >= lines.size()) return ++n, false;
            w = words(lines[n++]);
            return w.size() == count + 1 && w[0] == name;
        };
        const auto wrong = [&](std::string_view name) {
            return "line " + std::to_string(n) + ": " + std::string(name) + " is not as a calculator holds it";
        };

        if (!next("program", 1) || w[1].size() != 2 * kProgramSteps) return wrong("the program");
        for (std::size_t i = 0; i < c.program_.size(); ++i) {
            const int high = hex_digit(w[1][2 * i]), low = hex_digit(w[1][2 * i + 1]);
            if (high < 0 || low < 0) return wrong("the program");
            c.program_[i] = static_cast<std::uint8_t>(high * 16 + low);
        }
        const auto value = [&](std::string_view name, Decimal& number, Doubt& doubt) {
            return next(name, 6) && read_decimal(w, 1, number) && read_doubt(w, 5, doubt);
        };
        if (!value("x", c.x_, c.doubts_.x)) return wrong("x");
        if (!value("y", c.y_, c.doubts_.y)) return wrong("y");
        if (!value("z", c.z_, c.doubts_.z)) return wrong("z");
        if (!value("t", c.t_, c.doubts_.t)) return wrong("t");
        if (!value("x1", c.x1_, c.doubts_.x1)) return wrong("x1");
        for (int r = 0; r < kMemoryRegisters; ++r) {
            const std::string name = std::string("r") + kRegisterNames[r];
            if (!value(name, c.registers_[static_cast<std::size_t>(r)],
                       c.doubts_.registers[static_cast<std::size_t>(r)]))
                return wrong(name);
        }
        if (!value("recalled", c.recalled_, c.doubts_.shown)) return wrong("recalled");
        if (!next("returns", kReturnStackDepth)) return wrong("the return stack");
        for (std::size_t i = 0; i < c.returns_.size(); ++i)
            if (!read_number(w[i + 1], 0, kHighestAddress, c.returns_[i])) return wrong("the return stack");
        if (!next("counter", 1) || !read_number(w[1], 0, kHighestAddress, c.pc_)) return wrong("the counter");
        int angle = 0;
        if (!next("angle", 1) || !read_number(w[1], 0, 2, angle)) return wrong("the angle");
        NumberEntry& e = c.entry_;
        // The shown number's nibbles are written only where it has digits above 9.
        const bool with_nibbles = next("entry", 13);
        e.nibbles = 0;
        if (with_nibbles && (!read_number(w[13], 1, 0xFFFF'FFFFLL, e.nibbles))) return wrong("the number being keyed");
        if (!(with_nibbles || (w.size() == 13 && w[0] == "entry")) || !read_flag(w[1], e.active) ||
            !read_flag(w[2], e.exponent_started) || !read_flag(w[3], e.shown) || !read_flag(w[4], e.negative) ||
            !read_number(w[5], 0, kMantissaLimit - 1, e.mantissa) || !read_number(w[6], 0, 8, e.digits) ||
            !read_number(w[7], 0, 8, e.whole_digits) || !read_flag(w[8], e.point) ||
            !read_number(w[9], kLowestExponent, kHighestExponent, e.exponent_base) ||
            !read_number(w[10], 0, 99, e.exponent) || !read_flag(w[11], e.exponent_negative) ||
            !read_flag(w[12], e.failed) || e.whole_digits > e.digits)
            return wrong("the number being keyed");
        // A state kept before the second flag was written has the lift alone.
        const bool with_ended = next("lift", 2);
        const bool lift_alone = !with_ended && w.size() == 2 && w[0] == "lift";
        c.number_ended_ = true;
        if (!(with_ended || lift_alone) || !read_flag(w[1], c.lift_) ||
            (with_ended && !read_flag(w[2], c.number_ended_)))
            return wrong("the lift");
        int leaves = 0;
        if (!next("digits", 3) || !read_number(w[1], 0, 15, c.first_digit_) ||
            !read_number(w[2], 0, 15, c.counter_digit_) ||
            !read_number(w[3], 0, static_cast<int>(Leaves::counter_digit), leaves))
            return wrong("the digits the entry keys take");
        if (!next("error", 3) || !read_flag(w[1], c.error_) || !read_doubt(w, 2, c.doubts_.flow))
            return wrong("the error");
        std::uint64_t random = 0;
        if (!next("random", 1) || !read_unsigned(w[1], random)) return wrong("the random numbers");
        int reason = 0;
        if (!next("stop", 3) || !read_number(w[1], 0, static_cast<int>(StopReason::unsupported), reason) ||
            !read_number(w[2], 0, 255, c.stopped_code_) || !read_number(w[3], 0, kProgramSteps - 1, c.stopped_cell_))
            return wrong("the stop");
        if (!next("counts", 3) || !read_unsigned(w[1], c.steps_executed_) || !read_unsigned(w[2], c.macro_cycles_) ||
            !read_number(w[3], 0, 0xFFFFFFFFLL, c.last_step_macro_cycles_))
            return wrong("the counts");
        // Nothing but an empty last line after the last.
        if (n < lines.size()) return "line " + std::to_string(n + 1) + ": more than a state of the calculator";

        c.set_angle_mode(static_cast<AngleMode>(angle));
        c.leaves_ = static_cast<Leaves>(leaves);
        c.random_.seed(random);
        c.stop_reason_ = static_cast<StopReason>(reason);
        c.doubts_.previous_x1 = c.doubts_.x1;
        c.previous_x1_ = c.x1_;
        calculator = c;
        return std::nullopt;
    }

private:
    static int hex_digit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    static bool read_unsigned(std::string_view text, std::uint64_t& out) {
        std::uint64_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || text.empty()) return false;
        out = value;
        return true;
    }
};

std::string saved_state_text(const Calculator& calculator) { return SavedState::text(calculator); }

std::optional<std::string> restore_saved_state(Calculator& calculator, std::string_view text) {
    return SavedState::restore(calculator, text);
}
