#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "calculator/checks.h"
#include "lsp/diagnostics.h"
#include "lsp/source_analysis.h"
#include "lsp/text_document.h"

// The "; check:" lines of a source, run on its program as brindlemark test runs them.

// How far checks run. They run between the client's messages, a slice at a
// time, so that no check holds up an answer or the diagnostics of a change.
struct CheckSteps {
    std::uint64_t per_check = 10'000'000;     // one check, as long as a person waits for a test
    std::uint64_t per_document = 30'000'000;  // all the checks of one program together
    std::uint64_t per_slice = 20'000;         // between two looks at the client's messages
};

// What the checks found, kept between changes of the text: a check written
// the same way on the same program is not run again, also when it ran out of
// steps; one part way through goes on. A new program, or the same on another
// model, starts them all afresh.
struct CheckResults {
    struct Outcome {
        std::string check_line;  // the line as written
        std::optional<std::string> failure;
        bool unfinished = false;  // the document's steps ran out before the check ended
    };
    struct Pending {
        std::string check_line;
        CheckRunner runner;
    };
    std::vector<std::uint8_t> program;
    CalculatorModel model = CalculatorModel::mk61;  // the source's own "; target:", as test runs it
    std::vector<Outcome> outcomes;
    std::deque<Pending> pending;    // still to run, in the order of their lines; the first may have begun
    std::uint64_t steps_spent = 0;  // by the checks of this program
};

// Takes the checks of the text as they are now: what is known of the same
// program stays, the others wait in pending. None when the source does not
// compile to a program that fits.
void plan_checks(const SourceAnalysis& analysis, const TextDocument& document, const CheckSteps& steps,
                 CheckResults& results);

// Runs pending checks for at most steps program steps in all; true when none is left.
bool run_pending_checks(CheckResults& results, const CheckSteps& steps, std::uint64_t slice);

// Each malformed check, and each failing or unfinished one of the program the results are for, on its comment.
std::vector<SourceDiagnostic> check_diagnostics(const SourceAnalysis& analysis, const TextDocument& document,
                                                const CheckResults& results);
