#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Reads a file's bytes, already in memory, front to back. Reads past the end
// give nothing, never undefined behaviour.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    bool at_end() const { return position_ >= bytes_.size(); }
    std::size_t remaining() const { return at_end() ? 0 : bytes_.size() - position_; }

    // The next byte, or -1 at the end.
    int peek() const { return at_end() ? -1 : static_cast<std::uint8_t>(bytes_[position_]); }
    int next() {
        const int b = peek();
        if (b >= 0) ++position_;
        return b;
    }
    // Passes over up to count bytes; fewer when the end comes first.
    void skip(std::size_t count) { position_ += count < remaining() ? count : remaining(); }

private:
    std::string_view bytes_;
    std::size_t position_ = 0;
};
