#pragma once

#include "calculator/decimal.h"

// Arithmetic on operands with digits above 9, as the calculator's digit loops
// do it: nibble by nibble with a decimal correction meant for digits 0 to 9.

// The sum of two positive operands, at least one with digits above 9.
Outcome add_nibbles(Decimal y, Decimal x);
// The sum of two operands of different signs, at least one with digits above 9.
Outcome add_signed_nibbles(Decimal y, Decimal x);
