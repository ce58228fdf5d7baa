#pragma once

#include <string>

#include "app/settings.h"
#include "platform/session.h"

// The interactive loop: draws the screen, shows the Status lines once, carries
// out a choice; returns when the user quits (Q, or the end of the input).
void run_menu(Session& session, Settings& settings, const std::string& current_directory);

// Draws one screen (banner, menu, Status lines) and empties Status lines 1 to 3.
void draw_menu_screen(Session& session);
