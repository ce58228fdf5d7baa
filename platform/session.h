#pragma once

#include <array>
#include <string>

#include "platform/user_interface.h"

enum class RunMode { interactive, batch };

// Slots 1 to 3 hold the last operation's messages until the menu has shown
// them once. Slot 0 takes a compile's message about a closed structure, and
// nothing shows or reads it.
using StatusLines = std::array<std::string, 4>;

// What every operation needs of the run: the mode fixed at start, the status
// lines, and the user's side of the screen.
struct Session {
    RunMode run_mode;
    StatusLines status;
    UserInterface& ui;

    bool interactive() const { return run_mode == RunMode::interactive; }
};
