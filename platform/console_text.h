#pragma once

#include <string>
#include <string_view>

// What a text looks like on a UTF-8 terminal. Valid UTF-8 (a user's path) is
// kept; any other text is single-byte code page 437, each byte drawn as its
// glyph (the banner box). Control bytes are always drawn as their glyphs, so
// bytes from a file can never reach the terminal as a command.
std::string terminal_text(std::string_view text);

// The first columns characters of a UTF-8 text (a character is a code point).
std::string cut_to_columns(std::string_view text, std::size_t columns);

// The glyph of one code page 437 byte, as UTF-8.
std::string cp437_glyph(unsigned char byte);

// Select Graphic Rendition for a console colour pair, 0 to 15 each, in the
// console's numbering (bit 1 blue, bit 2 green, bit 4 red, bit 8 bright).
std::string ansi_color_sequence(int foreground, int background);
