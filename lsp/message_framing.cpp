#include "lsp/message_framing.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "platform/text_case.h"

namespace {

constexpr std::string_view kContentLength = "CONTENT-LENGTH:";
// A header line is kept up to this length at its start and at its end; a
// Content-Length line longer than this is refused, never cut.
constexpr std::size_t kMaxHeaderLine = 1024;

// One header line without its line end. A longer line keeps its start and its
// last bytes, where the header of the next message may follow a body.
struct HeaderLine {
    std::string start;
    std::string end;
    bool overlong = false;
};

// False when the stream has ended.
bool read_header_line(std::istream& in, HeaderLine& line) {
    line = HeaderLine{};
    std::streambuf& buffer = *in.rdbuf();
    for (;;) {
        const int c = buffer.sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return false;
        }
        if (c == '\n') break;
        if (line.start.size() < kMaxHeaderLine) {
            line.start.push_back(static_cast<char>(c));
            continue;
        }
        line.overlong = true;
        line.end.push_back(static_cast<char>(c));
        if (line.end.size() >= 2 * kMaxHeaderLine) line.end.erase(0, kMaxHeaderLine);
    }
    std::string& last = line.overlong ? line.end : line.start;
    if (!last.empty() && last.back() == '\r') last.pop_back();
    return true;
}

bool empty(const HeaderLine& line) { return line.start.empty() && !line.overlong; }

bool is_token_character(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// Where the Content-Length field starts in the text: at its start, or after
// what is left of a body that could not be framed.
std::size_t field_start(const std::string& text) {
    const std::string upper = upper_case(text);
    for (std::size_t at = upper.find(kContentLength); at != std::string::npos; at = upper.find(kContentLength, at + 1))
        if (at == 0 || !is_token_character(upper[at - 1])) return at;
    return std::string::npos;
}

enum class LengthField { none, valid, invalid };

LengthField content_length(const HeaderLine& line, std::size_t& length) {
    if (line.overlong && upper_case(line.start.substr(0, kContentLength.size())) == kContentLength)
        return LengthField::invalid;
    const std::string text = line.overlong ? line.start + line.end : line.start;
    const std::size_t at = field_start(text);
    if (at == std::string::npos) return LengthField::none;
    std::string_view value(text);
    value.remove_prefix(at + kContentLength.size());
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
    if (value.empty() || error != std::errc() || end != value.data() + value.size()) return LengthField::invalid;
    return LengthField::valid;
}

void skip_bytes(std::istream& in, std::size_t count) {
    std::array<char, 65536> buffer;
    while (count > 0 && in) {
        const std::size_t chunk = std::min(count, buffer.size());
        in.read(buffer.data(), static_cast<std::streamsize>(chunk));
        count -= static_cast<std::size_t>(in.gcount());
        if (in.gcount() == 0) break;
    }
}

}  // namespace

Frame read_frame(std::istream& in, std::size_t max_body) {
    HeaderLine line;
    // Blank lines between messages are no header.
    do {
        if (!read_header_line(in, line)) return Frame{FrameStatus::end_of_input, {}};
    } while (empty(line));

    std::optional<std::size_t> length;
    bool invalid = false;
    while (!empty(line)) {
        std::size_t value = 0;
        switch (content_length(line, value)) {
            case LengthField::valid: length = value; break;
            case LengthField::invalid: invalid = true; break;
            case LengthField::none: break;
        }
        if (!read_header_line(in, line)) return Frame{FrameStatus::end_of_input, {}};
    }
    if (invalid || (length && *length > kMaxSkippedBody)) return Frame{FrameStatus::bad_length, {}};
    if (!length) return Frame{FrameStatus::bad_header, {}};
    if (*length > max_body) {
        skip_bytes(in, *length);
        return Frame{FrameStatus::too_large, {}};
    }
    Frame frame{FrameStatus::message, std::string(*length, '\0')};
    in.read(frame.body.data(), static_cast<std::streamsize>(*length));
    if (static_cast<std::size_t>(in.gcount()) != *length) return Frame{FrameStatus::end_of_input, {}};
    return frame;
}

void write_frame(std::ostream& out, std::string_view body) {
    out << "Content-Length: " << body.size() << "\r\n\r\n";
    out.write(body.data(), static_cast<std::streamsize>(body.size()));
    out.flush();
}
