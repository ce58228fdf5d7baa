#pragma once

#include <string>

// The process's current directory, always ending with the platform's
// separator; empty when it cannot be found (it has been deleted).
std::string current_directory();
