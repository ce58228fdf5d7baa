#pragma once

// POSIX stand-in for the console window's close notification: a hang-up,
// termination or interrupt gives the terminal back, closes the open files and
// ends the process without writing the settings file. The handler only notes
// the signal; the waits of the console and of program start act on it.
//
// Every other way out gives the terminal back too: a signal that ends the
// process (quit, user signals, broken pipe, abort, a crash) restores it in the
// handler and then lets the signal do what it does; a stop (Ctrl-Z) restores
// it while stopped and takes it again when continued.

void install_console_close_handlers();

// Ends the process when a close was requested.
void end_process_if_console_closed();

// While the editor owns the terminal, Ctrl-C belongs to the editor.
void forget_console_interrupt();

// True once after the process was continued from a stop: the screen must be drawn again.
bool take_redraw_request();

// Provided by the console for the handlers; only async-signal-safe calls.
void console_release_terminal_now();
void console_take_terminal_now();
