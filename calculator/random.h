#pragma once

#include <cstdint>

#include "calculator/decimal.h"

// The numbers К СЧ gives. As on the calculator, each is a fraction of seven
// decimal places from 0 up to 1 (0.4040670, shown 4.04067 -01), normalised,
// so that a leading zero place shows as a smaller exponent (0.0585 shows
// 5.85 -02). The sequence is this program's own, the same for the same seed;
// the calculator's own generator is not reproduced.
class RandomNumbers {
public:
    explicit RandomNumbers(std::uint64_t seed = 0) : state_(seed) {}

    void seed(std::uint64_t seed) { state_ = seed; }
    // Where the sequence stands: seeding with it goes on from there.
    std::uint64_t position() const { return state_; }
    Decimal next();

private:
    std::uint64_t next_bits();

    std::uint64_t state_;
};
