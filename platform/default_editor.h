#pragma once

#include <string>

// The editor to use before the user has chosen one.
std::string default_editor();
