#pragma once

#include <string>

// A character device node at path (major, minor as Linux numbers them: 1 3 is
// null, 1 7 is full), so that a test writes to a device of its own folder,
// never to one of the machine. False where this user may make none, and on
// Windows, which has no device nodes.
bool make_character_device(const std::string& path, unsigned major, unsigned minor);
