#include "optimiser/scratch.h"

#include <optional>
#include <sstream>

#include "platform/text_case.h"

std::optional<int> scratch_location(const std::string& word) {
    const std::string name = upper_case(word);
    if (name == "Y") return kY;
    if (name == "Z") return kZ;
    if (name == "T") return kT;
    if (name == "X1") return kX1;
    if (name.size() == 2 && name[0] == 'R') {
        if (name[1] >= '0' && name[1] <= '9') return kR0 + (name[1] - '0');
        if (name[1] >= 'A' && name[1] <= 'E') return kR0 + 10 + (name[1] - 'A');
    }
    if (name.size() == 3 && name[0] == 'R' && name[1] == '1' && name[2] >= '0' && name[2] <= '4')
        return kR0 + 10 + (name[2] - '0');
    return std::nullopt;
}

namespace {

// The words after "scratch:" in a comment, or nothing when the line has no such comment.
std::optional<std::string> scratch_words(const std::string& line) {
    const auto semicolon = line.find(';');
    if (semicolon == std::string::npos) return std::nullopt;
    const auto first = line.find_first_not_of(" \t", semicolon + 1);
    if (first == std::string::npos || line.compare(first, 7, "scratch") != 0) return std::nullopt;
    const auto colon = line.find_first_not_of(" \t", first + 7);
    if (colon == std::string::npos || line[colon] != ':') return std::nullopt;
    return line.substr(colon + 1);
}

}  // namespace

ScratchDeclaration read_scratch_declaration(std::string_view source) {
    ScratchDeclaration declaration;
    std::istringstream lines{std::string(source)};
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        const auto words = scratch_words(line);
        if (!words) continue;
        std::istringstream in(*words);
        for (std::string word; in >> word;) {
            if (const auto location = scratch_location(word)) {
                declaration.locations |= location_bit(*location);
                declaration.declared.push_back({*location, number, word});
            } else if (upper_case(word) == "X") {
                declaration.problems.push_back({number, "X cannot be scratch: the display shows it"});
            } else {
                declaration.problems.push_back({number, "'" + word + "' is no register or stack level"});
            }
        }
    }
    return declaration;
}
