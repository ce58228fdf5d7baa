#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <vector>

#include "platform/file.h"

namespace {

std::error_code last_error() { return {errno, std::generic_category()}; }

std::string folder_of(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The name a path leads to once its symbolic links are followed, also when the
// last one points to a name that does not exist yet.
bool followed_path(const std::string& path, std::string& target, std::error_code& error) {
    target = path;
    for (int links = 0; links < 40; ++links) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0) {
            if (errno == ENOENT) return true;
            error = last_error();
            return false;
        }
        if (!S_ISLNK(info.st_mode)) return true;
        std::vector<char> link(PATH_MAX + 1);
        const ssize_t length = ::readlink(target.c_str(), link.data(), link.size() - 1);
        if (length < 0) {
            error = last_error();
            return false;
        }
        const std::string points_to(link.data(), static_cast<std::size_t>(length));
        target = points_to.starts_with('/') ? points_to : folder_of(target) + "/" + points_to;
    }
    error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return false;
}

bool same_folder(const std::string& a, const char* b) {
    struct stat first {
    }, second{};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// The descriptor a name stands for when it is an entry of this process's
// descriptor folder (/proc/self/fd/N, /dev/fd/N), else -1.
int descriptor_entry(const std::string& name) {
    const auto slash = name.find_last_of('/');
    const std::string number = slash == std::string::npos ? name : name.substr(slash + 1);
    if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos) return -1;
    const std::string folder = folder_of(name);
    if (!same_folder(folder, "/proc/self/fd") && !same_folder(folder, "/dev/fd")) return -1;
    return std::stoi(number);
}

bool write_all(int fd, std::string_view bytes, std::error_code& error) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            error = written < 0 ? last_error() : std::make_error_code(std::errc::io_error);
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool close_checked(int fd, std::error_code& error) {
    if (::close(fd) == 0) return true;
    if (!error) error = last_error();
    return false;
}

// A device or FIFO has no file beside it to take its place: it gets the bytes itself.
bool write_in_place(const std::string& path, std::string_view bytes, std::error_code& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY);
    if (fd < 0) {
        error = last_error();
        return false;
    }
    const bool written = write_all(fd, bytes, error);
    return close_checked(fd, error) && written;
}

// An open descriptor keeps its own position and append mode: it gets the
// bytes where it stands, as a shell's redirection would give them.
bool write_through_descriptor(int fd, std::string_view bytes, std::error_code& error) {
    // What this process buffered for the same descriptor goes first.
    std::fflush(nullptr);
    return write_all(fd, bytes, error);
}

mode_t mode_of_new_files() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Writes a fresh file beside path and renames it over path.
bool write_beside_and_rename(const std::string& path, const struct stat* old, std::string_view bytes,
                             std::error_code& error) {
    // A write-protected file stays as it is, as an in-place write would leave it.
    if (old != nullptr && ::access(path.c_str(), W_OK) != 0) {
        error = last_error();
        return false;
    }
    const auto slash = path.find_last_of('/');
    std::string fresh =
        (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + ".brindlemark-XXXXXX";
    const int fd = ::mkstemp(fresh.data());
    if (fd < 0) {
        error = last_error();
        return false;
    }
    bool ok = write_all(fd, bytes, error);
    if (ok && ::fchmod(fd, old != nullptr ? old->st_mode & 07777 : mode_of_new_files()) != 0) {
        error = last_error();
        ok = false;
    }
    // The old owner where this process may give the file away (root may); else it stays ours.
    if (ok && old != nullptr && (old->st_uid != ::geteuid() || old->st_gid != ::getegid()))
        static_cast<void>(!::fchown(fd, old->st_uid, old->st_gid));
    ok = close_checked(fd, error) && ok;
    if (ok && ::rename(fresh.c_str(), path.c_str()) != 0) {
        error = last_error();
        ok = false;
    }
    if (!ok) ::unlink(fresh.c_str());
    return ok;
}

}  // namespace

std::FILE* open_for_update(const std::string& path) {
    // One call that creates a missing file without emptying an existing one.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0666);
    if (fd < 0) return nullptr;
    std::FILE* stream = ::fdopen(fd, "r+b");
    if (stream == nullptr) ::close(fd);
    return stream;
}

int descriptor_named(const std::string& path) {
    std::string name = path;
    for (int links = 0; links < 40; ++links) {
        if (const int fd = descriptor_entry(name); fd >= 0) return ::fcntl(fd, F_GETFD) == -1 ? -1 : fd;
        struct stat info {};
        if (::lstat(name.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return -1;
        std::vector<char> link(PATH_MAX + 1);
        const ssize_t length = ::readlink(name.c_str(), link.data(), link.size() - 1);
        if (length < 0) return -1;
        const std::string points_to(link.data(), static_cast<std::size_t>(length));
        name = points_to.starts_with('/') ? points_to : folder_of(name) + "/" + points_to;
    }
    return -1;
}

std::FILE* open_descriptor(int fd) {
    const int copy = ::dup(fd);
    if (copy < 0) return nullptr;
    std::FILE* stream = ::fdopen(copy, "wb");
    if (stream == nullptr) ::close(copy);
    return stream;
}

bool truncate_stream(std::FILE* stream, long long size) {
    const int fd = ::fileno(stream);
    struct stat info {};
    // A device or pipe has no length to cut.
    if (::fstat(fd, &info) == 0 && !S_ISREG(info.st_mode)) return true;
    return ::ftruncate(fd, static_cast<off_t>(size)) == 0;
}

bool replace_file_whole(const std::string& path, std::string_view bytes, std::error_code& error) {
    error.clear();
    if (path.empty()) {
        error = std::make_error_code(std::errc::no_such_file_or_directory);
        return false;
    }
    // A descriptor of this process (/proc/self/fd/N, /dev/stdout) is written
    // through, never replaced: the file behind it may have no name left.
    if (const int fd = descriptor_named(path); fd >= 0) return write_through_descriptor(fd, bytes, error);
    // What the name leads to, links followed by the system: a pipe, terminal or
    // device (/dev/stdout among them) is written in place, even where no path leads to it.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return write_in_place(path, bytes, error);
    std::string target;
    if (!followed_path(path, target, error)) return false;
    if (::stat(target.c_str(), &info) != 0) {
        if (errno != ENOENT) {
            error = last_error();
            return false;
        }
        return write_beside_and_rename(target, nullptr, bytes, error);
    }
    if (!S_ISREG(info.st_mode)) return write_in_place(target, bytes, error);
    return write_beside_and_rename(target, &info, bytes, error);
}

bool is_standard_input(const std::string& path) {
    struct stat input {
    }, file{};
    if (path.empty() || ::fstat(STDIN_FILENO, &input) != 0 || ::stat(path.c_str(), &file) != 0) return false;
    return input.st_dev == file.st_dev && input.st_ino == file.st_ino;
}
