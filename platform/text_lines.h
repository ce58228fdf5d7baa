#pragma once

#include <string>
#include <string_view>

#include "platform/byte_reader.h"

// A line ends at CR, LF, CR LF, a zero byte or the end of the bytes; the ending
// is consumed and is not part of the text. At the end the text is empty.
std::string read_text_line(ByteReader& reader);

// Every line this program writes ends with CR LF, on every platform.
inline constexpr std::string_view kLineEnd = "\r\n";
void append_text_line(std::string& out, std::string_view text);
