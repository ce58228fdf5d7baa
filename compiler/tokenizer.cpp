#include "compiler/tokenizer.h"

#include "platform/text_case.h"

namespace {

constexpr unsigned char kLf = 10;
constexpr unsigned char kCr = 13;

bool is_separator(unsigned char b) { return b <= 32; }

}  // namespace

unsigned char Tokenizer::take() {
    const auto b = static_cast<unsigned char>(source_[position_++]);
    // A line ends with LF, CR or CR LF, as editors show lines.
    const bool pair = b == kCr && !at_end() && static_cast<unsigned char>(source_[position_]) == kLf;
    if (b == kLf || (b == kCr && !pair)) ++line_counter_;
    return b;
}

void Tokenizer::skip_comment() {
    while (!at_end()) {
        const unsigned char b = take();
        if (b == kCr || b == kLf) return;
    }
}

std::string Tokenizer::next_token() {
    for (;;) {
        while (!at_end() && is_separator(static_cast<unsigned char>(source_[position_]))) take();
        if (at_end()) return {};

        word_line_counter_ = line_counter_;
        word_range_ = SourceRange{position_, 1};
        const unsigned char first = take();
        if (first == '=') return "STO";
        if (first == '@') return "RCL";
        if (first == ';') {
            skip_comment();
            if (at_end()) return {};
            continue;
        }

        std::string word(1, static_cast<char>(first));
        while (!at_end()) {
            const unsigned char b = take();  // the separator that ends the word goes with it
            if (is_separator(b)) break;
            word.push_back(static_cast<char>(b));
        }
        word_range_.length = word.size();
        for (std::size_t i = 0; i + 1 < word.size(); ++i)
            if (word[i] == '\xC2' && word[i + 1] == '\xB2') word.erase(i, 1);
        return upper_case(word);
    }
}
