#pragma once

#include <string>
#include <string_view>

// Only a to z change; digits, signs, blanks and bytes 128 to 255 stay as they are.
char upper_case(char c);
std::string upper_case(std::string_view text);
