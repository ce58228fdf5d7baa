#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

// The three ways this program opens a file.
enum class FileMode {
    read,    // an existing file, others may read it too
    update,  // read and write, created when missing, old contents kept until cut
    write,   // created, or emptied when it exists
};

// An open file. Every open File is known to close_all_open_files, so that the
// process can end at any moment without losing what was written.
class File {
public:
    // A path naming an open descriptor of this process (descriptor_named) is
    // written through it: rewind and cut_here then keep what it holds.
    static std::unique_ptr<File> open(const std::string& path, FileMode mode);
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // False when the file holds more than max_bytes: such a file is unreadable.
    bool read_all(std::string& bytes, std::size_t max_bytes);
    // A failed write is remembered, so that close reports it.
    bool write(std::string_view bytes);
    bool rewind();
    // Cuts the file at the current position (nothing of older, longer contents stays).
    bool cut_here();
    // Writes out what is buffered and closes; false when any write failed.
    bool close();

private:
    explicit File(std::FILE* stream);
    std::FILE* stream_;
    bool failed_ = false;
    bool through_descriptor_ = false;  // rewinding and cutting leave what stands before it
};

// Flushes and closes every File still open.
void close_all_open_files();

// Far above any real file: sources and C3 files, and settings or command files.
inline constexpr std::size_t kMaxProgramFileBytes = 8u << 20;
inline constexpr std::size_t kMaxSettingsFileBytes = 64u << 10;

// False when the file cannot be opened or read, or holds more than max_bytes.
bool read_whole_file(const std::string& path, std::string& bytes, std::size_t max_bytes = kMaxProgramFileBytes);
// Creates or empties the file and writes the bytes; false when any of it failed.
bool write_whole_file(const std::string& path, std::string_view bytes);
// Writes an output whole. A regular file, or a name that does not exist yet, is
// written to a fresh file made beside it and renamed over it, so that a failure
// leaves the old file whole; the new file keeps the old one's mode (and its
// owner, where this process may give it away), and a write-protected file is
// refused. A device, a FIFO or another special file is written in place. A
// name of one of this process's open descriptors (/proc/self/fd/N, /dev/fd/N,
// /dev/stdout, /dev/stderr) is written through that descriptor, where it
// stands or at its end when it appends. A symbolic link is followed: its target
// is written. False with the cause when any of it failed.
bool replace_file_whole(const std::string& path, std::string_view bytes, std::error_code& error);
bool replace_file_whole(const std::string& path, std::string_view bytes);
// True when both paths exist and name the same file (links and relative names included).
bool same_file(const std::string& a, const std::string& b);
// True when something (a file, a folder, a device) has this name.
bool path_exists(const std::string& path);
// True when path names the file this process reads as its standard input.
bool is_standard_input(const std::string& path);

// Implemented once per platform: read and write, created when missing, kept when not.
std::FILE* open_for_update(const std::string& path);
// The open descriptor of this process that path names, or -1 (always -1 where
// the system has no such names).
int descriptor_named(const std::string& path);
// A stream that writes through a copy of the descriptor, or nullptr.
std::FILE* open_descriptor(int fd);
bool truncate_stream(std::FILE* stream, long long size);
