#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What Tab offers for a typed text: the text to put in its place, and the
// choices to list when the text alone cannot say which one is meant.
struct LineCompletion {
    std::string text;
    std::vector<std::string> candidates;
};
using LineCompleter = std::function<LineCompletion(std::string_view typed)>;

// Turns key bytes into a line: typed characters are echoed, Backspace removes
// a whole character, Enter ends the line, escape sequences (arrows, function
// keys) are read whole and ignored, Ctrl-D on an empty line ends the input.
// What Tab completes comes from the disk: it is echoed as terminal text, so a
// name can never send a command to the terminal.
class LineEditor {
public:
    enum class State { editing, done, ended };

    explicit LineEditor(std::string prompt = {}, LineCompleter completer = {})
        : prompt_(std::move(prompt)), completer_(std::move(completer)) {}

    // Takes one byte and gives what to echo for it.
    std::string feed(unsigned char byte);

    State state() const { return state_; }
    // Typing beyond this many bytes is ignored.
    static constexpr std::size_t kMaxLength = 64 * 1024;
    const std::string& text() const { return text_; }

private:
    std::string complete();
    std::string erase_last_character();

    enum class Escape { none, started, sequence, one_more };
    std::string prompt_;
    LineCompleter completer_;
    std::string text_;
    State state_ = State::editing;
    Escape escape_ = Escape::none;
};
