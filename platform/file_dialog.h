#pragma once

#include <string>
#include <string_view>

// Asks for a file, existing or not, in a folder that exists. The pattern holds
// description and filter pairs separated by "|". Gives the full path, or the
// empty text when the user cancels.
std::string open_file_dialog(std::string_view title, std::string_view pattern);
