#pragma once

#include <string>
#include <vector>

#include "compiler/tokenizer.h"
#include "lsp/source_analysis.h"
#include "lsp/text_document.h"

enum class DiagnosticSeverity { error = 1, warning = 2, information = 3, hint = 4 };

// One finding about the source, where it applies.
struct SourceDiagnostic {
    SourceRange range;
    DiagnosticSeverity severity;
    std::string message;
    bool unnecessary = false;  // the code has no effect: an editor may fade it
    std::string code{};        // the kind of finding, as "; ok:" and compile --no-warn name it
};

// The compile error and the program analysis's findings, as compile prints them.
std::vector<SourceDiagnostic> compile_diagnostics(const SourceAnalysis& analysis, const TextDocument& document);
