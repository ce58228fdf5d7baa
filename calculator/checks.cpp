#include "calculator/checks.h"

#include <charconv>
#include <limits>
#include <sstream>

#include "calculator/display.h"
#include "calculator/function_accuracy.h"
#include "calculator/key_run.h"
#include "calculator/keys.h"
#include "calculator/machine.h"
#include "platform/text_case.h"
#include "platform/text_lines.h"
#include "platform/utf8.h"

namespace {

std::vector<std::string> split_words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view without_blanks_before(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    return text;
}

bool starts_with_word(std::string_view text, std::string_view word) {
    return text.size() >= word.size() && upper_case(std::string(text.substr(0, word.size()))) == word;
}

// Why the calculator cannot show a number written as an expected display or
// value: more than its eight digits, or an exponent past 99. Nothing for a
// word that is no number (a display text such as 3.3333333-01 is compared as text).
std::optional<std::string> why_not_shown(const std::string& word, const char* verb) {
    std::size_t i = word.empty() || (word[0] != '-' && word[0] != '+') ? 0 : 1;
    std::string digits;  // the mantissa's, without the point
    int integer_digits = 0;
    bool point = false;
    for (; i < word.size() && ((word[i] >= '0' && word[i] <= '9') || word[i] == '.'); ++i) {
        if (word[i] == '.') {
            if (point) return std::nullopt;
            point = true;
        } else {
            digits += word[i];
            integer_digits += point ? 0 : 1;
        }
    }
    int exponent = 0;
    if (i < word.size() && (word[i] == 'E' || word[i] == 'e')) {
        const char* from = word.data() + i + 1;
        const char* const stop = word.data() + word.size();
        if (from < stop && *from == '+') ++from;
        const auto [end, error] = std::from_chars(from, stop, exponent);
        // An exponent too long for an int is past 99 all the same.
        if (error == std::errc::result_out_of_range) return "its exponent is past 99";
        if (error != std::errc() || end != stop) return std::nullopt;
        i = word.size();
    }
    if (digits.empty() || i != word.size()) return std::nullopt;
    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos) return std::nullopt;  // zero
    const auto last = digits.find_last_not_of('0');
    if (last - first + 1 > 8) return std::string("the calculator ") + verb + " eight digits";
    const long magnitude = static_cast<long>(exponent) + integer_digits - 1 - static_cast<long>(first);
    if (magnitude > 99 || magnitude < -99) return "its exponent is past 99";
    return std::nullopt;
}

// The check in a comment's text (past its ';'), error set when it is a malformed one.
void parse_check_text(std::string_view text, Check& check, std::string& error) {
    const auto arrow = text.find("=>");
    if (arrow == std::string_view::npos) {
        error = "a check needs '=>' between the keys and the display";
        return;
    }
    check.keys = split_words(std::string(text.substr(0, arrow)));
    if (check.keys.empty()) check.keys = {"RTN", "R/S"};
    const auto expected = split_words(std::string(text.substr(arrow + 2)));
    if (expected.empty()) {
        error = "a check needs the display it expects after '=>'";
        return;
    }
    check.display = expected[0];
    if (const auto why = why_not_shown(check.display, "shows")) {
        error = "the display " + check.display + " cannot be shown: " + *why;
        return;
    }
    for (std::size_t i = 1; i < expected.size(); ++i) {
        const auto equals = expected[i].find('=');
        if (equals == std::string::npos || equals == 0 || equals + 1 == expected[i].size()) {
            error = "expected NAME=VALUE, not '" + expected[i] + "'";
            return;
        }
        const std::string value = expected[i].substr(equals + 1);
        if (const auto why = why_not_shown(value, "holds")) {
            error = "the value " + expected[i] + " cannot be held: " + *why;
            return;
        }
        check.values.emplace_back(expected[i].substr(0, equals), value);
    }
}

