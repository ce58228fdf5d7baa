#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "lsp/message_framing.h"

namespace {

// Every frame of a stream, each as its status and body.
std::vector<std::string> frames_of(const std::string& stream, std::size_t max_body = 100) {
    std::istringstream in(stream);
    std::vector<std::string> frames;
    for (;;) {
        const Frame frame = read_frame(in, max_body);
        switch (frame.status) {
            case FrameStatus::end_of_input: return frames;
            case FrameStatus::message: frames.push_back(frame.body); break;
            case FrameStatus::bad_header: frames.push_back("<bad header>"); break;
            case FrameStatus::bad_length: frames.push_back("<bad length>"); break;
            case FrameStatus::too_large: frames.push_back("<too large>"); break;
        }
    }
}

TEST(MessageFraming, ReadsEachBodyByItsLength) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
        {"Content-Length: 2\r\n\r\n{}Content-Length: 4\r\n\r\n[1,2]", {"{}", "[1,2"}},
        // The length counts bytes: a body may hold CR LF and UTF-8.
        {"Content-Length: 6\r\n\r\n\"\r\nЖ\"", {"\"\r\nЖ\""}},
        {"content-length:3\r\nContent-Type: application/vscode-jsonrpc; charset=utf-8\r\n\r\nabc", {"abc"}},
        {"Content-Type: x\r\nContent-Length: 1\n\nz", {"z"}},
        // A header without a usable length is refused, and the next message is read.
        {"Content-Type: x\r\n\r\nContent-Length: 1\r\n\r\nz", {"<bad header>", "z"}},
        {"Content-Length: 1x\r\n\r\nContent-Length: 1\r\n\r\nz", {"<bad length>", "z"}},
        {"Content-Length: -1\r\n\r\n", {"<bad length>"}},
        {std::string(5000, 'h') + "\r\n\r\nContent-Length: 1\r\n\r\nz", {"<bad header>", "z"}},
        {"X-Content-Length: 1\r\n\r\nContent-Length: 1\r\n\r\nz", {"<bad header>", "z"}},
        // A length that is never read as another: too long a line, past 64 bits, past any message.
        {"Content-Length: " + std::string(1100, '0') + "2\r\n\r\n{}Content-Length: 1\r\n\r\ny", {"<bad length>", "y"}},
        {"Content-Length: 18446744073709551616\r\n\r\n{}Content-Length: 1\r\n\r\nz", {"<bad length>", "z"}},
        {"Content-Length: 9223372036854775808\r\n\r\n{}Content-Length: 1\r\n\r\nz", {"<bad length>", "z"}},
        // The next header follows the body that could not be framed, also a long one, on its line.
        {"Content-Type: x\r\n\r\n{}\r\nContent-Length: 1\r\n\r\nz", {"<bad header>", "z"}},
        {"Content-Type: x\r\n\r\n" + std::string(3000, 'b') + "}content-length: 1\r\n\r\nz", {"<bad header>", "z"}},
        {"Content-Type: x\r\n\r\n" + std::string(1010, 'b') + "]Content-Length: 1\r\n\r\nz", {"<bad header>", "z"}},
        // A body over the limit is read past, not kept.
        {"Content-Length: 101\r\n\r\n" + std::string(101, 'x') + "Content-Length: 1\r\n\r\nz", {"<too large>", "z"}},
        // A stream that ends inside a message has no more messages.
        {"Content-Length: 10\r\n\r\nabc", {}},
        {"Content-Length: 10\r\n", {}},
        {"", {}},
    };
    for (const auto& [stream, expected] : cases) EXPECT_EQ(frames_of(stream), expected) << stream;
}

TEST(MessageFraming, WritesTheHeaderTheBaseProtocolNames) {
    std::ostringstream out;
    write_frame(out, "{\"a\":\"Ж\"}");
    EXPECT_EQ(out.str(), "Content-Length: 10\r\n\r\n{\"a\":\"Ж\"}");
    EXPECT_EQ(frames_of(out.str()), std::vector<std::string>{"{\"a\":\"Ж\"}"});
}

}  // namespace
