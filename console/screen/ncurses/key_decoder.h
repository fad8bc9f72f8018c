// Turns what curses reads from the terminal into the program's KeyCodes.
//
// curses hands over either a character (a Unicode code point) or a key code
// (KEY_UP, KEY_F(1), ... and the codes this front end defines for the keypad).
// An escape sequence curses does not know comes through as Esc followed by
// its bytes as characters; the decoder swallows such a sequence whole, so an
// unknown function key (Shift+Tab, Ctrl+Up, ...) never turns into Esc plus
// stray letters.  One of the usual sequences (key_sequences.h) that reached
// curses in pieces, too slowly for it to match, is still decoded here.
//
// Alt+key reaches the program as Esc followed at once by the key (the
// terminal sends both in one write, so they are read together).  That is one
// key: the key without its Alt, never the Esc key followed by the key (an Esc
// ends the menu and empties a field).  Alt+Esc (Esc Esc) is one Esc; Alt with
// an unknown sequence is swallowed like the sequence.  A key that comes only
// after a pause (within the escape delay, but not with the Esc) was typed on
// its own: the Esc key, then that key.  An Esc followed by nothing within the
// escape delay is the Esc key.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "console/screen/key_code.h"

struct CursesInput {
  bool isKeyCode = false;   // get_wch returned KEY_CODE_YES
  uint32_t value = 0;       // the key code, or the character
  bool afterPause = false;  // was not yet there when what came before it was read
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
  // AltEsc: an Esc at once after an Esc, that is Alt with an Esc that may
  // start a sequence of its own.
  enum class State { Ground, AfterEsc, AltEsc, ControlSequence, SingleShift };
  void feedAfterEsc(CursesInput input, std::deque<KeyCode>& keys);
  void endSequence(CursesInput input, std::deque<KeyCode>& keys);
  void feedGround(CursesInput input, std::deque<KeyCode>& keys);
  State state_ = State::Ground;
  std::string sequence_;  // the escape sequence read so far, from its Esc
};

// The KeyCode for a curses key code, or the empty key for one the program
// does not know (those are dropped).
KeyCode keyForCursesCode(int keyCode);
// The KeyCode for a typed character, or the empty key when code page 437
// has no code for it.
KeyCode keyForCharacter(char32_t character);
