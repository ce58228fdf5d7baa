#include <io.h>
#include <windows.h>

#include <cerrno>

#include "platform/file.h"

std::FILE* open_stream(const std::string& path, FileMode mode) {
    switch (mode) {
        case FileMode::read:
            return std::fopen(path.c_str(), "rb");
        case FileMode::write:
            return std::fopen(path.c_str(), "wb");
        case FileMode::update: {
            // Keep an existing file's contents; create a missing one.
            std::FILE* stream = std::fopen(path.c_str(), "r+b");
            if (stream == nullptr && errno == ENOENT) stream = std::fopen(path.c_str(), "w+b");
            return stream;
        }
    }
    return nullptr;
}

bool truncate_stream(std::FILE* stream, long long size) {
    const int fd = _fileno(stream);
    // A device such as NUL has no length to cut.
    if (GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(fd))) != FILE_TYPE_DISK) return true;
    return _chsize_s(fd, size) == 0;
}
