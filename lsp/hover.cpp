#include "lsp/hover.h"

#include <string_view>

#include "analysis/language_checks.h"
#include "compiler/instruction_table.h"
#include "compiler/target_checks.h"
#include "exchange/key_names.h"
#include "exchange/listing_writer.h"
#include "exchange/step_codes.h"
#include "lsp/client_text.h"
#include "lsp/diagnostics.h"
#include "lsp/source_words.h"

namespace {

constexpr std::size_t kKeysColumn = 12;

std::string padded(std::string text, std::size_t width) {
    // Column widths count characters, not bytes: the keys may hold Cyrillic letters.
    std::size_t characters = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
    if (characters < width) text.append(width - characters, ' ');
    return text;
}

std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The labels of the calculator the source names (x→П on the MK-54): an address
// step shows the address as the calculator does.
std::string calculator_step_keys(const Step& step, CalculatorModel model) {
    return step.kind == StepKind::address ? address_text(step.code) : model_keys(step.code, model);
}

std::string steps_table(const std::vector<Step>& steps, std::size_t first, std::size_t end, CalculatorModel model) {
    std::string table = "```\n";
    for (std::size_t i = first; i < end; ++i) {
        const Step& step = steps[i];
        table += listing_address(static_cast<int>(i)) + "  " + hex_code(step.code) + "  " +
                 padded(trimmed(client_text(step.keys)), kKeysColumn) + calculator_step_keys(step, model) + "\n";
    }
    return table + "```";
}

std::string step_count(std::size_t count) { return std::to_string(count) + (count == 1 ? " step" : " steps"); }

std::string label_hover(const SourceAnalysis& analysis, const NameOccurrence& name, CalculatorModel model) {
    const std::string shown = "label `" + client_text(name.name) + "`";
    const int address = analysis.label_address(name.name);
    if (address < 0) return shown + ": never defined";
    std::string text = shown + ": address " + listing_address(address);
    const auto& steps = analysis.result.steps;
    if (address < static_cast<int>(steps.size()))
        text += "\n\n" +
                steps_table(steps, static_cast<std::size_t>(address), static_cast<std::size_t>(address) + 1, model);
    return text;
}

std::string register_hover(const NameOccurrence& name, CalculatorModel model) {
    const int number = name.register_number & 15;
    const std::string r(1, "0123456789abcdef"[number]);
    // The keys as the model labels them: STO and RCL of the register, codes 4r and 6r.
    const auto keys = [&](int code) { return model_keys(static_cast<std::uint8_t>(code + number), model); };
    return "register name `" + client_text(name.name) + "`: register " + r + " (STO " + r + " is " + keys(0x40) +
           ", RCL " + r + " is " + keys(0x60) + ")";
}

std::string number_hover(std::string_view word, const std::vector<Step>& number) {
    std::string latin, cyrillic;
    for (const Step& step : number) {
        latin += (latin.empty() ? "" : " ") + trimmed(client_text(step.keys));
        cyrillic += (cyrillic.empty() ? "" : " ") + cyrillic_keys(step.code);
    }
    std::string text = "`" + client_text(word) + "` is keyed as " + step_count(number.size()) + ": `" + latin + "` (`" +
                       cyrillic + "`)";
    const std::string note = dropped_digits_note(word, number);
    if (!note.empty()) text += "\n\n" + client_text(note);
    return text;
}

std::string instruction_hover(const SourceAnalysis& analysis, const SourceWord& word, std::size_t first,
                              std::size_t end, CalculatorModel model) {
    const std::string title = "**" + client_text(word.text) + "** · " + step_count(end - first);
    return title + "\n\n" + steps_table(analysis.result.steps, first, end, model);
}

// A word of the vocabulary that makes no step of its own: a directive, or a structure word whose steps come later.
std::optional<std::string> stepless_word_hover(const SourceAnalysis& analysis, const SourceWord& word) {
    if (find_instruction(word.text) == 0) return std::nullopt;
    std::size_t next = 0;
    const auto& steps = analysis.result.steps;
    while (next < steps.size() && steps[next].source.offset < word.range.offset) ++next;
    return "**" + client_text(word.text) + "** makes no step here; the next step is " +
           listing_address(static_cast<int>(next));
}

}  // namespace

std::string listing_address(int address) {
    std::string text = std::to_string(address);
    return std::string(text.size() < 3 ? 3 - text.size() : 0, '0') + text;
}

std::optional<HoverText> hover_at(const SourceAnalysis& analysis, const TextDocument& document, std::size_t offset) {
    const CalculatorModel model = source_target(document.text()).model.value_or(CalculatorModel::mk61);
    if (const NameOccurrence* name = name_at(analysis, offset))
        return HoverText{
            name->kind == NameKind::label ? label_hover(analysis, *name, model) : register_hover(*name, model),
            name->range};
    const auto word = word_at(document, offset);
    if (!word) return std::nullopt;
    const int first = first_step_of(analysis, word->range);
    if (first < 0) {
        const auto text = stepless_word_hover(analysis, *word);
        if (!text) return std::nullopt;
        return HoverText{*text, word->range};
    }
    const auto& steps = analysis.result.steps;
    std::size_t end = static_cast<std::size_t>(first);
    while (end < steps.size() && steps[end].source == word->range) ++end;
    const std::string_view source = std::string_view(document.text()).substr(word->range.offset, word->range.length);
    if (source.starts_with('$'))
        return HoverText{number_hover(source, std::vector<Step>(steps.begin() + first,
                                                                steps.begin() + static_cast<std::ptrdiff_t>(end))),
                         word->range};
    return HoverText{instruction_hover(analysis, *word, static_cast<std::size_t>(first), end, model), word->range};
}
