#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "compiler/tokenizer.h"

// The words of a source as the compiler reads them, and the names its
// "; ok:" comments silence, for the checks that look at what was written.

struct SourceToken {
    std::string text;  // upper case, as the compiler reads it
    SourceRange range;
};

std::vector<SourceToken> source_tokens(std::string_view source);

// The index of the word that starts at range's offset, or -1.
int word_at(const std::vector<SourceToken>& words, const SourceRange& range);

// Whether a "; ok:" comment on the line of offset names the kind.
bool silenced_on_line(std::string_view source, std::size_t offset, std::string_view name);
