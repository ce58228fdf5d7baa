#include "platform/command_line.h"

std::vector<std::string> split_command_line(std::string_view command_line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < command_line.size()) {
        if (command_line[i] == ' ') {
            ++i;
            continue;
        }
        std::string word;
        if (command_line[i] == '"') {
            const auto close = command_line.find('"', i + 1);
            const auto end = close == std::string_view::npos ? command_line.size() : close;
            word = command_line.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            const auto blank = command_line.find(' ', i);
            const auto end = blank == std::string_view::npos ? command_line.size() : blank;
            word = command_line.substr(i, end - i);
            i = end;
        }
        words.push_back(std::move(word));
    }
    if (!words.empty()) words.erase(words.begin());
    return words;
}
