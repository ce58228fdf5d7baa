#pragma once

#include "analysis/flow.h"
#include "analysis/locations.h"
#include "analysis/program.h"

// The registers a program started at step 00 (B/O R/S) may read before it has
// stored into them on some way there: the ones a person sets before starting it.
LocationSet registers_read_before_set(const Program& program, const FlowAnalysis& flow);
