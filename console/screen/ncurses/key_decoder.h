// Turns what curses reads from the terminal into the program's KeyCodes.
//
// curses hands over either a character (a Unicode code point) or a key code
// (KEY_UP, KEY_F(1), ... and the codes this front end defines for the keypad).
// An escape sequence curses does not know comes through as Esc followed by
// its bytes as characters; the decoder swallows such a sequence whole, so an
// unknown function key (Shift+Tab, Ctrl+Up, ...) never turns into Esc plus
// stray letters.  A lone Esc is recognised when the input pauses after it.
#pragma once

#include <cstdint>
#include <deque>

#include "console/screen/key_code.h"

struct CursesInput {
  bool isKeyCode = false;  // get_wch returned KEY_CODE_YES
  uint32_t value = 0;      // the key code, or the character
};

// Key codes this front end binds with define_key to the keypad's digits and
// signs in application mode, so they arrive as the characters they show.
constexpr int kKeypadCharacterBase = 0x1000;
constexpr int keypadCharacterKey(char character) { return kKeypadCharacterBase + character; }

class KeyDecoder {
 public:
  // Decodes one input, appending the keys it completes to `keys`.
  void feed(CursesInput input, std::deque<KeyCode>& keys);
  // Tells that nothing more came within the escape delay: a pending Esc is
  // the Esc key, a broken-off sequence is dropped.
  void pause(std::deque<KeyCode>& keys);
  // True after an Esc or inside a sequence: the caller waits the escape delay
  // for more input before calling pause().
  bool midSequence() const { return state_ != State::Ground; }

 private:
  enum class State { Ground, AfterEsc, ControlSequence, SingleShift };
  void feedGround(CursesInput input, std::deque<KeyCode>& keys);
  State state_ = State::Ground;
};

// The KeyCode for a curses key code, or the empty key for one the program
// does not know (those are dropped).
KeyCode keyForCursesCode(int keyCode);
// The KeyCode for a typed character, or the empty key when code page 437
// has no code for it.
KeyCode keyForCharacter(char32_t character);
