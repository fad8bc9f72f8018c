// Code page 437, the character set of the program's screen and keyboard, and
// its meeting point with the Unicode of a modern terminal.
//
// Every one of the 256 codes has a glyph on the screen, the codes below 32
// and 127 included (the console acts on a few of them before they are stored,
// but a stored cell is always shown as its glyph).  Code 0 shows as a blank.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The Unicode character that shows `code` (U+0020 for code 0).
char32_t cp437ToUnicode(uint8_t code);

// The code of a typed Unicode character: printable ASCII as itself, the
// accented letters, symbols and drawing characters of codes 128-255 as their
// code.  Nothing for a character code page 437 has no code for, and nothing
// for the controls (C0, DEL, C1) or the pictures of codes 1-31 and 127, which
// the keyboard never delivers as characters.
std::optional<uint8_t> unicodeToCp437(char32_t character);

// Appends `character` to `text` as UTF-8 (one to four bytes).
void appendUtf8(std::string& text, char32_t character);

// A plain ASCII character that stands for `code` where the terminal can show
// nothing else: accented letters lose their accent, lines become + - | =,
// shades become #.  Always printable (32-126).
char cp437ToAscii(uint8_t code);
