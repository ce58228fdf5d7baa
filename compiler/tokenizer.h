#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Where a word lies in the source text: its first byte and its length in bytes.
struct SourceRange {
    std::size_t offset = 0;
    std::size_t length = 0;

    std::size_t end() const { return offset + length; }
    bool operator==(const SourceRange&) const = default;
};

// Cuts source text into upper-cased words and counts the line ends it consumes
// (LF, CR or CR LF, each one line as an editor shows it).
// Bytes 0 to 32 separate words; bytes 128 to 255 belong to words, and the
// UTF-8 pair C2 B2 reads as the single byte B2 (superscript two), so that X²
// saved by a UTF-8 editor is the keyword.
class Tokenizer {
public:
    explicit Tokenizer(std::string_view source) : source_(source) {}

    // The next word, or the empty text when the source has no further word.
    // "=" and "@" at the start of a word are words of their own (STO, RCL);
    // ";" at the start of a word makes the rest of the line a comment.
    std::string next_token();

    bool at_end() const { return position_ >= source_.size(); }
    int line_counter() const { return line_counter_; }
    // The line ends before the first byte of the last word returned.
    int word_line_counter() const { return word_line_counter_; }
    // The bytes of the last word returned, as the source holds them.
    SourceRange word_range() const { return word_range_; }

private:
    unsigned char take();
    void skip_comment();

    std::string_view source_;
    std::size_t position_ = 0;
    int line_counter_ = 0;
    int word_line_counter_ = 0;
    SourceRange word_range_;
};
