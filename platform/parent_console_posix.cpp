#include "platform/parent_console.h"

void attach_to_parent_console() {}
