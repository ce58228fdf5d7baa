#include "support/device_node.h"

bool make_character_device(const std::string&, unsigned, unsigned) { return false; }
