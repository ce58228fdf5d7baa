#pragma once

#include <string>

// The process's current directory, always ending with the platform's separator.
std::string current_directory();
