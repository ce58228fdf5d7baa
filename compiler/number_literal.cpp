#include "compiler/number_literal.h"

#include "compiler/program_memory.h"
#include "exchange/step_codes.h"

namespace {

bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

// Number steps show the bare key, without the blank that instruction steps carry.
void emit_digit(Compilation& c, char digit) {
    append_step(c, static_cast<std::uint8_t>(digit - '0'), std::string(1, digit));
}
void emit_point(Compilation& c) { append_step(c, Code::point, "."); }
void emit_sign_change(Compilation& c) { append_step(c, Code::change_sign, "/-/"); }
void emit_exponent(Compilation& c) { append_step(c, Code::enter_exponent, "EE"); }

int bad_number(Compilation& c, const std::string& number) {
    c.status()[2] = "   bad number " + number;
    return kStatementFailed;
}

int compile_exponent(Compilation& c, const std::string& number, std::size_t i) {
    if (i >= number.size()) return bad_number(c, number);
    const bool negative = number[i] == '-';
    if (negative) ++i;
    for (; i < number.size(); ++i) {
        if (!is_digit(number[i])) return bad_number(c, number);
        emit_digit(c, number[i]);
    }
    if (negative) emit_sign_change(c);
    return kStatementOk;
}

}  // namespace

// $-1.5E-3  ->  1 . 5 /-/ EE 3 /-/: the keys that type the number
int compile_number(Compilation& c, const std::string& word) {
    if (word.size() <= 1) {
        c.status()[2] = "   empty number (found $ alone !)";
        return kStatementFailed;
    }
    const std::string number = word.substr(1);
    const bool negative = number[0] == '-';
    for (std::size_t i = negative ? 1 : 0; i < number.size(); ++i) {
        const char ch = number[i];
        if (is_digit(ch)) {
            emit_digit(c, ch);
        } else if (ch == '.') {
            emit_point(c);
        } else if (ch == 'E') {
            if (negative) emit_sign_change(c);
            emit_exponent(c);
            return compile_exponent(c, number, i + 1);
        } else {
            return bad_number(c, number);
        }
    }
    if (negative) emit_sign_change(c);
    return kStatementOk;
}
