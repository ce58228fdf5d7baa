#include "platform/current_directory.h"

#include <filesystem>
#include <system_error>

std::string current_directory() {
    std::error_code error;
    std::string directory = std::filesystem::current_path(error).string();
    if (error || directory.empty()) return {};
    const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
    if (directory.back() != separator) directory.push_back(separator);
    return directory;
}
