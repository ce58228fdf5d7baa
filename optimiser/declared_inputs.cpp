#include "optimiser/declared_inputs.h"

#include <optional>
#include <sstream>

#include "analysis/locations.h"
#include "optimiser/scratch.h"
#include "platform/text_case.h"

namespace {

// The words after "input:" in a comment, or nothing when the line has no such comment.
std::optional<std::string> input_words(const std::string& line) {
    const auto semicolon = line.find(';');
    if (semicolon == std::string::npos) return std::nullopt;
    const auto first = line.find_first_not_of(" \t", semicolon + 1);
    if (first == std::string::npos || line.compare(first, 5, "input") != 0) return std::nullopt;
    const auto colon = line.find_first_not_of(" \t", first + 5);
    if (colon == std::string::npos || line[colon] != ':') return std::nullopt;
    return line.substr(colon + 1);
}

// X, Y and the registers: what a person gives the program.
std::optional<int> input_location(const std::string& word) {
    if (upper_case(word) == "X") return kX;
    const auto location = scratch_location(word);
    if (location && (*location == kY || *location >= kR0)) return location;
    return std::nullopt;
}

bool whole(const Decimal& value) { return compare(fraction_part(value), Decimal{}) == 0; }

// "LOW..HIGH", each a number the keys can type.
std::optional<InputRange> range_word(const std::string& word) {
    const auto dots = word.find("..");
    if (dots == std::string::npos || dots == 0 || dots + 2 >= word.size()) return std::nullopt;
    InputRange range;
    if (!parse_decimal(word.substr(0, dots), range.low) || !parse_decimal(word.substr(dots + 2), range.high))
        return std::nullopt;
    range.low = normalized(range.low);
    range.high = normalized(range.high);
    if (overflowed(range.low) || overflowed(range.high)) return std::nullopt;
    range.text = word;
    return range;
}

std::string location_word(int location) { return location == kX ? "X" : location_name(location); }

// One group: names, then a range, then "integer" or nothing.
void read_group(const std::vector<std::string>& words, int line, InputDeclaration& declaration) {
    const auto problem = [&](std::string message) { declaration.problems.push_back({line, std::move(message)}); };
    std::size_t i = 0;
    std::vector<std::pair<int, std::string>> names;
    for (; i < words.size(); ++i) {
        const auto location = input_location(words[i]);
        if (!location) break;
        names.emplace_back(*location, words[i]);
    }
    if (names.empty()) {
        problem("'" + words[0] + "' is no input: name X, Y or a register R0 to Re, then a range such as 0..999");
        return;
    }
    if (i == words.size()) {
        problem("no range after " + names.back().second + ": write LOW..HIGH, such as 0..999");
        return;
    }
    auto range = range_word(words[i]);
    if (!range) {
        problem("'" + words[i] + "' is no range: write LOW..HIGH, two numbers such as 0..999 or -1.5..2E10");
        return;
    }
    if (compare(range->low, range->high) > 0) {
        problem("the range " + words[i] + " holds no number: its low end comes first");
        return;
    }
    ++i;
    if (i < words.size() && upper_case(words[i]) == "INTEGER") {
        range->integer = true;
        range->text += " integer";
        const Decimal limit = decimal_from_integer(99999999);
        if (!whole(range->low) || !whole(range->high) || compare(absolute(range->low), limit) > 0 ||
            compare(absolute(range->high), limit) > 0) {
            problem("an integer range has whole ends from -99999999 to 99999999, not " + words[i - 1]);
            return;
        }
        ++i;
    }
    if (i < words.size()) {
        problem("'" + words[i] + "' after the range: only 'integer' may follow it");
        return;
    }
    for (const auto& [location, word] : names) {
        if (declaration.find(location)) {
            problem(word + " is declared twice");
            continue;
        }
        declaration.inputs.push_back({location, line, word, *range});
    }
}

}  // namespace

const InputDeclaration::Declared* InputDeclaration::find(int location) const {
    for (const Declared& d : inputs)
        if (d.location == location) return &d;
    return nullptr;
}

std::string InputDeclaration::text() const {
    std::string text;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        // Names of one range together: "X Y 0..99 integer".
        const bool same_range_next = i + 1 < inputs.size() && inputs[i + 1].line == inputs[i].line &&
                                     inputs[i + 1].range.text == inputs[i].range.text;
        text += location_word(inputs[i].location);
        text += same_range_next ? " " : " " + inputs[i].range.text + (i + 1 < inputs.size() ? ", " : "");
    }
    return text;
}

InputDeclaration read_input_declaration(std::string_view source) {
    InputDeclaration declaration;
    std::istringstream lines{std::string(source)};
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        auto words = input_words(line);
        if (!words) continue;
        // Groups separated by commas: "X 0..999 integer, R1 0..9".
        std::istringstream groups(*words);
        bool any = false;
        for (std::string group; std::getline(groups, group, ',');) {
            std::istringstream in(group);
            std::vector<std::string> split;
            for (std::string word; in >> word;) split.push_back(word);
            if (split.empty()) continue;
            any = true;
            read_group(split, number, declaration);
        }
        if (!any) declaration.problems.push_back({number, "no input named: write X 0..999 or R1 0..9 integer"});
    }
    // Y is typed before X, ENTER between them: there is no Y alone.
    if (const auto* y = declaration.find(kY); y && !declaration.find(kX))
        declaration.problems.push_back({y->line, "Y is typed with X as Y ENTER X: declare X too"});
    return declaration;
}

std::string number_word(const Decimal& value) {
    if (value.is_zero()) return value.negative ? "-0" : "0";
    std::string digits = std::to_string(value.mantissa);
    digits.insert(0, 8 - digits.size(), '0');
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string word = value.negative ? "-" : "";
    if (value.exponent >= 0 && value.exponent < 8 && static_cast<int>(digits.size()) <= value.exponent + 1) {
        word += digits + std::string(static_cast<std::size_t>(value.exponent + 1) - digits.size(), '0');
        return word;
    }
    word += digits.substr(0, 1);
    if (digits.size() > 1) word += "." + digits.substr(1);
    if (value.exponent != 0) word += "E" + std::to_string(value.exponent);
    return word;
}

bool in_range(const InputRange& range, const Decimal& value) {
    if (compare(value, range.low) < 0 || compare(value, range.high) > 0) return false;
    return !range.integer || whole(value);
}
