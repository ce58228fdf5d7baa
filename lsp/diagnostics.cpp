#include "lsp/diagnostics.h"

#include <set>
#include <string_view>

#include "calculator/display.h"
#include "calculator/machine.h"
#include "compiler/compilation.h"
#include "exchange/step_codes.h"
#include "lsp/client_text.h"

namespace {

constexpr std::size_t kMantissaDigits = 8;
constexpr std::size_t kExponentDigits = 2;

std::string_view word_text(const TextDocument& document, const SourceRange& range) {
    return std::string_view(document.text()).substr(range.offset, range.length);
}

// The display once the number's steps are keyed in, as the calculator shows it.
std::string keyed_display(const std::vector<Step>& steps) {
    Calculator calculator;
    for (const Step& step : steps) calculator.press_code(step.code);
    return display_text(calculator);
}

void warn_about_length(const CompileResult& result, std::vector<SourceDiagnostic>& found) {
    const auto count = result.steps.size();
    if (count <= static_cast<std::size_t>(kProgramSteps)) return;
    found.push_back(SourceDiagnostic{result.steps[kProgramSteps].source, DiagnosticSeverity::warning,
                                     "the program has " + std::to_string(count) +
                                         " steps, more than the calculator's " + std::to_string(kProgramSteps) +
                                         ": from here on the steps do not fit"});
}

void warn_about_numbers(const SourceAnalysis& analysis, const TextDocument& document,
                        std::vector<SourceDiagnostic>& found) {
    const auto& steps = analysis.result.steps;
    for (std::size_t i = 0; i < steps.size();) {
        std::size_t end = i + 1;
        while (end < steps.size() && steps[end].source == steps[i].source) ++end;
        const std::string_view word = word_text(document, steps[i].source);
        if (word.starts_with('$')) {
            const std::vector<Step> number(steps.begin() + static_cast<std::ptrdiff_t>(i),
                                           steps.begin() + static_cast<std::ptrdiff_t>(end));
            std::string note = dropped_digits_note(word, number);
            if (!note.empty())
                found.push_back(SourceDiagnostic{steps[i].source, DiagnosticSeverity::warning, std::move(note)});
        }
        i = end;
    }
}

void warn_about_unused_labels(const SourceAnalysis& analysis, const TextDocument& document,
                              std::vector<SourceDiagnostic>& found) {
    std::set<std::string> used;
    for (const NameOccurrence& name : analysis.names)
        if (name.kind == NameKind::label && !name.definition) used.insert(name.name);
    for (const NameOccurrence& name : analysis.names)
        if (name.kind == NameKind::label && name.definition && !used.contains(name.name))
            found.push_back(
                SourceDiagnostic{name.range, DiagnosticSeverity::warning,
                                 "the label " + client_text(word_text(document, name.range)) + " is never used", true});
}

}  // namespace

std::string dropped_digits_note(std::string_view word, const std::vector<Step>& steps) {
    std::size_t mantissa = 0, exponent = 0;
    bool in_exponent = false;
    for (const char c : word) {
        if (c == 'E' || c == 'e') in_exponent = true;
        if (c < '0' || c > '9') continue;
        ++(in_exponent ? exponent : mantissa);
    }
    std::string kept;
    if (mantissa > kMantissaDigits)
        kept = "the calculator keeps the first 8 digits of a number";
    else if (exponent > kExponentDigits)
        kept = "the calculator keeps the last 2 digits of an exponent";
    else
        return {};
    return kept + ": " + client_text(word) + " is keyed as " + std::to_string(steps.size()) + " steps and shows " +
           keyed_display(steps);
}

std::vector<SourceDiagnostic> compile_diagnostics(const SourceAnalysis& analysis, const TextDocument& document) {
    std::vector<SourceDiagnostic> found;
    const CompileResult& result = analysis.result;
    if (!result.ok()) {
        found.push_back(SourceDiagnostic{result.diagnostic->range, DiagnosticSeverity::error,
                                         client_text(result.diagnostic->message())});
        return found;
    }
    warn_about_length(result, found);
    warn_about_numbers(analysis, document, found);
    warn_about_unused_labels(analysis, document, found);
    return found;
}
