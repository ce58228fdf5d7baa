#include <windows.h>

#include <string>

#include "platform/message_box.h"

void message_box(std::string_view title, std::string_view text) {
    MessageBoxA(nullptr, std::string(text).c_str(), std::string(title).c_str(), MB_OK);
}
