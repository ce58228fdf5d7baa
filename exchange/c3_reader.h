#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Receives the reader's progress lines ("-> Binary file detected", ...).
using C3Progress = std::function<void(std::string_view line)>;

// The program's code string in the bytes of a C3 file, binary or text form, or nothing.
std::optional<std::string> read_c3_program(std::string_view bytes, const C3Progress& progress = {});
