#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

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
    static std::unique_ptr<File> open(const std::string& path, FileMode mode);
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool read_all(std::string& bytes);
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
};

// Flushes and closes every File still open.
void close_all_open_files();

bool read_whole_file(const std::string& path, std::string& bytes);
// Creates or empties the file and writes the bytes; false when any of it failed.
bool write_whole_file(const std::string& path, std::string_view bytes);
// True when both paths exist and name the same file (links and relative names included).
bool same_file(const std::string& a, const std::string& b);

// Implemented once per platform: read and write, created when missing, kept when not.
std::FILE* open_for_update(const std::string& path);
bool truncate_stream(std::FILE* stream, long long size);
