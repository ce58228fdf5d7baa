#pragma once

#include <optional>
#include <string>
#include <string_view>

// The console, the dialogs and the start of another program, as the operations
// see them. The program runs on system_user_interface(); tests give their own.
class UserInterface {
public:
    virtual ~UserInterface() = default;

    virtual void clear_console() = 0;
    virtual void console_color(int foreground, int background) = 0;
    virtual void print_text(std::string_view text) = 0;
    virtual void print_line(std::string_view text) = 0;
    // One typed line; nothing when the input has ended.
    virtual std::optional<std::string> read_console_line() = 0;
    // A full path, or the empty text when the user cancels.
    virtual std::string open_file_dialog(std::string_view title, std::string_view pattern) = 0;
    virtual void message_box(std::string_view title, std::string_view text) = 0;
    virtual bool run_program(const std::string& program, const std::string& argument,
                             const std::string& working_directory) = 0;
};

UserInterface& system_user_interface();
