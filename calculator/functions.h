#pragma once

#include "calculator/decimal.h"

enum class AngleMode { radians, degrees, grads };

// The calculator's functions of X (and of X and Y). Square root, reciprocal
// and square are exact to the calculator's own digits; the others are
// computed closely and truncated to eight digits, which is where the
// calculator's own last digit may differ.
Outcome square_root(Decimal x);
Outcome reciprocal(Decimal x);
Outcome square(Decimal x);
Outcome power_of_ten(Decimal x);
Outcome exponential(Decimal x);
Outcome common_logarithm(Decimal x);
Outcome natural_logarithm(Decimal x);
// X to the power Y, as F x^y computes it (Y stays on the stack).
Outcome power(Decimal x, Decimal y);
Outcome sine(Decimal x, AngleMode mode);
Outcome cosine(Decimal x, AngleMode mode);
Outcome tangent(Decimal x, AngleMode mode);
Outcome arcsine(Decimal x, AngleMode mode);
Outcome arccosine(Decimal x, AngleMode mode);
Outcome arctangent(Decimal x, AngleMode mode);
Decimal pi();

Decimal sign_of(Decimal x);
// The larger of X and Y; 0 when either is 0, as the calculator does.
Decimal maximum(Decimal x, Decimal y);

// The logical operations on the seven digits after the first, as nibbles;
// the result is 8 followed by those seven.
Decimal logical_and(Decimal y, Decimal x);
Decimal logical_or(Decimal y, Decimal x);
Decimal logical_xor(Decimal y, Decimal x);
Decimal logical_not(Decimal x);

// Degrees and minutes (and seconds) written as a decimal number, to and from degrees.
Outcome to_degrees_minutes(Decimal degrees);          // K ->°'
Outcome from_degrees_minutes(Decimal minutes);        // K °'->
Outcome to_degrees_minutes_seconds(Decimal degrees);  // K ->°'"
Outcome from_degrees_minutes_seconds(Decimal value);  // K °'"->
