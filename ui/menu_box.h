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
};
