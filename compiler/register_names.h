#pragma once

#include "compiler/compilation.h"

// The "#reg r name" directive; reads its two operands itself. 0, 1 or a
// negative result of parse_register, with Status line 2 set on error.
int define_register_name(Compilation& c);
