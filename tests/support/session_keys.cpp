#include "tests/support/session_keys.h"

#include <array>

namespace {

// Enter and the digits come often, so that numbers are typed and accepted
// and the forms run through to their questions.
constexpr std::array<uint8_t, 40> kOrdinaryKeys = {
    '\r', '\r', '\r', '\r', '\r', '\r', '1', '2', '3', '5', '0', '9', '4', '7', 'S', 's', 'N', 'n', 27,  8,
    '*',  '-',  '.',  ' ',  'A',  'z',  ',', ':', '"', 133, 'I', 'O', 'H', 'F', 'V', 'i', '6', '8', '+', 9};
constexpr std::array<uint8_t, 8> kScanCodes = {ScanCode::Up,  ScanCode::Down, ScanCode::Up,   ScanCode::Down,
                                               ScanCode::Del, ScanCode::F1,   ScanCode::Home, 3};

}  // namespace

KeyCode sessionKey(uint8_t choice) {
  if (choice < kOrdinaryKeys.size() * 5) return KeyCode::ordinary(kOrdinaryKeys[choice % kOrdinaryKeys.size()]);
  if (choice < 240) return KeyCode::extended(kScanCodes[choice % kScanCodes.size()]);
  // Any ordinary byte but 0, which would be the first half of an extended key.
  return KeyCode::ordinary(static_cast<uint8_t>(1 + (choice * 17) % 255));
}
