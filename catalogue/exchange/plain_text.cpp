/*
 * Steps through text one UTF-8 character at a time and applies one control-character test in two
 * ways: whyNotPlainText stops at the first offender and reports it, while terminalSafe carries on
 * and escapes it.
 */
#include "catalogue/exchange/plain_text.h"

#include <cstdio>
#include <optional>

#include "catalogue/exchange/cp437_text.h"

namespace {

bool isControl(char32_t c) { return (c < 0x20 && c != '\t') || c == 0x7F || (c >= 0x80 && c < 0xA0); }

}  // namespace

std::string whyNotPlainText(std::string_view cell) {
  for (size_t i = 0; i < cell.size();) {
    const std::optional<Utf8Character> decoded = decodeUtf8(cell, i);
    if (!decoded) return "non è testo UTF-8";
    if (isControl(decoded->character)) {
      char code[8];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(decoded->character));
      return std::string("contiene il carattere di controllo ") + code;
    }
    i += decoded->length;
  }
  return "";
}

std::string terminalSafe(std::string_view text) {
  std::string shown;
  for (size_t i = 0; i < text.size();) {
    const std::optional<Utf8Character> decoded = decodeUtf8(text, i);
    // A tab too: in a message it would move the text out of line.
    if (decoded && decoded->character != '\t' && !isControl(decoded->character)) {
      shown.append(text.substr(i, decoded->length));
      i += decoded->length;
    } else {
      char escaped[5];
      // The cast keeps a byte above 7F from being sign-extended past two hex digits; four
      // characters and the terminator fill the buffer.
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(text[i]));
      shown += escaped;
      // Advances one byte, not one character: U+0085 comes out as \xC2\x85, its second byte
      // failing to decode alone.
      ++i;
    }
  }
  return shown;
}
