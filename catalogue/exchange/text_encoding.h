// The encodings spreadsheets save text in, turned into the UTF-8 the
// readers work on, and UTF-8 turned into what another program wants to
// open.  The conversions are glibc's iconv.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/expected.h"

// How the bytes of a file are to be read.
enum class TextEncoding {
  Guess,  // a byte-order mark says it; else UTF-8 when the bytes are valid UTF-8, Windows-1252 otherwise
  Utf8,
  Cp1252,
};

// The encoding a --codifica value names ("utf-8", "utf8", "cp1252",
// "windows-1252", any case); nullopt for another.
std::optional<TextEncoding> encodingNamed(std::string_view name);

// A file's bytes as UTF-8.
struct DecodedText {
  std::string utf8;  // without any byte-order mark
  std::string read;  // the encoding taken: "UTF-8", "UTF-16", "Windows-1252"
};

// Why they cannot be, with the fix ("...: salvare come CSV UTF-8").
struct UndecodedText {
  std::string why;
  int line = 0;  // of the first byte that is no text in the encoding
};

// `bytes` read as `encoding` says: a UTF-8 byte-order mark is dropped, one
// of UTF-16 (either order) makes the text UTF-16 whatever is asked.  Fails
// with why and where.
Expected<DecodedText, UndecodedText> decodeText(std::string_view bytes, TextEncoding encoding);

// `utf8` in Windows-1252; fails with the first character (its UTF-8) that
// has no code there.
Expected<std::string, std::string> toCp1252(std::string_view utf8);
