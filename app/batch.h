#pragma once

#include "app/settings.h"
#include "platform/session.h"

inline constexpr int kExitCantReadCommandFile = 1;
inline constexpr int kExitUnknownCommand = 2;

// Carries out the one command of a command file (line 3: 2 compile, 7 import
// from a C3 file, 8 convert a code string) and gives the exit code.
int run_batch(Session& session, const Settings& command);
