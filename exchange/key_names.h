#pragma once

#include <cstdint>
#include <string>

// The calculator's own key labels for a step, in UTF-8 as the keyboard shows
// them: "ИП 5", "П a", "БП", "С/П", "В↑", "F sin", "К [x]", "К НОП". A code
// with no keys known gives its byte as "?F3".
std::string cyrillic_keys(std::uint8_t code);
