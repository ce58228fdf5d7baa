#pragma once

#include <string>
#include <string_view>

// Path pieces as the menu and the messages use them. Both "/" and "\" separate
// folders on every platform, so a path typed for Windows reads the same here.

// The text after the last separator; a leading double quote is skipped and a
// later one ends the result.
std::string file_part(std::string_view path);

// The text up to and including the last separator, a leading double quote
// skipped; empty when there is no separator.
std::string path_part(std::string_view path);

// Searching back from the end (not past a separator), the text after the first
// dot met, up to a double quote; empty when no dot is met.
std::string extension_part(std::string_view path);

// A program path as stored in the settings, perhaps in double quotes because it
// holds blanks: the path inside them.
std::string unquoted_program(std::string_view program);
