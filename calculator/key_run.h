#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calculator/keys.h"
#include "calculator/machine.h"

// How a run of keys ended.
enum class KeysEnd {
    done,         // every key pressed
    budget,       // a program was still running when the step budget was spent
    unsupported,  // a program reached a code whose effect is not known
};

// The display at a stop, and whether X there is in doubt (display_in_doubt).
struct KeysStop {
    std::string display;
    bool in_doubt = false;
};

// What a run of keys did: the display at each stop, and how it ended.
struct KeysRun {
    std::vector<KeysStop> stops;
    bool ends_at_stop = false;  // the last key was an R/S whose run stopped: the display is the last stop's
    KeysEnd end = KeysEnd::done;
    std::string message;  // why it did not end with every key pressed
};

// Presses the keys in order; each R/S runs until the program stops. The
// budget counts every step executed since the calculator was made.
KeysRun press_keys(Calculator& calculator, const std::vector<KeyPress>& keys, std::uint64_t budget);

// press_keys a slice of program steps at a time, so that a caller can do
// other work between slices; the slices together do what press_keys does.
class KeyRunner {
public:
    KeyRunner(std::vector<KeyPress> keys, std::uint64_t budget);

    // Goes on for at most steps more program steps; true once every key is
    // pressed or the run ended otherwise (result says how).
    bool advance(Calculator& calculator, std::uint64_t steps);
    bool done() const { return done_; }
    const KeysRun& result() const { return result_; }

private:
    std::vector<KeyPress> keys_;
    std::uint64_t budget_;
    std::size_t next_ = 0;  // the key to press, or the R/S whose run goes on
    bool running_ = false;  // next_ is an R/S whose run spent its slice
    bool done_ = false;
    KeysRun result_;
};
