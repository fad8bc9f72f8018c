/*
 * Converts text character by character through Unicode code points, with a strict UTF-8 decoder
 * for the way back to code page 437.
 */
#include "catalogue/exchange/cp437_text.h"

#include <cstdint>

#include "console/screen/cp437.h"

std::string cp437ToUtf8(std::string_view cp437) {
  std::string text;
  for (char byte : cp437) appendUtf8(text, cp437ToUnicode(static_cast<uint8_t>(byte)));
  return text;
}

// `position` must lie inside the text, since the lead byte is read unchecked. For C3 A8 the lead
// gives 3, and 3 * 64 + 0x28 makes 0xE8, "è".
std::optional<Utf8Character> decodeUtf8(std::string_view text, size_t position) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[position + i]); };
  const uint8_t lead = byte(0);
  if (lead < 0x80) return Utf8Character{lead, 1};
  size_t length;
  char32_t c;
  char32_t smallest;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, c = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, c = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, c = lead & 0x07, smallest = 0x10000;
  } else {
    return std::nullopt;
  }
  if (position + length > text.size()) return std::nullopt;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (byte(i) & 0x3F);
  }
  // `smallest` rejects overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must
  // reach.
  if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  return Utf8Character{c, length};
}

std::string utf8ToCp437(std::string_view utf8) {
  std::string shown;
  for (size_t i = 0; i < utf8.size();) {
    const std::optional<Utf8Character> c = decodeUtf8(utf8, i);
    const std::optional<uint8_t> code = c ? unicodeToCp437(c->character) : std::nullopt;
    // Codes below 32 would act on the screen as control bytes.
    shown += code && *code >= 32 ? static_cast<char>(*code) : '?';
    // A malformed sequence is passed one byte at a time, so a valid character right after it is
    // still found.
    i += c ? c->length : 1;
  }
  return shown;
}
