#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/file.h"

std::FILE* open_for_update(const std::string& path) {
    // One call that creates a missing file without emptying an existing one.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0666);
    if (fd < 0) return nullptr;
    std::FILE* stream = ::fdopen(fd, "r+b");
    if (stream == nullptr) ::close(fd);
    return stream;
}

bool truncate_stream(std::FILE* stream, long long size) {
    const int fd = ::fileno(stream);
    struct stat info {};
    // A device or pipe has no length to cut.
    if (::fstat(fd, &info) == 0 && !S_ISREG(info.st_mode)) return true;
    return ::ftruncate(fd, static_cast<off_t>(size)) == 0;
}

bool rename_over(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()) == 0; }
