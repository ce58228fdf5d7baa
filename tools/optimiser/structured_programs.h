#pragma once

#include <random>
#include <string>

// Random structured sources of the kind people write: blocks of stack,
// register and arithmetic words, with IF/ELSE, DO/WHILE, REPEAT/UNTIL, FOR
// loops, counting loops kept by hand, calls, jumps to the end, a subroutine
// and a label started by hand, the same steps at the end of the subroutine
// and elsewhere; some declare scratch stack levels (and R4 and R5), some their
// entries. The same seed gives the same sources.
std::string random_structured_program(std::mt19937& random);
