#pragma once

#include <string_view>

// A modal message with one OK button. Without a console (batch mode) there is
// nobody to press it: the title and text go to the error output as one line.
void message_box(std::string_view title, std::string_view text);
