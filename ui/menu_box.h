// The boxed selection menu: a vertical list of entries in a double-line
// frame with a shadow, the highlighted entry's description further down, and
// the keys that move the highlight.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "console/screen/colour.h"

class TextConsole;

struct MenuEntry {
  std::string label;        // its first character is the entry's initial; "─" (196) first marks a separator
  std::string description;  // at most lineWidth - 2 characters
};

// How a choice ended: an entry 1..n, or 0 for Esc or for a leaving key,
// which is then named.
struct MenuChoice {
  int16_t entry = 0;
  uint8_t leavingScanCode = 0;
};

// A menu's look.  Each screen makes its own and hands it its entries at each
// choice, so no menu ever sees another's.
struct MenuBox {
  int16_t boxWidth = 20;
  Colour boxColour = Colour::Red;  // the frame's background
  int16_t lineWidth = 80;

  // Draws the box with its first entry at the cursor and runs the selection
  // over `entries` (1 to 99 of them): the chosen entry's number, counting
  // from 1, or 0 for Esc.  Leaves colour 0 on 7.  Never fails.
  int16_t choose(TextConsole& console, std::span<const MenuEntry> entries) const;

  // The same, left too by any of the function keys `leavingScanCodes`
  // names (which choose() ignores, as it does every extended key but the
  // arrows): the entry is then 0 and the key is told.
  MenuChoice chooseOrLeave(TextConsole& console, std::span<const MenuEntry> entries,
                           std::span<const uint8_t> leavingScanCodes) const;
};
