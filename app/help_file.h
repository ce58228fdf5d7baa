#pragma once

#include <string>

// The user guide that menu choice 6 writes and opens: 239 lines, each ended
// with CR LF, single-byte text (one 0xB2, the superscript two of code page 1252).
std::string help_text();

// Creates or empties the file and writes the guide; false when it cannot.
bool write_help_file(const std::string& path);
