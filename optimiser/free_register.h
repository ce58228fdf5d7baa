#pragma once

#include <vector>

#include "optimiser/rewrites.h"

// A register -O may take for a value of its own: R7 to RE, which no K form
// counts, and one the program never names.

inline constexpr int kFirstPlainRegister = 7;
inline constexpr int kLastPlainRegister = 14;

// The program names register r, or any register through another (K STO, K RCL).
bool names_register(const Program& program, int r);

// The first of R7 to RE that is free and that the program does not name; -1 if none.
int free_plain_register(const Program& program, const RewriteContext& context);

// Every run's way is known and may be rewritten around a value kept in a
// register: steps may move, the flow is exact, every jump goes to an
// instruction or the end, and nothing jumps by a computed address.
bool ways_known_for_a_kept_value(const Program& program, const RewriteContext& context);

// What a run may come to from any start (step 00, the labels, the entries,
// B/O to step 01, and on from every stop) without passing position: where a
// value stored at position is not yet there.
std::vector<bool> reached_without(const Program& program, const RewriteContext& context, int position);
