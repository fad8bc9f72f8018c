// The escape sequences common terminals send for the keys the program knows,
// in their CSI and SS3 forms.  terminfo lists one form per key, and not
// always the one the terminal really sends (an xterm entry knows \EOA but not
// \E[A, \E[1~ for Home, \E[11~ for F1...), so the front end binds every one of
// these that curses does not know yet.
#pragma once

#include <span>

struct KeySequence {
  const char* text;
  int keyCode;  // a curses KEY_ code, or keypadCharacterKey(...)
};

std::span<const KeySequence> usualKeySequences();
