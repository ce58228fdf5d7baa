#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <istream>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "lsp/message_framing.h"

// The client's messages, read from the stream on a thread of their own as
// they come, so that the server can work while none waits. The last frame
// is the end of input.
class IncomingMessages {
public:
    // The stream outlives this object (standard input does).
    IncomingMessages(std::istream& in, std::size_t max_body);
    // A reader that still waits for input is let go: it keeps what it shares
    // with this object, and the process ends without it.
    ~IncomingMessages();
    IncomingMessages(const IncomingMessages&) = delete;
    IncomingMessages& operator=(const IncomingMessages&) = delete;

    // The next frame, waiting for it.
    Frame next();
    // The next frame when one has come, else nothing at once.
    std::optional<Frame> next_if_any();

private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable arrived;
        std::deque<Frame> frames;
        bool ended = false;  // the reader has put the end of input
    };

    std::shared_ptr<Shared> shared_;
    std::thread reader_;
};
