#include "analysis/source_tokens.h"

#include <algorithm>

#include "platform/text_case.h"

namespace {

bool is_blank(char c) { return static_cast<unsigned char>(c) <= 32; }
bool is_line_end(char c) { return c == '\n' || c == '\r'; }

}  // namespace

std::vector<SourceToken> source_tokens(std::string_view source) {
    std::vector<SourceToken> words;
    Tokenizer tokenizer(source);
    for (std::string word = tokenizer.next_token(); !word.empty(); word = tokenizer.next_token())
        words.push_back(SourceToken{std::move(word), tokenizer.word_range()});
    return words;
}

int word_at(const std::vector<SourceToken>& words, const SourceRange& range) {
    const auto found =
        std::lower_bound(words.begin(), words.end(), range.offset,
                         [](const SourceToken& w, std::size_t offset) { return w.range.offset < offset; });
    if (found == words.end() || found->range.offset != range.offset) return -1;
    return static_cast<int>(found - words.begin());
}

bool silenced_on_line(std::string_view source, std::size_t offset, std::string_view name) {
    std::size_t start = std::min(offset, source.size());
    while (start > 0 && !is_line_end(source[start - 1])) --start;
    std::size_t end = start;
    while (end < source.size() && !is_line_end(source[end])) ++end;
    const std::string_view line = source.substr(start, end - start);
    // A comment starts with ";" at the start of a word.
    std::size_t comment = std::string_view::npos;
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == ';' && (i == 0 || is_blank(line[i - 1]))) {
            comment = i;
            break;
        }
    if (comment == std::string_view::npos) return false;
    const std::string text = upper_case(std::string(line.substr(comment)));
    const std::string wanted = upper_case(std::string(name));
    for (std::size_t ok = text.find("OK:"); ok != std::string::npos; ok = text.find("OK:", ok + 3)) {
        std::size_t i = ok + 3;
        // The names after "ok:", separated by blanks or commas.
        for (;;) {
            while (i < text.size() && (is_blank(text[i]) || text[i] == ',')) ++i;
            std::size_t j = i;
            while (j < text.size() && !is_blank(text[j]) && text[j] != ',' && text[j] != ';') ++j;
            if (j == i) break;
            if (text.compare(i, j - i, wanted) == 0) return true;
            i = j;
        }
    }
    return false;
}
