#pragma once

#include <string_view>
#include <vector>

#include "analysis/diagnostic.h"
#include "analysis/source_tokens.h"

// What every check reads: the source as written, its words and its compilation.
struct AnalysisInput {
    std::string_view source;
    const CompileResult& compiled;
    std::vector<SourceToken> words;
};

using Findings = std::vector<ProgramDiagnostic>;
