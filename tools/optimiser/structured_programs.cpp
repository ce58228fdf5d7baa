#include "tools/optimiser/structured_programs.h"

#include <iterator>

namespace {

const char* pick(std::mt19937& random, const char* const* words, std::size_t count) { return words[random() % count]; }

template <std::size_t N>
const char* pick(std::mt19937& random, const char* const (&words)[N]) {
    return pick(random, words, N);
}

// The steps a program's subroutine ends with, which its other code may repeat.
struct Shared {
    std::string steps;
};

std::string block(std::mt19937& random, int depth, const Shared& shared);

std::string test(std::mt19937& random) {
    static const char* const kTests[] = {"X<0", "X=0", "X>=0", "X<>0"};
    return pick(random, kTests);
}

std::string word(std::mt19937& random) {
    static const char* const kWords[] = {
        "@1", "@2", "@3", "@4", "=1", "=2", "=3", "=4", "@7", "=7", "+", "-", "*", "/", "X<>Y", "ENTER", "CX", "CHS",
        "1", "2", "3", "0", "$10", "$0.50", "$1000000", "$-0.001", "$100", "LASTX", "ROT", "X^2", "SQRT", "1/X", "ABS",
        "INT", "FRAC", "MAX", "STOP", "SUM 2", "MUL 3", "SUM 4", "NOP", "$2 =0", "@0", "PI", "SGN", "$1E50", "$2E-60",
        // Numbers of many keys, which a register may keep where they come again.
        "$273.15", "$-0.4095124"};
    return pick(random, kWords);
}

std::string statement(std::mt19937& random, int depth, const Shared& shared) {
    switch (depth > 2 ? 0 : random() % 15) {
        case 1:
            return "IF(" + test(random) + ")THEN " + block(random, depth + 1, shared) +
                   (random() % 2 ? " ELSE " + block(random, depth + 1, shared) : "") + " ENDIF";
        case 2:
            return "DO " + block(random, depth + 1, shared) + " WHILE(" + test(random) + ") " +
                   block(random, depth + 1, shared) + " LOOP";
        case 3: return "REPEAT " + block(random, depth + 1, shared) + " UNTIL(" + test(random) + ")";
        case 4:
            return "$" + std::to_string(2 + random() % 3) + " =0 FOR 0 " + block(random, depth + 1, shared) + " NEXT";
        // A loop counted down by hand, which F L may keep; some bodies start from a register, not the stack.
        case 5:
            return "$" + std::to_string(2 + random() % 4) + " =5 REPEAT " + (random() % 2 ? "@2 " : "") +
                   block(random, depth + 1, shared) + " @5 1 - =5 UNTIL(X=0)";
        case 6: return "GOSUB sub";
        case 7: return "GOTO end";
        case 8: return "IF(" + test(random) + ")THEN GOTO end ENDIF";
        // Early ways out, many to one place: a register may hold its address.
        case 9: {
            std::string text;
            for (int n = 3 + static_cast<int>(random() % 4); n > 0; --n)
                text += std::string(pick(random, {"@1 1 - =1 @2", "=3 @1", "@3 X<>Y - =3 @2", "@1 @2 * =4 @1"})) +
                        " IF(" + test(random) + ")THEN GOTO end ENDIF ";
            return text;
        }
        // The steps the subroutine ends with, and the same before a jump to the end: a call or a jump
        // into one copy may stand for the other.
        case 10: return shared.steps;
        case 11: return shared.steps + " GOTO end";
        // A value stored while a number is worked out above it, then recalled.
        // The same, its result recalled and shown: where R5 is scratch F L may count in R0-R3.
        case 13:
            return "$" + std::to_string(2 + random() % 4) + " =5 REPEAT @6 " +
                   pick(random, {"@7 +", "2 *", "1 +", "X^2"}) + " =6 @5 1 - =5 UNTIL(X=0) @6 STOP";
        case 12: return std::string("=4 ") + pick(random, {"@1 @2 *", "@3 1 +", "@1 X^2", "PI @2 -", "@2"}) + " @4";
        default: return word(random);
    }
}

std::string block(std::mt19937& random, int depth, const Shared& shared) {
    std::string text;
    for (int n = 1 + static_cast<int>(random() % 4); n > 0; --n) text += statement(random, depth, shared) + " ";
    return text;
}

// Two to four words, mostly ones that cannot stop the program.
Shared shared_steps(std::mt19937& random) {
    static const char* const kQuiet[] = {"=1",  "=2", "=3", "=4", "X<>Y", "1",  "2",
                                         "$10", "@1", "@2", "CX", "ROT",  "CHS"};
    Shared shared;
    for (int n = 2 + static_cast<int>(random() % 3); n > 0; --n)
        shared.steps +=
            std::string(shared.steps.empty() ? "" : " ") + (random() % 4 ? pick(random, kQuiet) : word(random));
    return shared;
}

}  // namespace

std::string random_structured_program(std::mt19937& random) {
    std::string source;
    // Some leave R4 and R5 to -O as well: a value may stay on the stack instead, a count move to R0-R3.
    if (random() % 3 == 0) source += random() % 2 ? "; scratch: Y Z T X1\n" : "; scratch: Y Z T X1 R4 R5\n";
    if (random() % 4 == 0) source += "; entry:\n";
    const Shared shared = shared_steps(random);
    source += block(random, 0, shared) + "\nend: STOP GOTO end\nsub: " + block(random, 2, shared) + " " +
              (random() % 2 ? shared.steps + " " : "") + "RTN\n";
    if (random() % 2 == 0) source += "hand: " + block(random, 2, shared) + " GOSUB sub RTN\n";
    return source;
}
