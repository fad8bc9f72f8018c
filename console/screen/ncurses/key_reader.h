// Reading keys through curses: the settings the keyboard needs and the loop
// that takes what curses has ready.  Both act on the current curses screen,
// so the front end and the decoder's fuzz target read keys the same way.
#pragma once

#include <deque>
#include <functional>

#include "console/screen/key_code.h"
#include "console/screen/ncurses/key_decoder.h"

// How long the middle of an escape sequence may wait for its next byte.
constexpr int kEscapeDelayMs = 25;

// Keypad keys as key codes, the escape delay, and every usual sequence
// (key_sequences.h) that curses does not know yet bound to its key.
void setUpKeyInput();

// Where keys come from: the descriptor curses reads, and how long the middle
// of an escape sequence waits for its next byte.
struct KeyInput {
  int fd;
  int escapeDelayMs;
};

// Reads everything curses has ready now and feeds it to `decoder`, which
// appends the keys it completes to `keys`.  It waits only in the middle of
// a sequence, the escape delay at most; a pause there ends the sequence.
// A resize reported by curses calls `onResize`, and reading goes on.
void readReadyKeys(KeyDecoder& decoder, std::deque<KeyCode>& keys, const KeyInput& input,
                   const std::function<void()>& onResize);
