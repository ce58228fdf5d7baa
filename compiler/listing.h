#pragma once

#include <string>

#include "compiler/compilation.h"
#include "platform/file.h"

// The listing of a compiled program: a row for every step, then the labels
// from the source and the named registers, each line ended with CR LF.
std::string listing_text(const Compilation& c);

// Writes the listing at the start of the open listing file; false on a write error.
bool write_listing(File& listing, const Compilation& c);
