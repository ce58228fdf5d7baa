#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calculator/decimal.h"

// "; input: X 0..999999 integer": the values a person gives the program, for
// the proof on the model. X is each number typed (at the start and at each
// stop), Y the first of two typed as "Y ENTER X", R0 to Re a register set
// before the start. The proof then draws these from their range (with its
// ends, 0 and -0 where the range holds them) instead of from every number the
// calculator keys, and follows each run further: the source says its runs end
// for such inputs. A proof so made holds for the declared inputs only, and
// the success line says so. A comment, so the source compiles everywhere
// unchanged.
struct InputRange {
    Decimal low;
    Decimal high;
    bool integer = false;
    std::string text;  // "0..999999 integer", as the proof's line gives it
};

struct InputDeclaration {
    struct Declared {
        int location;  // kX, kY or a register's
        int line;
        std::string word;  // as written
        InputRange range;
    };
    std::vector<Declared> inputs;
    struct Problem {
        int line;
        std::string message;
    };
    std::vector<Problem> problems;

    bool declared() const { return !inputs.empty(); }
    const Declared* find(int location) const;
    // "X 0..999999 integer, R1 0..9": what the proof was made for.
    std::string text() const;
};

InputDeclaration read_input_declaration(std::string_view source);

// The value as a number word the keys type exactly ("1.25E-7", "-3").
std::string number_word(const Decimal& value);

// Within the range: low <= value <= high, a whole number where it says integer.
bool in_range(const InputRange& range, const Decimal& value);
