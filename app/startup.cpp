#include "app/startup.h"

#include <cstdio>
#include <exception>

#include "app/batch.h"
#include "app/command_line_commands.h"
#include "app/conventional_command_line.h"
#include "app/exit_codes.h"
#include "app/menu.h"
#include "app/settings.h"
#include "compiler/instruction_table.h"
#include "platform/checked_stream.h"
#include "platform/console.h"
#include "platform/console_text.h"
#include "platform/current_directory.h"
#include "platform/default_editor.h"
#include "platform/parent_console.h"
#include "platform/path_parts.h"
#include "platform/session.h"

namespace {

void set_start_messages(StatusLines& status, const Settings& settings, int instruction_count) {
    status[1] = settings.source_path.empty() ? "No source defined"
                                             : "Starting with source file " + file_part(settings.source_path);
    status[2] = "Editor is " + file_part(settings.editor_path);
    status[3] = std::to_string(instruction_count) + " instructions.";
}

void report_unsaved_settings(UserInterface& ui) {
    ui.clear_console();
    ui.console_color(15, 0);
    ui.print_line("");
    ui.print_line(" Can't save parameters to BRINDLEMARK.INF !");
    ui.print_line("");
    ui.print_line(" Press ENTER to exit...");
    ui.read_console_line();
}

// Before the console opens (or after it is gone) the only place for a message is standard error.
void report_startup_failure(const std::string& message) {
    close_console();
    const std::string line = terminal_text("brindlemark: " + message) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

// A command file has four lines and a command number or a menu key on its
// third; a source or any other text is plainly something else.
bool looks_like_a_command_file(const BatchCommand& command) {
    return !command.more_lines && command.number.find_first_not_of("0123456789Qq ") == std::string::npos;
}

// Batch mode says nothing, but a call that is plainly no batch call gets a word on standard error:
// a mistyped command word, or a source given where a command file is expected.
void explain_what_was_not_understood(const std::vector<std::string>& arguments, const BatchCommand* command) {
    const std::string& first = arguments.front();
    const std::string nearest = nearest_command_word(first);
    if (!command && (arguments.size() > 1 || !nearest.empty())) {
        report_startup_failure(
            "'" + first + "' is no command" +
            (nearest.empty() ? ", and no command file can be read there" : " (did you mean " + nearest + "?)") +
            "; brindlemark --help lists the commands");
    } else if (command && arguments.size() == 1 && !looks_like_a_command_file(*command)) {
        report_startup_failure(first +
                               " is not a command file (its third line holds no command number); to compile "
                               "it: brindlemark compile " +
                               first);
    }
}

// Output that could not be written (a full disk, a closed pipe) is a failure,
// said once: a command that failed has already said why.
int finish_command_line(int code, CheckedStream& out, CheckedStream& err) {
    if (const std::error_code failure = out.finish(); failure && code == kExitOk) {
        err << "brindlemark: cannot write standard output: " << failure.message() << "\n";
        code = kExitRunFailed;
    }
    err.finish();
    return code;
}

}  // namespace

int run_brindlemark_safely(const std::vector<std::string>& arguments) {
    try {
        return run_brindlemark(arguments);
    } catch (const std::exception& error) {
        report_startup_failure(std::string("fatal error: ") + error.what());
    } catch (...) {
        report_startup_failure("fatal error");
    }
    return kExitFatalError;
}

int run_brindlemark(const std::vector<std::string>& arguments) {
    // The words of the conventional command line; any other first argument names a command file.
    if (is_conventional_command_line(arguments)) {
        attach_to_parent_console();
        // Messages quote files and arguments: they reach a terminal as text, never as its commands.
        CheckedStream out(stdout), err(stderr, terminal_text);
        return finish_command_line(run_conventional_command_line(arguments, out, err), out, err);
    }
    const int instruction_count = load_instruction_table();
    const std::string directory = current_directory();
    const RunMode mode = arguments.empty() ? RunMode::interactive : RunMode::batch;
    const std::string settings_path = mode == RunMode::batch ? arguments.front() : directory + "brindlemark.inf";

    Session session{mode, {}, system_user_interface()};
    if (mode == RunMode::batch) {
        BatchCommand command;
        if (!load_batch_command(settings_path, command)) {
            if (const std::string why = overlong_command_file_line(settings_path); !why.empty())
                report_startup_failure(settings_path + ": " + why);
            else
                explain_what_was_not_understood(arguments, nullptr);
            return kExitCantReadCommandFile;
        }
        explain_what_was_not_understood(arguments, &command);
        return run_batch(session, command);
    }

    // Without a current folder there is no place for the settings and the help
    // file: say so rather than write them somewhere else.
    if (directory.empty()) {
        report_startup_failure("the current folder cannot be found (has it been deleted?)");
        return kExitNoCurrentFolder;
    }

    Settings settings;
    if (!load_settings(settings_path, settings)) {
        settings = Settings{};
        settings.editor_path = default_editor();
    }

    set_start_messages(session.status, settings, instruction_count);
    open_console();
    set_console_title("Brindlemark V1.03 04/2014");
    run_menu(session, settings, directory);
    if (!save_settings(settings_path, settings)) report_unsaved_settings(session.ui);
    return 0;
}
