#include "platform/text_lines.h"

std::string read_text_line(ByteReader& reader) {
    std::string line;
    while (!reader.at_end()) {
        const int b = reader.next();
        if (b == '\n' || b == 0) break;
        if (b == '\r') {
            if (reader.peek() == '\n') reader.next();
            break;
        }
        line.push_back(static_cast<char>(b));
    }
    return line;
}

void append_text_line(std::string& out, std::string_view text) {
    out.append(text);
    out.append(kLineEnd);
}
