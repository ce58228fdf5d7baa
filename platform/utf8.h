#pragma once

#include <string>

// Appends the UTF-8 form of a code point below U+10000.
void append_utf8(std::string& out, char32_t c);
