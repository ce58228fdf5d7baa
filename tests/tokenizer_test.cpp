#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/tokenizer.h"

namespace {

struct Word {
    std::string text;
    int lines_after;  // the line counter once the word has been read
    bool operator==(const Word&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Word& w) {
    return out << "{" << w.text << "," << w.lines_after << "}";
}

std::vector<Word> all_words(const std::string& source) {
    Tokenizer tokenizer(source);
    std::vector<Word> words;
    for (;;) {
        std::string word = tokenizer.next_token();
        if (word.empty()) break;
        words.push_back(Word{word, tokenizer.line_counter()});
    }
    return words;
}

TEST(Tokenizer, CutsWordsAndCountsLineFeeds) {
    const std::vector<std::pair<std::string, std::vector<Word>>> cases{
        {"sin Cos", {{"SIN", 0}, {"COS", 0}}},
        // CR LF: the CR ends the word, its LF is counted when the next word is sought.
        {"SIN\r\nSINE\r\n", {{"SIN", 0}, {"SINE", 1}}},
        // LF only: the LF that ends a word is counted with it.
        {"SIN\nSINE\n", {{"SIN", 1}, {"SINE", 2}}},
        {"=5 @a =(x)", {{"STO", 0}, {"5", 0}, {"RCL", 0}, {"A", 0}, {"STO", 0}, {"(X)", 0}}},
        {"X=0 A@B", {{"X=0", 0}, {"A@B", 0}}},
        {"SIN ; sine of x\nCOS", {{"SIN", 0}, {"COS", 1}}},
        {"SIN;NOTE", {{"SIN;NOTE", 0}}},
        {"; only a comment", {}},
        // CR alone ends a line as LF does.
        {"SIN ;comment\rCOS", {{"SIN", 0}, {"COS", 1}}},
        {"SIN\rSINE\r", {{"SIN", 1}, {"SINE", 2}}},
        {"\t\x01SIN\x7F\xE9", {{std::string("SIN\x7F\xE9"), 0}}},
        {"x\xC2\xB2 X\xB2", {{"X\xB2", 0}, {"X\xB2", 0}}},
        {"", {}},
        {"   \r\n  ", {}},
        {std::string("A\0B", 3), {{"A", 0}, {"B", 0}}},
    };
    for (const auto& [source, words] : cases) EXPECT_EQ(all_words(source), words) << source;
}

TEST(Tokenizer, KnowsWhenTheSourceIsUsedUp) {
    Tokenizer tokenizer("SIN");
    EXPECT_EQ(tokenizer.next_token(), "SIN");
    EXPECT_TRUE(tokenizer.at_end());
    Tokenizer commented("SIN ; to the end");
    commented.next_token();
    EXPECT_FALSE(commented.at_end());
    EXPECT_EQ(commented.next_token(), "");
    EXPECT_TRUE(commented.at_end());
}

}  // namespace
