#include <windows.h>
#include <io.h>

#include <cerrno>

#include "platform/file.h"

namespace {

std::error_code last_error() { return {static_cast<int>(GetLastError()), std::system_category()}; }

std::string folder_of(const std::string& path) {
    const auto separator = path.find_last_of("/\\");
    return separator == std::string::npos ? std::string(".") : path.substr(0, separator + 1);
}

bool write_handle(HANDLE handle, std::string_view bytes, std::error_code& error) {
    while (!bytes.empty()) {
        const DWORD chunk = bytes.size() < (1u << 30) ? static_cast<DWORD>(bytes.size()) : (1u << 30);
        DWORD written = 0;
        if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr) || written == 0) {
            error = last_error();
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

bool write_new_file(const std::string& path, std::string_view bytes, std::error_code& error) {
    const HANDLE file =
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = last_error();
        return false;
    }
    const bool written = write_handle(file, bytes, error);
    if (!CloseHandle(file) && !error) error = last_error();
    return written && !error;
}

// The old file's attributes (hidden, archive, ...) go over to the new one.
bool rename_over(const std::string& from, const std::string& to, std::error_code& error) {
    const DWORD attributes = GetFileAttributesA(to.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) SetFileAttributesA(from.c_str(), attributes);
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    error = last_error();
    return false;
}

bool file_identity(HANDLE handle, BY_HANDLE_FILE_INFORMATION& info) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileInformationByHandle(handle, &info);
}

}  // namespace

std::FILE* open_for_update(const std::string& path) {
    // Keep an existing file's contents; create a missing one.
    std::FILE* stream = std::fopen(path.c_str(), "r+b");
    if (stream == nullptr && errno == ENOENT) stream = std::fopen(path.c_str(), "w+b");
    return stream;
}

// Windows names no descriptors by path.
int descriptor_named(const std::string&) { return -1; }

std::FILE* open_descriptor(int) { return nullptr; }

bool truncate_stream(std::FILE* stream, long long size) {
    const int fd = _fileno(stream);
    // A device such as NUL has no length to cut.
    if (GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(fd))) != FILE_TYPE_DISK) return true;
    return _chsize_s(fd, size) == 0;
}

bool replace_file_whole(const std::string& path, std::string_view bytes, std::error_code& error) {
    error.clear();
    if (path.empty()) {
        error = std::make_error_code(std::errc::no_such_file_or_directory);
        return false;
    }
    // An existing name that cannot be written (a read-only file, a folder) stays as it is; a
    // device such as NUL or a pipe gets the bytes itself.
    const HANDLE existing = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (existing == INVALID_HANDLE_VALUE) {
        const DWORD why = GetLastError();
        if (why != ERROR_FILE_NOT_FOUND) {
            error = {static_cast<int>(why), std::system_category()};
            return false;
        }
    } else {
        const bool device = GetFileType(existing) != FILE_TYPE_DISK;
        const bool written = device && write_handle(existing, bytes, error);
        CloseHandle(existing);
        if (device) return written;
    }
    char fresh[MAX_PATH];
    if (GetTempFileNameA(folder_of(path).c_str(), "bmk", 0, fresh) == 0) {
        error = last_error();
        return false;
    }
    if (write_new_file(fresh, bytes, error) && rename_over(fresh, path, error)) return true;
    DeleteFileA(fresh);
    return false;
}

bool is_standard_input(const std::string& path) {
    BY_HANDLE_FILE_INFORMATION input{}, file{};
    if (path.empty() || !file_identity(GetStdHandle(STD_INPUT_HANDLE), input)) return false;
    const HANDLE handle = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    const bool known = file_identity(handle, file);
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    return known && input.dwVolumeSerialNumber == file.dwVolumeSerialNumber &&
           input.nFileIndexHigh == file.nFileIndexHigh && input.nFileIndexLow == file.nFileIndexLow;
}
