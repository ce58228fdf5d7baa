#pragma once

#include <string>

#include "compiler/compilation.h"

// A "$" word such as $-4.2E6 keyed in as the calculator needs it: mantissa
// digits, its sign change, EE, exponent digits, their sign change. 0, or 1
// with Status line 2 set.
int compile_number(Compilation& c, const std::string& word);
