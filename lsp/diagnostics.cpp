#include "lsp/diagnostics.h"

#include "analysis/diagnostic.h"
#include "lsp/client_text.h"

namespace {

DiagnosticSeverity client_severity(Severity severity) {
    switch (severity) {
        case Severity::error: return DiagnosticSeverity::error;
        case Severity::warning: return DiagnosticSeverity::warning;
        case Severity::note: return DiagnosticSeverity::information;
    }
    return DiagnosticSeverity::information;
}

}  // namespace

std::vector<SourceDiagnostic> compile_diagnostics(const SourceAnalysis& analysis, const TextDocument& document) {
    std::vector<SourceDiagnostic> found;
    const CompileResult& result = analysis.result;
    if (!result.ok())
        found.push_back(SourceDiagnostic{result.diagnostic->range, DiagnosticSeverity::error,
                                         client_text(result.diagnostic->message())});
    for (const ProgramDiagnostic& finding : analyse_program(document.text(), result))
        found.push_back(SourceDiagnostic{finding.range, client_severity(finding.severity), client_text(finding.message),
                                         finding.unnecessary, finding.name});
    return found;
}
