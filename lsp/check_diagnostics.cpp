#include "lsp/check_diagnostics.h"

#include <algorithm>
#include <string_view>

#include "calculator/checks.h"
#include "compiler/compilation.h"
#include "compiler/target_checks.h"
#include "exchange/step_codes.h"

namespace {

// Checks count their lines from 1 at CR LF, LF or CR, as the document does from 0.
struct CheckLines {
    explicit CheckLines(const TextDocument& document) : document(document) {}

    // The line numbered from 1, without its line end.
    std::string_view line(int number) const {
        const auto index = static_cast<std::size_t>(number - 1);
        if (number < 1 || index >= document.line_count()) return {};
        const std::size_t start = document.line_start(index);
        return std::string_view(document.text()).substr(start, document.line_end(index) - start);
    }

    // The comment of a check line: from its ";" to the line's end.
    SourceRange comment(int number) const {
        const std::string_view written = line(number);
        const std::size_t semicolon = written.find(';');
        const std::size_t start = static_cast<std::size_t>(written.data() - document.text().data());
        if (semicolon == std::string_view::npos) return SourceRange{start, written.size()};
        return SourceRange{start + semicolon, written.size() - semicolon};
    }

    const TextDocument& document;
};

bool program_fits(const SourceAnalysis& analysis) {
    return analysis.result.ok() && analysis.result.steps.size() <= static_cast<std::size_t>(kProgramSteps);
}

std::vector<std::uint8_t> program_codes(const SourceAnalysis& analysis) {
    std::vector<std::uint8_t> codes;
    for (const Step& step : analysis.result.steps) codes.push_back(step.code);
    return codes;
}

// The model the checks run on: the one the source names, as test runs them.
CalculatorModel checks_model(const TextDocument& document) {
    return source_target(document.text()).model.value_or(CalculatorModel::mk61);
}

const CheckResults::Outcome* outcome_of(const CheckResults& results, std::string_view check_line) {
    for (const CheckResults::Outcome& outcome : results.outcomes)
        if (outcome.check_line == check_line) return &outcome;
    return nullptr;
}

const CheckResults::Pending* pending_of(const CheckResults& results, std::string_view check_line) {
    for (const CheckResults::Pending& pending : results.pending)
        if (pending.check_line == check_line) return &pending;
    return nullptr;
}

}  // namespace

void plan_checks(const SourceAnalysis& analysis, const TextDocument& document, const CheckSteps& steps,
                 CheckResults& results) {
    if (!program_fits(analysis)) {
        results.pending.clear();
        return;
    }
    const std::vector<std::uint8_t> codes = program_codes(analysis);
    const CalculatorModel model = checks_model(document);
    const bool same_program = results.program == codes && results.model == model;
    CheckResults updated{codes, model, {}, {}, same_program ? results.steps_spent : 0};
    const CheckLines lines(document);
    for (const CheckLine& found : find_checks(document.text())) {
        if (!found.error.empty()) continue;
        const std::string written(lines.line(found.line));
        if (outcome_of(updated, written) || pending_of(updated, written)) continue;
        if (const auto* known = same_program ? outcome_of(results, written) : nullptr) {
            updated.outcomes.push_back(*known);
        } else if (const auto* begun = same_program ? pending_of(results, written) : nullptr) {
            updated.pending.push_back(*begun);
        } else {
            updated.pending.push_back({written, CheckRunner(codes, found.check, steps.per_check, 0, model)});
        }
    }
    results = std::move(updated);
}

bool run_pending_checks(CheckResults& results, const CheckSteps& steps, std::uint64_t slice) {
    while (!results.pending.empty() && slice > 0 && results.steps_spent < steps.per_document) {
        CheckResults::Pending& first = results.pending.front();
        const std::uint64_t before = first.runner.steps_executed();
        const bool done = first.runner.advance(std::min(slice, steps.per_document - results.steps_spent));
        const std::uint64_t ran = first.runner.steps_executed() - before;
        results.steps_spent += ran;
        slice -= std::min(slice, ran);
        if (!done && ran == 0) break;
        if (!done) continue;
        results.outcomes.push_back({first.check_line, first.runner.failure()});
        results.pending.pop_front();
    }
    // Out of the document's steps: the rest is said to be unfinished, and stays so until the program changes.
    if (results.steps_spent >= steps.per_document) {
        for (const CheckResults::Pending& left : results.pending)
            results.outcomes.push_back({left.check_line, std::nullopt, true});
        results.pending.clear();
    }
    return results.pending.empty();
}

std::vector<SourceDiagnostic> check_diagnostics(const SourceAnalysis& analysis, const TextDocument& document,
                                                const CheckResults& results) {
    std::vector<SourceDiagnostic> found;
    const bool results_hold =
        program_fits(analysis) && results.program == program_codes(analysis) && results.model == checks_model(document);
    const CheckLines lines(document);
    std::vector<CheckLine> mistyped;
    for (const CheckLine& check : find_checks(document.text(), &mistyped)) {
        const SourceRange comment = lines.comment(check.line);
        if (!check.error.empty()) {
            found.push_back(SourceDiagnostic{comment, DiagnosticSeverity::error, "malformed check: " + check.error});
            continue;
        }
        const CheckResults::Outcome* outcome = results_hold ? outcome_of(results, lines.line(check.line)) : nullptr;
        if (outcome && outcome->failure)
            found.push_back(SourceDiagnostic{comment, DiagnosticSeverity::error, "check failed: " + *outcome->failure});
        if (outcome && outcome->unfinished)
            found.push_back(SourceDiagnostic{comment, DiagnosticSeverity::warning,
                                             "check not run to its end: the checks of this program ran out of "
                                             "the steps they have together"});
    }
    // A comment that looks like a check and is none.
    for (const CheckLine& check : mistyped)
        found.push_back(SourceDiagnostic{lines.comment(check.line), DiagnosticSeverity::warning, check.error});
    return found;
}
