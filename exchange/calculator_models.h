#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The calculators of the family a program can be made for. The MK-52 is the
// MK-61 with an EEPROM; the B3-34 is the MK-54's machine with other key labels.
enum class CalculatorModel : std::uint8_t { mk61, mk52, mk54, b3_34 };

struct ModelFacts {
    CalculatorModel model;
    std::string_view word;  // as --target and "; target:" name it: "mk54"
    std::string_view name;  // as messages name it: "MK-54"
    int steps;              // program memory
    int registers;          // memory registers; on the smaller models register E is register 0
};

const ModelFacts& model_facts(CalculatorModel model);

// The model a word names ("mk61", "MK-54", "b3-34", "Б3-34"), or nothing.
std::optional<CalculatorModel> model_named(std::string_view word);

// "mk61|mk52|mk54|b3-34"
std::string model_words();

// Whether the model has the step code among its keys. The MK-54 and B3-34
// lack the degree conversions, |x|, ЗН, [x], {x}, max, the logical
// operations and К СЧ, and the codes without a name after them (3C to 3E,
// which the MK-61 runs as |x| and a copy of Y): keyed, they stop a program
// with an error.
bool model_has_code(CalculatorModel model, std::uint8_t code);

// The MK-54 and B3-34: 98 steps, 14 registers.
inline bool is_small_model(CalculatorModel model) {
    return model == CalculatorModel::mk54 || model == CalculatorModel::b3_34;
}
