#pragma once

#include <string>
#include <string_view>

// The program as a C3 file in text form for the Calculators 3000 emulator:
// nine fixed lines whose Data line holds 210 code characters, the program's
// followed by "0" up to step 104.
std::string c3_file_text(std::string_view program_characters);

// Creates or replaces the file; false when it could not be written whole.
bool write_c3_file(const std::string& path, std::string_view program_characters);
