#pragma once

// POSIX stand-in for the console window's close notification: a hang-up,
// termination or interrupt gives the terminal back, closes the open files and
// ends the process without writing the settings file. The handler only notes
// the signal; the waits of the console and of program start act on it.

void install_console_close_handlers();

// Ends the process when a close was requested.
void end_process_if_console_closed();

// While the editor owns the terminal, Ctrl-C belongs to the editor.
void forget_console_interrupt();
