#pragma once

#include <string>
#include <vector>

// The word written count times, each followed by a blank.
inline std::string repeated(const std::string& word, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += word + " ";
    return text;
}

// count NOP steps.
inline std::string nops(int count) { return repeated("NOP", count); }

// The lines, each ended with CR LF.
inline std::string crlf_lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}
