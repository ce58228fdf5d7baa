#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/console.h"
#include "platform/console_signals.h"
#include "platform/console_text.h"

namespace {

struct ConsoleState {
    bool open = false;
    bool raw_input = false;  // stdin is a terminal switched to key-by-key reading
    bool screen = false;     // stdout is a terminal, so escape sequences may be written
    termios saved{};
    int foreground = 7;
    int background = 0;
};

ConsoleState& state() {
    static ConsoleState console;
    return console;
}

bool output_is_terminal() { return ::isatty(STDOUT_FILENO) == 1; }

void write_out(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void write_control(std::string_view sequence) {
    if (state().screen) write_out(sequence);
}

void enter_raw_input() {
    auto& console = state();
    if (::isatty(STDIN_FILENO) != 1 || ::tcgetattr(STDIN_FILENO, &console.saved) != 0) return;
    termios raw = console.saved;
    // Keys one by one without the terminal's echo; Ctrl-C still raises SIGINT.
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_iflag &= static_cast<tcflag_t>(~(ICRNL | IXON));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) == 0) console.raw_input = true;
}

void leave_raw_input() {
    auto& console = state();
    if (console.raw_input) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &console.saved);
    console.raw_input = false;
}

void enter_screen() {
    state().screen = output_is_terminal();
    write_control("\x1b[?1049h");
    write_control(ansi_color_sequence(state().foreground, state().background));
}

void leave_screen() {
    write_control("\x1b[0m\x1b[?1049l");
    state().screen = false;
}

// A byte from stdin; -1 at the end of the input. A request to close the
// console that arrives while waiting ends the process here.
int read_input_byte() {
    for (;;) {
        end_process_if_console_closed();
        unsigned char byte;
        const ssize_t got = ::read(STDIN_FILENO, &byte, 1);
        if (got == 1) return byte;
        if (got < 0 && errno == EINTR) continue;
        // A hang-up may end the input just before its signal is seen.
        end_process_if_console_closed();
        return -1;
    }
}

std::optional<std::string> read_plain_line() {
    std::string line;
    int byte;
    bool any = false;
    while ((byte = read_input_byte()) >= 0) {
        any = true;
        if (byte == '\n') break;
        line.push_back(static_cast<char>(byte));
    }
    if (!any) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

std::optional<std::string> read_edited_line(LineEditor editor) {
    while (editor.state() == LineEditor::State::editing) {
        const int byte = read_input_byte();
        if (byte < 0) return std::nullopt;
        write_out(editor.feed(static_cast<unsigned char>(byte)));
    }
    if (editor.state() == LineEditor::State::ended) return std::nullopt;
    return editor.text();
}

}  // namespace

void open_console() {
    auto& console = state();
    if (console.open) return;
    console.open = true;
    install_console_close_handlers();
    enter_screen();
    enter_raw_input();
}

void close_console() {
    auto& console = state();
    if (!console.open) return;
    leave_raw_input();
    leave_screen();
    console.open = false;
}

bool console_is_open() { return state().open; }

void set_console_title(std::string_view title) {
    write_control("\x1b]0;" + terminal_text(title) + "\x07");
}

void clear_console() {
    write_control(ansi_color_sequence(state().foreground, state().background));
    write_control("\x1b[2J\x1b[H");
}

void console_color(int foreground, int background) {
    state().foreground = foreground & 15;
    state().background = background & 15;
    write_control(ansi_color_sequence(state().foreground, state().background));
}

void print_text(std::string_view text) { write_out(terminal_text(text)); }

void print_line(std::string_view text) {
    write_out(terminal_text(text));
    write_out(state().screen ? "\r\n" : "\n");
}

std::optional<std::string> read_console_line() { return read_console_line({}, {}); }

std::optional<std::string> read_console_line(std::string_view prompt, const LineCompleter& completer) {
    print_text(prompt);
    if (!state().raw_input) {
        auto line = read_plain_line();
        // Typed input shows on a terminal; piped input does not, so end its line.
        if (!state().screen || ::isatty(STDIN_FILENO) != 1) write_out(state().screen ? "\r\n" : "\n");
        return line;
    }
    return read_edited_line(LineEditor(terminal_text(prompt), completer));
}

void suspend_console() {
    if (!state().open) return;
    leave_raw_input();
    leave_screen();
}

void resume_console() {
    if (!state().open) return;
    enter_screen();
    enter_raw_input();
}
