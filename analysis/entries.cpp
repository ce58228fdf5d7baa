#include "analysis/entries.h"

#include <optional>
#include <sstream>

#include "platform/text_case.h"

namespace {

// The words after "entry:" in a comment, or nothing when the line has no such comment.
std::optional<std::string> entry_words(const std::string& line) {
    const auto semicolon = line.find(';');
    if (semicolon == std::string::npos) return std::nullopt;
    const auto first = line.find_first_not_of(" \t", semicolon + 1);
    if (first == std::string::npos || line.compare(first, 5, "entry") != 0) return std::nullopt;
    const auto colon = line.find_first_not_of(" \t", first + 5);
    if (colon == std::string::npos || line[colon] != ':') return std::nullopt;
    std::string words = line.substr(colon + 1);
    for (char& c : words)
        if (c == ',') c = ' ';
    return words;
}

// 00 to 99, A0 to A4 (or 100 to 104).
std::optional<int> address_word(const std::string& word) {
    const std::string name = upper_case(word);
    if (name.size() == 2 && name[0] == 'A' && name[1] >= '0' && name[1] <= '4') return 100 + (name[1] - '0');
    if (name.empty() || name.size() > 3 || name.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int value = std::stoi(name);
    if (value > 104) return std::nullopt;
    return value;
}

bool is_name(const std::string& word) {
    if (word.empty() || !(std::isalpha(static_cast<unsigned char>(word[0])) || word[0] == '_')) return false;
    for (const char c : word)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

}  // namespace

EntryDeclaration read_entry_declaration(std::string_view source) {
    EntryDeclaration declaration;
    std::istringstream lines{std::string(source)};
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        const auto words = entry_words(line);
        if (!words) continue;
        declaration.declared = true;
        std::istringstream in(*words);
        for (std::string word; in >> word;) {
            if (const auto address = address_word(word)) {
                declaration.addresses.push_back({number, *address});
            } else if (is_name(word)) {
                declaration.labels.push_back({number, word});
            } else {
                declaration.problems.push_back({number, "'" + word + "' is no address or label"});
            }
        }
    }
    return declaration;
}
