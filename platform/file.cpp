#include "platform/file.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

std::FILE* open_stream(const std::string& path, FileMode mode) {
    switch (mode) {
        case FileMode::read: return std::fopen(path.c_str(), "rb");
        case FileMode::write: return std::fopen(path.c_str(), "wb");
        case FileMode::update: return open_for_update(path);
    }
    return nullptr;
}

std::vector<File*>& open_files() {
    static std::vector<File*> files;
    return files;
}

}  // namespace

std::unique_ptr<File> File::open(const std::string& path, FileMode mode) {
    if (path.empty()) return nullptr;
    // Written through one of this process's descriptors, the bytes go where it
    // stands: nothing before them is rewound over or cut.
    if (const int fd = mode == FileMode::read ? -1 : descriptor_named(path); fd >= 0) {
        std::FILE* stream = open_descriptor(fd);
        if (stream == nullptr) return nullptr;
        auto file = std::unique_ptr<File>(new File(stream));
        file->through_descriptor_ = true;
        return file;
    }
    std::FILE* stream = open_stream(path, mode);
    if (stream == nullptr) return nullptr;
    return std::unique_ptr<File>(new File(stream));
}

File::File(std::FILE* stream) : stream_(stream) { open_files().push_back(this); }

File::~File() { close(); }

bool File::read_all(std::string& bytes, std::size_t max_bytes) {
    bytes.clear();
    if (stream_ == nullptr) return false;
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, stream_)) > 0) {
        // An endless device (/dev/zero) or a huge file: stop before memory runs out.
        if (got > max_bytes - bytes.size()) {
            bytes.clear();
            return false;
        }
        bytes.append(buffer, got);
    }
    return std::ferror(stream_) == 0;
}

bool File::write(std::string_view bytes) {
    if (stream_ == nullptr) return false;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) failed_ = true;
    return !failed_;
}

bool File::rewind() {
    if (stream_ == nullptr) return false;
    if (through_descriptor_) return true;
    return std::fseek(stream_, 0, SEEK_SET) == 0;
}

bool File::cut_here() {
    if (stream_ == nullptr || std::fflush(stream_) != 0) return false;
    if (through_descriptor_) return true;
    const long position = std::ftell(stream_);
    return position >= 0 && truncate_stream(stream_, position);
}

bool File::close() {
    if (stream_ == nullptr) return !failed_;
    if (std::fflush(stream_) != 0 || std::ferror(stream_) != 0) failed_ = true;
    if (std::fclose(stream_) != 0) failed_ = true;
    stream_ = nullptr;
    auto& files = open_files();
    files.erase(std::remove(files.begin(), files.end(), this), files.end());
    return !failed_;
}

void close_all_open_files() {
    // close() takes each file off the list, so always close the first one left.
    while (!open_files().empty()) open_files().front()->close();
}

bool read_whole_file(const std::string& path, std::string& bytes, std::size_t max_bytes) {
    auto file = File::open(path, FileMode::read);
    return file && file->read_all(bytes, max_bytes) && file->close();
}

bool write_whole_file(const std::string& path, std::string_view bytes) {
    auto file = File::open(path, FileMode::write);
    if (!file) return false;
    file->write(bytes);
    return file->close();
}

bool replace_file_whole(const std::string& path, std::string_view bytes) {
    std::error_code error;
    return replace_file_whole(path, bytes, error);
}

bool same_file(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    std::error_code error;
    const bool same = std::filesystem::equivalent(a, b, error);
    return !error && same;
}

bool path_exists(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::exists(path, error);
}
