#pragma once

#include <array>
#include <string>

#include "platform/user_interface.h"

enum class RunMode { interactive, batch };

// Slot 0 carries a program's code string to the converter; slots 1 to 3 hold
// the last operation's messages until the menu has shown them once.
using StatusLines = std::array<std::string, 4>;

// What every operation needs of the run: the mode fixed at start, the status
// lines, and the user's side of the screen.
struct Session {
    RunMode run_mode;
    StatusLines status;
    UserInterface& ui;

    bool interactive() const { return run_mode == RunMode::interactive; }
};
