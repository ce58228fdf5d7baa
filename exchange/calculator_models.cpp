#include "exchange/calculator_models.h"

#include <array>
#include <cctype>

namespace {

constexpr std::array<ModelFacts, 4> kModels{{
    {CalculatorModel::mk61, "mk61", "MK-61", 105, 15},
    {CalculatorModel::mk52, "mk52", "MK-52", 105, 15},
    {CalculatorModel::mk54, "mk54", "MK-54", 98, 14},
    {CalculatorModel::b3_34, "b3-34", "B3-34", 98, 14},
}};

// The word folded for comparison: lower case, without '-', the Cyrillic
// letters of the models' names read as their Latin look-alikes.
std::string folded(std::string_view word) {
    std::string out;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(word[i]);
        if (c == '-' || c == ' ') continue;
        if (c == 0xD0 && i + 1 < word.size()) {
            const unsigned char next = static_cast<unsigned char>(word[i + 1]);
            if (next == 0x91 || next == 0xB1) {  // Б б
                out += 'b';
                ++i;
                continue;
            }
            if (next == 0x9C || next == 0xBC) {  // М м
                out += 'm';
                ++i;
                continue;
            }
            if (next == 0x9A || next == 0xBA) {  // К к
                out += 'k';
                ++i;
                continue;
            }
        }
        out += static_cast<char>(std::tolower(c));
    }
    return out;
}

}  // namespace

const ModelFacts& model_facts(CalculatorModel model) { return kModels[static_cast<std::size_t>(model)]; }

std::optional<CalculatorModel> model_named(std::string_view word) {
    const std::string key = folded(word);
    for (const ModelFacts& facts : kModels)
        if (folded(facts.word) == key) return facts.model;
    return std::nullopt;
}

std::string model_words() {
    std::string words;
    for (const ModelFacts& facts : kModels) words += (words.empty() ? "" : "|") + std::string(facts.word);
    return words;
}

bool model_has_code(CalculatorModel model, std::uint8_t code) {
    if (!is_small_model(model)) return true;
    return code != 0x26 && code != 0x2A && !(code >= 0x30 && code <= 0x3E);
}