// What a comment is: a check, a malformed check, one that looks like a
// mistyped check, or none. The rule: a check's comment text starts, past
// blanks, with the word check, an angle word or none, and a colon.
enum class CommentKind { none, check, mistyped };
CommentKind read_comment(std::string_view comment, Check& check, std::string& error) {
    std::string_view text = without_blanks_before(comment);
    const bool check_word = starts_with_word(text, "CHECK");
    if (check_word) {
        std::string_view head = without_blanks_before(text.substr(5));
        const bool whole_word = text.size() == 5 || is_blank(text[5]) || text[5] == ':';
        std::string_view angle;
        if (whole_word && !head.empty() && head.front() != ':') {
            const auto end = head.find_first_of(" \t:");
            angle = head.substr(0, end);
            head = without_blanks_before(head.substr(angle.size()));
        }
        if (whole_word && !head.empty() && head.front() == ':') {
            if (!angle.empty()) {
                std::string word(angle);
                for (char& c : word) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
                const auto mode = parse_angle_mode(word);
                if (!mode) {
                    error = "unknown angle mode '" + std::string(angle) + "' in the check (radians, degrees or grads)";
                    return CommentKind::check;
                }
                check.angle = *mode;
            }
            parse_check_text(head.substr(1), check, error);
            return CommentKind::check;
        }
    }
    return check_word && text.find("=>") != std::string_view::npos ? CommentKind::mistyped : CommentKind::none;
}

struct NamedValue {
    Decimal value;
    Doubt doubt;
};

std::optional<NamedValue> named_value(const Calculator& calculator, const std::string& name) {
    const std::string upper = upper_case(name);
    if (upper == "X") return NamedValue{calculator.x(), calculator.x_doubt()};
    if (upper == "Y") return NamedValue{calculator.y(), calculator.y_doubt()};
    if (upper == "Z") return NamedValue{calculator.z(), calculator.z_doubt()};
    if (upper == "T") return NamedValue{calculator.t(), calculator.t_doubt()};
    if (upper == "X1") return NamedValue{calculator.last_x(), calculator.last_x_doubt()};
    if (upper.size() >= 2 && upper[0] == 'R')
        if (const auto r = parse_register_word(upper.substr(1)))
            return NamedValue{calculator.register_value(*r), calculator.register_doubt(*r)};
    return std::nullopt;
}

// A value that went through a function core the model does not give digit
// for digit matches within that core's measured bound; the note says how far.
bool within_doubt(const std::string& expected, const NamedValue& got, std::string& note) {
    Decimal wanted;
    if (!got.doubt.any() || got.doubt.units == kNoKnownBound || !parse_decimal(expected, wanted)) return false;
    const std::int64_t units = units_apart(wanted, got.value);
    if (units > got.doubt.units) return false;
    note += (note.empty() ? "" : "; ") + std::string("expected ") + expected + ", got " +
            number_display_text(got.value) + ", " + std::to_string(units) + (units == 1 ? " unit" : " units") +
            " apart, within " + doubt_text(got.doubt);
    return true;
}

// A failure's text, with the doubt of the value where it has one.
std::string expected_got(const std::string& expected, const std::string& shown, Doubt doubt, bool exact) {
    if (exact && doubt.any())
        return "expected " + expected + ", got " + shown + ", every digit asked, in doubt by " + doubt_text(doubt);
    return "expected " + expected + ", got " + shown + (doubt.any() ? ", beyond " + doubt_text(doubt) : "");
}

// The display may be written as the display shows it or as a number.
bool display_matches(const std::string& expected, const std::string& shown, const Decimal& x, bool error) {
    if (expected == shown) return true;
    if (error) return expected == "ERROR";
    Decimal value;
    return parse_decimal(expected, value) && compare(value, x) == 0;
}

// A calculator at power-on with the program loaded, in the check's angle mode.
Calculator calculator_for_check(std::span<const std::uint8_t> codes, const Check& check, std::uint64_t seed,
                                CalculatorModel model) {
    Calculator calculator(model);
    calculator.load_program(codes.data(), static_cast<int>(codes.size()));
    calculator.set_angle_mode(check.angle);
    calculator.set_random_seed(seed);
    return calculator;
}

}  // namespace

