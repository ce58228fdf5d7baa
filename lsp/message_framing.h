#pragma once

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

// The base protocol of a language server: each message is a header block
// ("Content-Length: N", other fields ignored, an empty line) and N bytes of JSON.
// After a header that gives no length the reader cannot know where the body
// ends: it takes up again at the next "Content-Length:" it meets, also one
// that follows the body on the same line.

enum class FrameStatus {
    message,       // body holds the JSON
    end_of_input,  // the stream ended between messages
    bad_header,    // no Content-Length; the header block was skipped
    bad_length,    // a Content-Length that is no number of bytes, or one no message could have
    too_large,     // the body was longer than allowed and was skipped
};

// Bodies up to this length are read past when they are too large; a longer
// length is taken for a broken header.
inline constexpr std::size_t kMaxSkippedBody = std::size_t{1} << 30;

struct Frame {
    FrameStatus status = FrameStatus::end_of_input;
    std::string body;
};

// Reads the next message; a body longer than max_body (up to kMaxSkippedBody) is read past, not kept.
Frame read_frame(std::istream& in, std::size_t max_body);

// Writes one message and flushes it, so that the client sees it at once.
void write_frame(std::ostream& out, std::string_view body);
