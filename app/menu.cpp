#include "app/menu.h"

#include <array>

#include "app/commands.h"
#include "platform/text_case.h"

namespace {

constexpr int kWhite = 15;
constexpr int kGrey = 7;
constexpr int kBlack = 0;

// The banner box in code page 437: double lines, light shade for the shadow.
std::array<std::string, 6> banner_rows() {
    const std::string line(39, '\xCD');
    const std::string side = std::string(" \xBA") + std::string(39, ' ') + "\xBA\xB0";
    return {
        " \xC9" + line + "\xBB",
        side,
        std::string(" \xBA") + "  Brindlemark for Elektronika MK61/52  " + "\xBA\xB0",
        side,
        " \xC8" + line + "\xBC\xB0",
        "  " + std::string(41, '\xB0'),
    };
}

}  // namespace

void draw_menu_screen(Session& session) {
    UserInterface& ui = session.ui;
    ui.clear_console();
    ui.print_line("");
    ui.console_color(kWhite, kBlack);
    for (const std::string& row : banner_rows()) ui.print_line(row);
    ui.console_color(kGrey, kBlack);
    ui.print_line("");
    for (const Command& command : commands()) ui.print_line(command.menu_line);
    for (int i = 0; i < 3; ++i) ui.print_line("");
    ui.console_color(kWhite, kBlack);
    for (int slot = 1; slot <= 3; ++slot) {
        ui.print_line("  " + session.status[static_cast<std::size_t>(slot)]);
        session.status[static_cast<std::size_t>(slot)].clear();
    }
    ui.console_color(kGrey, kBlack);
}

void run_menu(Session& session, Settings& settings, const std::string& current_directory) {
    MenuContext context{session, settings, current_directory};
    for (;;) {
        draw_menu_screen(session);
        // The prompt stands below the Status lines, so that it covers no menu line.
        session.ui.print_text("Your choice : ");
        const auto line = session.ui.read_console_line();
        if (!line) return;  // the input has ended: there is nobody left to ask
        const Command* command = find_command(upper_case(*line));
        if (command == nullptr) continue;
        if (command->menu_action == nullptr) return;  // Q
        command->menu_action(context);
    }
}
