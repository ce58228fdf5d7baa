#pragma once

#include <cstddef>
#include <string_view>

// The fewest one-byte insertions, deletions and substitutions that turn a into b.
std::size_t edit_distance(std::string_view a, std::string_view b);
