#include "platform/default_editor.h"

std::string default_editor() { return "notepad.exe"; }
