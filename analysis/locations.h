#pragma once

#include <cstdint>
#include <string>

// What a step may read or change, as the optimiser tracks it: the stack, X1,
// the fifteen registers, and the state of number entry (whether a number is
// being typed, whether the next number pushes X up, the digit EE puts first,
// and the number the display took last, which the point, the sign and EE
// take up again).
enum Location : int {
    kX,
    kY,
    kZ,
    kT,
    kX1,
    kR0,  // R0 to Re follow
    kEntry = kR0 + 15,
    kLift,
    kFresh,
    kTyped,
    kLocationCount,
};

using LocationSet = std::uint32_t;

constexpr LocationSet location_bit(int location) { return LocationSet{1} << location; }
constexpr LocationSet register_bit(int r) { return location_bit(kR0 + r); }

inline constexpr LocationSet kStackLocations =
    location_bit(kX) | location_bit(kY) | location_bit(kZ) | location_bit(kT);
inline constexpr LocationSet kRegisterLocations = ((LocationSet{1} << 15) - 1) << kR0;
inline constexpr LocationSet kEntryLocations =
    location_bit(kEntry) | location_bit(kLift) | location_bit(kFresh) | location_bit(kTyped);
// What a person sees and uses at a stop.
inline constexpr LocationSet kValueLocations = kStackLocations | location_bit(kX1) | kRegisterLocations;
inline constexpr LocationSet kAllLocations = (LocationSet{1} << kLocationCount) - 1;

// "X", "Y", "Z", "T", "X1", "R0".."Re".
std::string location_name(int location);
// The names of a set, blank-separated, in the order above.
std::string location_names(LocationSet set);
