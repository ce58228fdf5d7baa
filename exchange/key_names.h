#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "exchange/calculator_models.h"

// The calculator's keys by the names people give them: the labels on the
// calculator itself (Cyrillic, as its keyboard shows them), the Latin names of
// published listings and other tools, and the source language's words. One
// table serves every reader of key names: the listing importer, and the keys
// of the run command and of checks.

// What a name stands for.
enum class KeyNameKind {
    key,                   // a step without an operand: "С/П", "F sin", "К НОП"
    jump,                  // a step its address follows: "БП", "F x<0", "F L0"
    register_instruction,  // a register follows it: "П", "ИП", "К П", "K GOTO"; the code has register 0
};

struct KeyName {
    std::uint8_t code;
    KeyNameKind kind;
};

// A key's text as the table compares it: upper case; the Cyrillic letters
// that look like Latin ones (А В Е К М Н О Р С Т Х) as those; ×, ÷, − and ²
// as *, /, - and 2; blanks and tabs left out.
std::string folded_key_name(std::string_view text);
char32_t folded_key_character(char32_t c);

// The key a folded name stands for. A name that is written as one word only
// (the source language's "SIN", "1/X") is not taken from words written apart,
// so that "x 2" stays × and 2.
std::optional<KeyName> find_key_name(std::string_view folded, bool written_apart = false);

// A register instruction with its register in one folded name ("ИП5", "КП→XД").
std::optional<std::uint8_t> register_key(std::string_view folded);

// A register as it follows a register instruction, folded: 0 to 9, A to E (Д
// for D), and F, which the codes xF carry.
std::optional<int> key_register(std::string_view folded);

// A jump address as listings write it, folded: 00 to 99, and -0 to -4, .0 to
// .4 or A0 to A4 for 100 to 104. The address byte.
std::optional<std::uint8_t> key_address(std::string_view folded);

// The calculator's own key labels for a step, in UTF-8 as the keyboard shows
// them: "ИП 5", "П a", "БП", "С/П", "В↑", "F sin", "К [x]", "К НОП". A code
// with no keys known gives its byte as "?F3".
std::string cyrillic_keys(std::uint8_t code);

// The keys of a step as the model's own keyboard labels them: the MK-61's
// labels, but the MK-54's manual writes the store and recall keys x→П and
// П→x (К x→П 4, П→x 7); the B3-34 has П and ИП, and ↑, XY, F arcsin,
// F arccos and F arctg where the others have В↑, ↔ and F sin⁻¹...
std::string model_keys(std::uint8_t code, CalculatorModel model);
