#pragma once

#include <vector>

#include "analysis/code_facts.h"
#include "analysis/flow.h"
#include "analysis/locations.h"

// What is observed at a stop: everything a person sees or can recall there,
// less what the source declares scratch; at R/S also what the entry keys
// typed there take up, at the error display not (R/S after it is no part of
// what is compared either).
LocationSet observed_at_stop(LocationSet scratch, bool at_error);

// Per instruction (and the end, last): the locations whose value when it
// starts may still matter, to a later step or at a stop.
std::vector<LocationSet> live_locations(const Program& program, const FlowAnalysis& flow, LocationSet scratch);

// What matters where the instruction at position starts, from its code alone:
// for a rewrite that changes what comes before it, which the place of a digit
// (whether it pushes X up) depends on.
LocationSet live_whatever_came_before(const Program& program, const FlowAnalysis& flow,
                                      const std::vector<LocationSet>& live, LocationSet scratch, int position);

// What matters just after the instruction at position: the union over its successors.
LocationSet live_after(const FlowAnalysis& flow, const std::vector<LocationSet>& live, int position);

// The locations before a step that the given locations after it come from.
LocationSet sources_of(const Sources& sources, LocationSet after);
