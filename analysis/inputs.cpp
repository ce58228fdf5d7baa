#include "analysis/inputs.h"

#include <vector>

#include "analysis/code_facts.h"

namespace {

// What the step reads: every location another one's value comes from, and what it decides on.
LocationSet read_by(const StepEffect& effect) {
    LocationSet read = effect.reads;
    for (int location = 0; location < kLocationCount; ++location)
        if (effect.sources[static_cast<std::size_t>(location)] != location_bit(location))
            read |= effect.sources[static_cast<std::size_t>(location)];
    return read;
}

// The registers the step sets from something other than themselves.
LocationSet set_by(const StepEffect& effect) {
    LocationSet set = 0;
    for (int r = 0; r < 15; ++r)
        if (!(effect.sources[static_cast<std::size_t>(kR0 + r)] & register_bit(r))) set |= register_bit(r);
    return set;
}

}  // namespace

LocationSet registers_read_before_set(const Program& program, const FlowAnalysis& flow) {
    const int count = static_cast<int>(program.instructions.size());
    if (count == 0) return 0;
    // Per instruction: the registers that may not have been stored into when it starts.
    std::vector<LocationSet> unset(static_cast<std::size_t>(count), 0);
    std::vector<bool> queued(static_cast<std::size_t>(count), false);
    std::vector<int> work{0};
    unset[0] = kRegisterLocations;
    queued[0] = true;
    LocationSet inputs = 0;
    while (!work.empty()) {
        const int at = work.back();
        work.pop_back();
        queued[static_cast<std::size_t>(at)] = false;
        const std::uint8_t code = program.instructions[static_cast<std::size_t>(at)].code;
        const LocationSet before = unset[static_cast<std::size_t>(at)];
        LocationSet after = before;
        if (!code_facts(code).known) {
            inputs |= before;
        } else {
            const StepEffect& effect = step_effect(code);
            LocationSet read = read_by(effect);
            // An indirect form may read any register: of those, the one it names is to be set;
            // the ones it points to are the program's to fill.
            if ((read & kRegisterLocations) == kRegisterLocations && code >= 0x70 && (code & 0x0F) < 15)
                read = (read & ~kRegisterLocations) | register_bit(code & 0x0F);
            inputs |= read & before;
            after &= ~set_by(effect);
        }
        for (const int next : flow.successors[static_cast<std::size_t>(at)]) {
            if (next < 0 || next >= count) continue;
            LocationSet& there = unset[static_cast<std::size_t>(next)];
            if ((there | after) == there) continue;
            there |= after;
            if (!queued[static_cast<std::size_t>(next)]) {
                queued[static_cast<std::size_t>(next)] = true;
                work.push_back(next);
            }
        }
    }
    return inputs & kRegisterLocations;
}
