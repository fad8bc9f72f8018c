// Names between the catalogue's code page 437 and the UTF-8 of files and
// terminals outside the program.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Every byte as the character its code shows on the screen.
std::string cp437ToUtf8(std::string_view cp437);

// UTF-8 text (a file's name) as the screen can show it: each character by
// its code-page-437 code, "?" for one that has none and for a byte that is
// no UTF-8.
std::string utf8ToCp437(std::string_view utf8);

// One character taken from UTF-8 text.
struct Utf8Character {
  char32_t character;
  size_t length;  // bytes it took, 1 to 4
};

// The character that starts at `text[position]`; nullopt for a malformed,
// overlong or truncated sequence or a surrogate.
std::optional<Utf8Character> decodeUtf8(std::string_view text, size_t position);
