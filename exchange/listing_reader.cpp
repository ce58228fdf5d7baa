#include "exchange/listing_reader.h"

#include <map>

#include "exchange/key_names.h"
#include "exchange/step_codes.h"
#include "platform/text_lines.h"
#include "platform/utf8.h"

namespace {

// ---- The words of a line ------------------------------------------------------

struct Word {
    std::string_view written;  // as in the text, for messages and the source made from it
    std::string folded;        // as the key-name table compares it
    int column;                // in characters, from 1
};

struct LineWords {
    std::vector<Word> words;
    std::optional<std::string_view> comment;  // after its ';' or '#'
};

bool is_blank(char32_t c) { return c == ' ' || c == '\t'; }
bool starts_comment(char32_t c) { return c == ';' || c == '#'; }

// The words of a line, split at blanks and tabs, and its comment.
LineWords words_of(std::string_view line) {
    LineWords result;
    int column = 1;
    std::size_t start = 0;
    int start_column = 0;
    bool in_word = false;
    const auto end_word = [&](std::size_t end) {
        if (!in_word) return;
        const std::string_view written = line.substr(start, end - start);
        result.words.push_back(Word{written, folded_key_name(written), start_column});
        in_word = false;
    };
    for (std::size_t i = 0; i < line.size(); ++column) {
        const Utf8Character character = next_utf8_character(line, i);
        if (starts_comment(character.code)) {
            end_word(i);
            result.comment = line.substr(i + 1);
            return result;
        }
        if (is_blank(character.code)) {
            end_word(i);
        } else if (!in_word) {
            in_word = true;
            start = i;
            start_column = column;
        }
        i += character.length;
    }
    end_word(line.size());
    return result;
}

// A word quoted in a message: as written, a long one cut after 40 characters.
std::string quoted(std::string_view written) {
    std::size_t end = 0;
    for (int characters = 0; end < written.size() && characters < 40; ++characters)
        end += next_utf8_character(written, end).length;
    return "'" + std::string(written.substr(0, end)) + (end < written.size() ? "...'" : "'");
}

bool is_number(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// A decimal number of a few digits (no more than a step number needs).
std::optional<int> small_number(std::string_view text) {
    if (!is_number(text) || text.size() > 4) return std::nullopt;
    int value = 0;
    for (const char c : text) value = value * 10 + (c - '0');
    return value;
}

std::uint8_t address_byte_of_step(int step) {
    return step >= 100 ? static_cast<std::uint8_t>(0xA0 | (step - 100)) : address_byte(step);
}

// True when the last code is a jump whose address the program does not hold.
bool ends_inside_a_jump(const std::vector<std::uint8_t>& codes) {
    std::size_t i = 0;
    while (i < codes.size()) i += step_code(codes[i]).address_follows() ? 2 : 1;
    return i > codes.size();
}

// ---- Reading ------------------------------------------------------------------

struct Position {
    int line, column;
};

class ListingParser {
public:
    explicit ListingParser(ListingFormat format) : format_(format) {}

    ListingReading read(std::string_view text) {
        for (const TextLine& line : TextLines(text)) {
            if (reading_.error || ended_) break;
            if (format_ == ListingFormat::hex_dump)
                read_hex_line(line);
            else
                read_key_line(line);
        }
        resolve_label_uses();
        if (!reading_.error && ends_inside_a_jump(reading_.codes)) {
            const Position& jump = positions_[last_instruction()];
            fail(jump.line, jump.column, "the listing ends before the address of its last jump");
        }
        return reading_;
    }

private:
    struct LabelUse {
        std::string folded, written;
        int step, line, column;
    };

    void fail(int line, int column, std::string message) {
        if (!reading_.error) reading_.error = ListingError{line, column, std::move(message)};
    }

    int steps() const { return static_cast<int>(reading_.codes.size()); }

    std::size_t last_instruction() const {
        std::size_t i = 0, last = 0;
        while (i < reading_.codes.size()) {
            last = i;
            i += step_code(reading_.codes[i]).address_follows() ? 2 : 1;
        }
        return last;
    }

    bool emit(std::uint8_t code, int line, int column) {
        if (steps() >= kProgramSteps) {
            fail(line, column, "the listing is longer than " + std::to_string(kProgramSteps) + " steps");
            return false;
        }
        reading_.codes.push_back(code);
        positions_.push_back(Position{line, column});
        return true;
    }

    void note_comment(const std::optional<std::string_view>& comment, bool after_keys) {
        if (comment)
            reading_.notes.push_back(
                ListingNote{ListingNote::Kind::comment, steps(), std::string(*comment), after_keys});
    }

    // ---- Hex dumps ----

    void read_hex_line(const TextLine& line) {
        const LineWords parts = words_of(line.text);
        const int before = steps();
        for (const Word& word : parts.words) {
            const std::string& t = word.folded;
            if (t.size() != 2 || hex_digit_value(t[0]) < 0 || hex_digit_value(t[1]) < 0) {
                fail(line.number, word.column, "bad code " + quoted(word.written));
                return;
            }
            if (!emit(static_cast<std::uint8_t>(hex_digit_value(t[0]) * 16 + hex_digit_value(t[1])), line.number,
                      word.column))
                return;
        }
        note_comment(parts.comment, steps() > before);
    }

    // ---- Key names ----

    void read_key_line(const TextLine& line) {
        const LineWords parts = words_of(line.text);
        const std::vector<Word>& words = parts.words;
        const int before = steps();
        if (read_directive(words, line.number)) {
            note_comment(parts.comment, steps() > before);
            return;
        }
        std::size_t i = 0;
        // A ten-per-row table without dots: the row's number before its ten cells.
        if (words.size() > 1 && is_row_number(words[0])) i = 1;
        while (i < words.size() && !reading_.error) {
            const Word& word = words[i];
            if (const auto glued = glued_checkpoint(word)) {
                checkpoint(glued->first, line.number);
                i += read_cell(glued->second, words, i + 1, line.number);
                continue;
            }
            if (checkpoint(word, line.number)) {
                ++i;
                continue;
            }
            if (define_label(word, line.number)) {
                ++i;
                continue;
            }
            i += read_cell(word, words, i + 1, line.number);
        }
        note_comment(parts.comment, steps() > before);
    }

    bool is_row_number(const Word& word) const {
        const auto value = small_number(word.folded);
        return value && word.folded.size() >= 2 && *value == steps() && *value % 10 == 0;
    }

    // "00.П0": a cell's address glued to its key, the address being this step's.
    std::optional<std::pair<Word, Word>> glued_checkpoint(const Word& word) const {
        const std::string& t = word.folded;
        const auto dot = t.find_first_of(".:");
        if (dot == std::string::npos || dot < 2 || dot > 3 || dot + 1 >= t.size()) return std::nullopt;
        const auto step = small_number(std::string_view(t).substr(0, dot));
        if (!step || *step != steps()) return std::nullopt;
        // The dot is a byte in both texts: the rest starts after it in both.
        const auto written_dot = word.written.find_first_of(".:");
        Word address{word.written.substr(0, written_dot + 1), t.substr(0, dot + 1), word.column};
        Word cell{word.written.substr(written_dot + 1), t.substr(dot + 1), word.column + static_cast<int>(dot) + 1};
        return std::pair{address, cell};
    }

    // "NN." or "NN:" before the cells: the step they stand at.
    bool checkpoint(const Word& word, int line) {
        const std::string& t = word.folded;
        if (t.size() < 2 || (t.back() != '.' && t.back() != ':')) return false;
        const std::string_view digits = std::string_view(t).substr(0, t.size() - 1);
        int step = -1;
        if (is_number(digits) && digits.size() <= 3)
            step = *small_number(digits);
        else if (decimal_a_addresses_ && digits.size() >= 2 && digits.size() <= 4 && digits[0] == 'A' &&
                 is_number(digits.substr(1)))
            step = *small_number(digits.substr(1));
        else if (const auto byte = key_address(digits); byte && (*byte & 0xF0) == 0xA0)
            step = 100 + (*byte & 15);
        if (step < 0) return false;
        if (step != steps())
            fail(line, word.column,
                 "the checkpoint " + std::string(word.written.substr(0, word.written.size() - 1)) + " stands at step " +
                     std::to_string(steps()));
        return true;
    }

    // A label: a name ending in ':' that is no checkpoint.
    bool define_label(const Word& word, int line) {
        if (word.folded.size() < 2 || word.folded.back() != ':') return false;
        const std::string name = word.folded.substr(0, word.folded.size() - 1);
        const std::string written(word.written.substr(0, word.written.size() - 1));
        if (!labels_.emplace(name, steps()).second)
            fail(line, word.column, "label " + quoted(written) + " is defined twice");
        reading_.notes.push_back(ListingNote{ListingNote::Kind::label, steps(), written, false});
        return true;
    }

    // The assembler directives of .mkl texts: .CHARSET, .ORG N, .DB NNh, ..., .END.
    bool read_directive(const std::vector<Word>& words, int line) {
        if (words.empty() || words[0].folded.size() < 2 || words[0].folded[0] != '.' ||
            !(words[0].folded[1] >= 'A' && words[0].folded[1] <= 'Z'))
            return false;
        const std::string& name = words[0].folded;
        decimal_a_addresses_ = true;  // in these texts A39 is step 39
        if (name == ".ORG" && words.size() > 1 && small_number(words[1].folded) && words[1].folded.size() <= 3) {
            if (*small_number(words[1].folded) != steps())
                fail(line, words[1].column,
                     "the checkpoint " + std::string(words[1].written) + " stands at step " + std::to_string(steps()));
        } else if (name == ".DB") {
            for (std::size_t k = 1; k < words.size() && !reading_.error; ++k) read_byte(words[k], line);
        } else if (name == ".END") {
            ended_ = true;
        } else if (name != ".CHARSET" && name != ".ORG") {
            fail(line, words[0].column, "unknown directive " + quoted(words[0].written));
        }
        return true;
    }

    // One byte of a .DB line: 27h, 0FFh, 27.
    void read_byte(const Word& word, int line) {
        std::string_view value = word.folded;
        if (!value.empty() && value.back() == ',') value.remove_suffix(1);
        if (value.empty()) return;
        if (value.back() == 'H') value.remove_suffix(1);
        int byte = 0;
        bool valid = !value.empty() && value.size() <= 3;
        for (std::size_t k = 0; valid && k < value.size(); ++k) {
            const int digit = hex_digit_value(value[k]);
            valid = digit >= 0;
            byte = byte * 16 + digit;
        }
        if (!valid || byte > 255) {
            fail(line, word.column, "bad byte " + quoted(word.written));
            return;
        }
        emit(static_cast<std::uint8_t>(byte), line, word.column);
    }

    // The cell at word, joined with up to two of the words that follow (from
    // next) when that makes a name ("F x=0", "К НОП", "хП 9"); the number of
    // words it took.
    std::size_t read_cell(const Word& word, const std::vector<Word>& words, std::size_t next, int line) {
        if (expecting_address_) {
            read_address(word, line);
            return 1;
        }
        const std::size_t available = next <= words.size() ? words.size() - next : 0;
        for (std::size_t count = std::min<std::size_t>(3, available + 1); count >= 1; --count) {
            std::string joined = word.folded;
            for (std::size_t k = 0; k + 1 < count; ++k) joined += words[next + k].folded;
            if (read_key(joined, count > 1, line, word.column)) return count;
            if (count == 1 && read_digits(joined, line, word.column)) return 1;
            // A jump glued to its address ("БП25", "GSB A39").
            if (count == 1 && read_glued_jump(joined, line, word.column)) return 1;
        }
        fail(line, word.column, "unknown key " + quoted(word.written));
        return 1;
    }

    void read_address(const Word& word, int line) {
        expecting_address_ = false;
        auto byte = address_of(word.folded);
        if (!byte) byte = raw_code_word(word.folded);
        if (byte) {
            emit(*byte, line, word.column);
            return;
        }
        if (!is_label_name(word.folded)) {
            fail(line, word.column, "bad address " + quoted(word.written));
            return;
        }
        // A label by name: the address is filled in at the end.
        label_uses_.push_back(LabelUse{word.folded, std::string(word.written), steps(), line, word.column});
        emit(0, line, word.column);
    }

    void expect_address() { expecting_address_ = true; }

    bool read_key(const std::string& name, bool written_apart, int line, int column) {
        if (const auto code = raw_code_word(name)) {
            if (!emit(*code, line, column)) return true;
            if (step_code(*code).address_follows()) expect_address();
            return true;
        }
        if (const auto key = find_key_name(name, written_apart)) {
            if (key->kind == KeyNameKind::register_instruction) return false;
            if (!emit(key->code, line, column)) return true;
            if (key->kind == KeyNameKind::jump) expect_address();
            return true;
        }
        if (const auto code = register_key(name)) return emit(*code, line, column), true;
        return false;
    }

    // A number typed as a row of digit keys: 375, 3,75.
    bool read_digits(const std::string& word, int line, int column) {
        if (word.size() < 2 || word.back() == '.' || word.back() == ',') return false;
        for (const char c : word)
            if (!(c >= '0' && c <= '9') && c != ',' && c != '.') return false;
        for (const char c : word)
            if (!emit(c == ',' || c == '.' ? Code::point : static_cast<std::uint8_t>(c - '0'), line, column)) break;
        return true;
    }

    bool read_glued_jump(const std::string& word, int line, int column) {
        // The jump's name is a few characters; its address the rest.
        for (std::size_t cut = 1; cut < word.size() && cut <= 12; ++cut) {
            const auto key = find_key_name(std::string_view(word).substr(0, cut));
            if (!key || key->kind != KeyNameKind::jump) continue;
            const auto byte = address_of(std::string_view(word).substr(cut));
            if (!byte) continue;
            return emit(key->code, line, column) && emit(*byte, line, column), true;
        }
        return false;
    }

    // A jump address; in .mkl texts A39 is step 39.
    std::optional<std::uint8_t> address_of(std::string_view word) const {
        if (decimal_a_addresses_ && word.size() >= 2 && word.size() <= 4 && word[0] == 'A' &&
            is_number(word.substr(1))) {
            const int step = *small_number(word.substr(1));
            if (step > 104) return std::nullopt;
            return address_byte_of_step(step);
        }
        return key_address(word);
    }

    static bool is_label_name(std::string_view word) {
        const unsigned char first = static_cast<unsigned char>(word[0]);
        return first >= 0x80 || (first >= 'A' && first <= 'Z') || first == '_';
    }

    // Jumps to labels written by name get their address now.
    void resolve_label_uses() {
        for (const LabelUse& use : label_uses_) {
            if (reading_.error) return;
            const auto found = labels_.find(use.folded);
            if (found == labels_.end()) {
                fail(use.line, use.column, "label " + quoted(use.written) + " is never defined");
                return;
            }
            reading_.codes[static_cast<std::size_t>(use.step)] = address_byte_of_step(found->second);
        }
    }

    ListingFormat format_;
    ListingReading reading_;
    std::vector<Position> positions_;  // where each code was written
    bool expecting_address_ = false;
    bool decimal_a_addresses_ = false;
    bool ended_ = false;
    std::map<std::string, int> labels_;
    std::vector<LabelUse> label_uses_;
};

}  // namespace

ListingFormat detect_listing_format(std::string_view text) {
    bool any = false;
    for (const TextLine& line : TextLines(without_byte_order_mark(text))) {
        for (const Word& word : words_of(line.text).words) {
            const std::string& t = word.folded;
            if (t.size() != 2 || hex_digit_value(t[0]) < 0 || hex_digit_value(t[1]) < 0)
                return ListingFormat::key_names;
            any = true;
        }
    }
    return any ? ListingFormat::hex_dump : ListingFormat::key_names;
}

ListingReading read_listing(std::string_view text, ListingFormat format) {
    text = without_byte_order_mark(text);
    if (format == ListingFormat::automatic) format = detect_listing_format(text);
    return ListingParser(format).read(text);
}

std::string code_string(const std::vector<std::uint8_t>& codes) {
    std::string text;
    for (const std::uint8_t code : codes) text += hex_code(code);
    return text;
}
