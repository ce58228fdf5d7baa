#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "compiler/instruction_table.h"
#include "support/temporary_folder.h"

namespace {

std::string upper_case(std::string word) {
    for (char& c : word)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return word;
}

// The words the editors colour: every word of the instruction table but the
// keys of numbers and arithmetic, which they leave plain; the stops and the
// return are flow.
std::set<std::string> coloured_words() {
    std::set<std::string> words;
    for (int i = 1; i <= instruction_count(); ++i) {
        const Instruction& entry = instruction(i);
        const std::uint8_t code = instruction_form(i).direct_code;
        if (entry.group == kPlainKeys && code != Code::stop && code != Code::return_from_subroutine) continue;
        std::string name(entry.name);
        if (name == "X\xB2") name = "X\xC2\xB2";  // the editors' files are UTF-8
        words.insert(name);
    }
    return words;
}

std::string file(const std::string& path) { return read_file(std::string(BRINDLEMARK_SOURCE_DIR) + "/" + path); }

// The words of the s:words calls in the Vim syntax file, its group names left out.
std::set<std::string> vim_words(const std::string& syntax) {
    std::set<std::string> words;
    bool in_call = false;
    for (std::size_t start = 0; start < syntax.size();) {
        std::size_t end = syntax.find('\n', start);
        if (end == std::string::npos) end = syntax.size();
        const std::string line = syntax.substr(start, end - start);
        start = end + 1;
        const std::size_t first = line.find_first_not_of(' ');
        const bool continued = first != std::string::npos && line[first] == '\\';
        in_call = line.starts_with("call s:words(") || (in_call && continued);
        if (!in_call) continue;
        for (std::size_t open = line.find('\''); open != std::string::npos; open = line.find('\'', open + 1)) {
            const std::size_t close = line.find('\'', open + 1);
            if (close == std::string::npos) break;
            const std::string word = line.substr(open + 1, close - open - 1);
            if (!word.starts_with("brindlemark")) words.insert(upper_case(word));
            open = close;
        }
    }
    return words;
}

// The strings a regular expression of literals, groups and alternatives
// matches ("#(?:reg|base)" gives "#reg" and "#base"); a group left open ends
// with the text.
std::vector<std::string> alternatives(const std::string& pattern, std::size_t& i);
std::vector<std::string> sequence(const std::string& pattern, std::size_t& i) {
    std::vector<std::string> texts{""};
    while (i < pattern.size() && pattern[i] != '|' && pattern[i] != ')') {
        std::vector<std::string> part;
        if (pattern[i] == '(') {
            i += pattern.compare(i, 3, "(?:") == 0 ? 3 : 1;
            part = alternatives(pattern, i);
            if (i < pattern.size()) ++i;  // the group's )
        } else {
            if (pattern[i] == '\\') ++i;
            part = {std::string(1, pattern[i++])};
        }
        std::vector<std::string> joined;
        for (const std::string& before : texts)
            for (const std::string& after : part) joined.push_back(before + after);
        texts = joined;
    }
    return texts;
}
std::vector<std::string> alternatives(const std::string& pattern, std::size_t& i) {
    std::vector<std::string> texts = sequence(pattern, i);
    while (i < pattern.size() && pattern[i] == '|') {
        ++i;
        for (const std::string& text : sequence(pattern, i)) texts.push_back(text);
    }
    return texts;
}

void erase_all(std::string& text, const std::string& part) {
    for (std::size_t at; (at = text.find(part)) != std::string::npos;) text.erase(at, part.size());
}

// The words of the grammar's keyword patterns: each pattern without its
// word boundaries and the operand that follows the word.
std::set<std::string> vscode_words(const std::string& grammar) {
    std::set<std::string> words;
    for (const char* rule :
         {"directive", "jump", "register-access", "structure-with-register", "structure", "flow", "function"}) {
        const std::size_t at = grammar.find("\"" + std::string(rule) + "\": {");
        EXPECT_NE(at, std::string::npos) << rule;
        if (at == std::string::npos) continue;
        const std::size_t open = grammar.find("\"match\": \"", at) + 10;
        std::string pattern;
        for (std::size_t i = open; i < grammar.size() && grammar[i] != '"'; ++i)
            pattern += grammar[i] == '\\' ? grammar[++i] : grammar[i];  // the JSON string's escapes
        erase_all(pattern, "(?i)");
        erase_all(pattern, "(?:^|(?<=\\s))");
        erase_all(pattern, "(?=\\s|$)");
        if (const std::size_t operand = pattern.find("(?:\\s+"); operand != std::string::npos) pattern.erase(operand);
        std::size_t i = 0;
        for (const std::string& word : alternatives(pattern, i)) words.insert(upper_case(word));
    }
    return words;
}

// The words of one set that the other lacks, one line.
std::string lacking(const std::set<std::string>& from, const std::set<std::string>& in) {
    std::string text;
    for (const std::string& word : from)
        if (!in.contains(word)) text += word + " ";
    return text;
}

// A word added to the language and not to an editor's list, or one an editor
// still colours after the language dropped it, shows here.
TEST(EditorWordLists, TheEditorsColourTheInstructionWords) {
    load_instruction_table();
    const std::set<std::string> expected = coloured_words();
    const std::vector<std::pair<std::string, std::set<std::string>>> editors{
        {"vim", vim_words(file("editors/vim/syntax/brindlemark.vim"))},
        {"vscode", vscode_words(file("editors/vscode/syntaxes/brindlemark.tmLanguage.json"))},
    };
    for (const auto& [editor, words] : editors) {
        EXPECT_EQ(lacking(expected, words), "") << editor << " lacks these words";
        EXPECT_EQ(lacking(words, expected), "") << editor << " colours these words the language does not have";
    }
}

}  // namespace
