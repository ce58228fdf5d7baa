#include <io.h>
#include <windows.h>

#include <cerrno>

#include "platform/file.h"

std::FILE* open_for_update(const std::string& path) {
    // Keep an existing file's contents; create a missing one.
    std::FILE* stream = std::fopen(path.c_str(), "r+b");
    if (stream == nullptr && errno == ENOENT) stream = std::fopen(path.c_str(), "w+b");
    return stream;
}

bool truncate_stream(std::FILE* stream, long long size) {
    const int fd = _fileno(stream);
    // A device such as NUL has no length to cut.
    if (GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(fd))) != FILE_TYPE_DISK) return true;
    return _chsize_s(fd, size) == 0;
}
