#include "console/screen/ncurses/key_decoder.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "console/screen/cp437.h"
#include "console/screen/ncurses/key_sequences.h"

namespace {
constexpr char32_t kEsc = 27;
bool isParameterOrIntermediate(uint32_t c) { return c >= 0x20 && c <= 0x3F; }
bool isFinal(uint32_t c) { return c >= 0x40 && c <= 0x7E; }
}  // namespace

KeyCode keyForCursesCode(int keyCode) {
  if (keyCode >= kKeypadCharacterBase && keyCode < kKeypadCharacterBase + 128) {
    return KeyCode::ordinary(static_cast<uint8_t>(keyCode - kKeypadCharacterBase));
  }
  if (keyCode >= KEY_F(1) && keyCode <= KEY_F(10)) {
    return KeyCode::extended(static_cast<uint8_t>(ScanCode::F1 + (keyCode - KEY_F(1))));
  }
  switch (keyCode) {
    case KEY_UP: return KeyCode::extended(ScanCode::Up);
    case KEY_DOWN: return KeyCode::extended(ScanCode::Down);
    case KEY_LEFT: return KeyCode::extended(ScanCode::Left);
    case KEY_RIGHT: return KeyCode::extended(ScanCode::Right);
    case KEY_HOME:
    case KEY_FIND: return KeyCode::extended(ScanCode::Home);
    case KEY_END:
    case KEY_SELECT: return KeyCode::extended(ScanCode::End);
    case KEY_PPAGE: return KeyCode::extended(ScanCode::PgUp);
    case KEY_NPAGE: return KeyCode::extended(ScanCode::PgDn);
    case KEY_IC: return KeyCode::extended(ScanCode::Ins);
    case KEY_DC: return KeyCode::extended(ScanCode::Del);
    case KEY_ENTER: return KeyCode::ordinary(KeyChar::Enter);
    case KEY_BACKSPACE: return KeyCode::ordinary(KeyChar::Backspace);
    // The keypad's corner and centre keys in application mode are its
    // digits 7, 9, 5, 1 and 3 (the menu reads 7 and 1 as Home and End).
    case KEY_A1: return KeyCode::ordinary('7');
    case KEY_A3: return KeyCode::ordinary('9');
    case KEY_B2: return KeyCode::ordinary('5');
    case KEY_C1: return KeyCode::ordinary('1');
    case KEY_C3: return KeyCode::ordinary('3');
    default: return KeyCode::none();
  }
}

KeyCode keyForCharacter(char32_t character) {
  switch (character) {
    case '\r':
    case '\n': return KeyCode::ordinary(KeyChar::Enter);
    case 8:
    case 127: return KeyCode::ordinary(KeyChar::Backspace);
    // Ctrl+@ (Ctrl+Space) types a NUL; as a one-byte key it would look like
    // the first half of an extended key, so it comes as the extended key 3.
    case 0: return KeyCode::extended(3);
    default: break;
  }
  if (character < 32) return KeyCode::ordinary(static_cast<uint8_t>(character));
  std::optional<uint8_t> code = unicodeToCp437(character);
  return code ? KeyCode::ordinary(*code) : KeyCode::none();
}

void KeyDecoder::feed(CursesInput input, std::deque<KeyCode>& keys) {
  switch (state_) {
    case State::Ground: feedGround(input, keys); return;
    case State::AfterEsc:
    case State::AltEsc: feedAfterEsc(input, keys); return;
    case State::ControlSequence:
      if (!input.isKeyCode && isParameterOrIntermediate(input.value)) {
        sequence_ += static_cast<char>(input.value);
        return;
      }
      endSequence(input, keys);
      return;
    case State::SingleShift: endSequence(input, keys); return;
  }
}

// A final byte ends the sequence: one of the usual ones is its key, any
// other is swallowed.  Anything else breaks it off and counts as typed.
void KeyDecoder::endSequence(CursesInput input, std::deque<KeyCode>& keys) {
  state_ = State::Ground;
  if (input.isKeyCode || !isFinal(input.value)) {
    feedGround(input, keys);
    return;
  }
  sequence_ += static_cast<char>(input.value);
  for (const KeySequence& known : usualKeySequences()) {
    if (sequence_ == known.text) {
      keys.push_back(keyForCursesCode(known.keyCode));
      return;
    }
  }
}

void KeyDecoder::feedAfterEsc(CursesInput input, std::deque<KeyCode>& keys) {
  const bool character = !input.isKeyCode;
  if (character && (input.value == '[' || input.value == 'O')) {
    // Also after a pause: a sequence may reach us in pieces.
    state_ = input.value == '[' ? State::ControlSequence : State::SingleShift;
    sequence_ += static_cast<char>(input.value);
  } else if (input.afterPause) {
    // Typed on its own: the Esc key (or Alt+Esc, the same), then this.
    keys.push_back(KeyCode::ordinary(KeyChar::Esc));
    state_ = State::Ground;
    feedGround(input, keys);
  } else if (character && input.value == kEsc) {
    // Esc Esc Esc: Alt+Esc, then an Esc that starts afresh.
    if (state_ == State::AltEsc) keys.push_back(KeyCode::ordinary(KeyChar::Esc));
    state_ = state_ == State::AltEsc ? State::AfterEsc : State::AltEsc;
    sequence_ = "\033";
  } else {
    // Alt+key: the key without its Alt.  After Alt+Esc the Esc is complete
    // and what follows is typed on its own.
    if (state_ == State::AltEsc) keys.push_back(KeyCode::ordinary(KeyChar::Esc));
    state_ = State::Ground;
    feedGround(input, keys);
  }
}

void KeyDecoder::feedGround(CursesInput input, std::deque<KeyCode>& keys) {
  if (!input.isKeyCode && input.value == kEsc) {
    state_ = State::AfterEsc;
    sequence_ = "\033";
    return;
  }
  KeyCode key = input.isKeyCode ? keyForCursesCode(static_cast<int>(input.value))
                                : keyForCharacter(static_cast<char32_t>(input.value));
  if (!key.empty()) keys.push_back(key);
}

void KeyDecoder::pause(std::deque<KeyCode>& keys) {
  if (state_ == State::AfterEsc || state_ == State::AltEsc) keys.push_back(KeyCode::ordinary(KeyChar::Esc));
  state_ = State::Ground;
}
