#include "lsp/incoming_messages.h"

#include <utility>

namespace {

// The reader's thread must not flush an output stream tied to its input (std::cin's std::cout) under the
// writer's hands.
std::istream& untied(std::istream& in) {
    in.tie(nullptr);
    return in;
}

}  // namespace

IncomingMessages::IncomingMessages(std::istream& in, std::size_t max_body)
    : shared_(std::make_shared<Shared>()), reader_([shared = shared_, &in = untied(in), max_body] {
          for (;;) {
              Frame frame = read_frame(in, max_body);
              const bool end = frame.status == FrameStatus::end_of_input;
              {
                  const std::lock_guard<std::mutex> lock(shared->mutex);
                  shared->frames.push_back(std::move(frame));
                  shared->ended = end;
              }
              shared->arrived.notify_one();
              if (end) return;
          }
      }) {}

IncomingMessages::~IncomingMessages() {
    bool ended;
    {
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        ended = shared_->ended;
    }
    if (ended)
        reader_.join();
    else
        reader_.detach();
}

Frame IncomingMessages::next() {
    std::unique_lock<std::mutex> lock(shared_->mutex);
    shared_->arrived.wait(lock, [this] { return !shared_->frames.empty(); });
    Frame frame = std::move(shared_->frames.front());
    shared_->frames.pop_front();
    return frame;
}

std::optional<Frame> IncomingMessages::next_if_any() {
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    if (shared_->frames.empty()) return std::nullopt;
    Frame frame = std::move(shared_->frames.front());
    shared_->frames.pop_front();
    return frame;
}
