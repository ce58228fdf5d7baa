/*
 * Turns tracked locations into text, one name at a time or as a blank-separated list in enum
 * order, the list being built by testing one bit per location.
 */
#include "analysis/locations.h"

std::string location_name(int location) {
    switch (location) {
        case kX: return "X";
        case kY: return "Y";
        case kZ: return "Z";
        case kT: return "T";
        case kX1: return "X1";
        case kEntry: return "entry";
        case kLift: return "lift";
        case kFresh: return "EE operand";
        case kTyped: return "number typed";
        default: break;
    }
    // Needs a location from kR0 to kR0 + 14, so kR0 + 10 gives "Ra".
    return std::string("R") + "0123456789abcde"[location - kR0];
}

std::string location_names(LocationSet set) {
    std::string names;
    for (int location = 0; location < kLocationCount; ++location)
        if (set & location_bit(location)) names += (names.empty() ? "" : " ") + location_name(location);
    return names;
}
