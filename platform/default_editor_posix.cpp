#include <cstdlib>
#include <initializer_list>

#include "platform/default_editor.h"

std::string default_editor() {
    for (const char* variable : {"VISUAL", "EDITOR"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return "vi";
}
