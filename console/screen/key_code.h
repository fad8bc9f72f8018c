// A key as the keyboard delivers it: nothing, one code page 437 byte, or the
// byte 0 followed by the scan code of an extended key.
#pragma once

#include <cstdint>
#include <string>

namespace ScanCode {
constexpr uint8_t Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80, PgDn = 81, Ins = 82,
                  Del = 83, F1 = 59, F10 = 68;
}

namespace KeyChar {
constexpr uint8_t Backspace = 8, Tab = 9, Enter = 13, Esc = 27;
}

struct KeyCode {
  std::string bytes;  // 0, 1 or 2 bytes

  static KeyCode none() { return {}; }
  static KeyCode ordinary(uint8_t character) { return {std::string(1, static_cast<char>(character))}; }
  static KeyCode extended(uint8_t scanCode) { return {std::string{'\0', static_cast<char>(scanCode)}}; }

  bool empty() const { return bytes.empty(); }
  bool isExtended() const { return bytes.size() == 2 && bytes[0] == '\0'; }
  // The first byte (0 for an extended key); only for a non-empty key.
  uint8_t first() const { return static_cast<uint8_t>(bytes[0]); }
  // The scan code of an extended key.
  uint8_t scanCode() const { return static_cast<uint8_t>(bytes[1]); }
  bool operator==(const KeyCode&) const = default;
};

// Folds a to z to A to Z; every other code stays as it is.
inline uint8_t upperCaseLetter(uint8_t c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }
