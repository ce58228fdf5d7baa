#pragma once

#include "platform/user_interface.h"

// Nobody at the screen: dialogs are cancelled, input has ended.
class NullUserInterface final : public UserInterface {
public:
    void clear_console() override {}
    void console_color(int, int) override {}
    void print_text(std::string_view) override {}
    void print_line(std::string_view) override {}
    std::optional<std::string> read_console_line() override { return std::nullopt; }
    std::string open_file_dialog(std::string_view, std::string_view) override { return {}; }
    void message_box(std::string_view, std::string_view) override {}
    bool run_program(const std::string&, const std::string&, const std::string&) override { return false; }
};
