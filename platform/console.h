#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/line_editor.h"

// The program's console in interactive mode. Nothing here does anything that
// would show before open_console, except plain printing when output is not a
// terminal (a pipe sees the screens as lines of text).

void open_console();
// Gives the terminal back as it was; nothing when no console is open.
void close_console();
bool console_is_open();
void set_console_title(std::string_view title);

void clear_console();
void console_color(int foreground, int background);
void print_text(std::string_view text);
void print_line(std::string_view text);

// One line typed by the user; nothing when the input has ended.
std::optional<std::string> read_console_line();
// The same with a prompt that is printed first and Tab completion.
std::optional<std::string> read_console_line(std::string_view prompt, const LineCompleter& completer);

// While another program uses the terminal (the editor), and after it.
void suspend_console();
void resume_console();