std::optional<AngleMode> parse_angle_mode(std::string_view word) {
    if (word == "radians") return AngleMode::radians;
    if (word == "degrees") return AngleMode::degrees;
    if (word == "grads") return AngleMode::grads;
    return std::nullopt;
}

std::vector<CheckLine> find_checks(std::string_view source, std::vector<CheckLine>* mistyped) {
    std::vector<CheckLine> checks;
    for (const TextLine& line : TextLines(without_byte_order_mark(source))) {
        // The comment runs from the line's first ';', as the compiler reads it.
        const auto semicolon = line.text.find(';');
        if (semicolon == std::string_view::npos) continue;
        CheckLine found;
        found.line = line.number;
        found.check.line = line.number;
        const CommentKind kind = read_comment(line.text.substr(semicolon + 1), found.check, found.error);
        if (kind == CommentKind::check) checks.push_back(std::move(found));
        if (kind == CommentKind::mistyped && mistyped != nullptr) {
            found.error =
                "this comment looks like a check but is none: a check starts '; check:' or '; check degrees:'";
            mistyped->push_back(std::move(found));
        }
    }
    return checks;
}

CheckRunner::CheckRunner(std::span<const std::uint8_t> codes, const Check& check, std::uint64_t budget,
                         std::uint64_t seed, CalculatorModel model)
    : CheckRunner(calculator_for_check(codes, check, seed, model), check, budget) {}

CheckRunner::CheckRunner(const Calculator& start, const Check& check, std::uint64_t budget)
    : check_(check), calculator_(start) {
    std::string bad_key;
    auto keys = parse_keys(check.keys, bad_key);
    if (!keys) {
        failure_ = "unknown key '" + bad_key + "'";
        done_ = true;
        return;
    }
    keys_.emplace(std::move(*keys), budget);
}

bool CheckRunner::advance(std::uint64_t steps) {
    if (done_) return true;
    if (!keys_->advance(calculator_, steps)) return false;
    done_ = true;
    failure_ = judge();
    return true;
}

std::uint64_t CheckRunner::macro_cycles() const { return calculator_.macro_cycles(); }

// What the keys left, against what the check expects.
std::optional<std::string> CheckRunner::judge() {
    const KeysRun& result = keys_->result();
    if (result.end != KeysEnd::done) return result.message;
    std::string notes;
    const std::string shown = display_text(calculator_);
    const NamedValue x{calculator_.x(), display_in_doubt(calculator_) ? calculator_.x_doubt() : Doubt{}};
    if (!display_matches(check_.display, shown, calculator_.x(), calculator_.error()) &&
        (check_.exact || !within_doubt(check_.display, x, notes)))
        return expected_got(check_.display, shown, x.doubt, check_.exact);
    for (const auto& [name, value] : check_.values) {
        const auto actual = named_value(calculator_, name);
        if (!actual) return "no register named " + name;
        const std::string text = number_display_text(actual->value);
        Decimal wanted;
        if (text != value && !(parse_decimal(value, wanted) && compare(wanted, actual->value) == 0) &&
            (check_.exact || !within_doubt(value, *actual, notes)))
            return expected_got(name + "=" + value, name + "=" + text, actual->doubt, check_.exact);
    }
    if (calculator_.flow_doubt().any())
        notes += (notes.empty() ? "" : "; ") +
                 std::string("a test, loop or indirect jump went by a value known only within ") +
                 doubt_text(calculator_.flow_doubt());
    note_ = notes;
    return std::nullopt;
}

std::optional<std::string> run_check(std::span<const std::uint8_t> codes, const Check& check, std::uint64_t budget,
                                     std::string* note, std::uint64_t seed, std::uint64_t* macro_cycles,
                                     CalculatorModel model) {
    CheckRunner runner(codes, check, budget, seed, model);
    runner.advance(std::numeric_limits<std::uint64_t>::max());
    if (macro_cycles) *macro_cycles = runner.macro_cycles();
    if (note && !runner.failure()) *note = runner.note();
    return runner.failure();
}
