// The boxed selection menu: a vertical list of entries in a double-line
// frame with a shadow, the highlighted entry's description further down, and
// the keys that move the highlight.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/screen/colour.h"

class TextConsole;

struct MenuEntry {
  std::string label;        // its first character is the entry's initial; "─" (196) first marks a separator
  std::string description;  // at most lineWidth - 2 characters
};

// One shared table: callers fill entries 1..entryCount and the four settings
// right before calling choose(); slots above entryCount may still hold an
// earlier, longer menu and are ignored.
struct MenuBox {
  std::array<MenuEntry, 100> entries;  // slots 1-99; slot 0 unused
  int16_t entryCount = 1;
  int16_t boxWidth = 20;
  Colour boxColour = Colour::Red;  // the frame's background
  int16_t lineWidth = 80;
  // Function keys (scan codes) that leave the menu as Esc does, for one
  // call: choose() empties the list before it returns.  Empty, as every
  // menu of the program but the main one leaves it, every extended key
  // other than the arrows is ignored.
  std::vector<uint8_t> leavingScanCodes;
  uint8_t leftWithScanCode = 0;  // after choose(): the leaving key pressed, or 0

  // Draws the box with its first entry at the cursor and runs the selection:
  // the chosen entry 1..entryCount, or 0 for Esc or a leaving key.  Leaves
  // colour 0 on 7.
  int16_t choose(TextConsole& console);
};

// The one menu box every screen shares.
MenuBox& sharedMenuBox();
