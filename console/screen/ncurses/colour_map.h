// How the program's sixteen colours are drawn with curses colour pairs.
//
// The program numbers its colours like a PC (bit 0 blue, bit 1 green, bit 2
// red, bit 3 bright); curses numbers them with red and blue the other way
// round.  With 16 colours the pair for foreground f on background b is
// 1 + b * 16 + f and the bright colours are curses colours 8-15.  With 8
// colours a bright foreground is the plain one drawn bold, and the pair
// table holds only the 56 combinations whose two colours differ: a plain
// foreground on its own background is invisible anyway, so such a cell is
// drawn as a blank on that background.
//
// Without colours every cell is drawn plain, bold, reverse or reverse bold,
// chosen so that what the screens tell apart by colour stays apart:
//  - a background lighter than its foreground is drawn in reverse video: the
//    white main screen and the highlighted menu entry (black on white), the
//    green band and the input field (dark on green); a darker one is drawn as
//    the terminal's own background, so the red and green menu boxes stand as
//    dark boxes on the white screen and their highlight shows in reverse;
//  - in reverse video a coloured foreground is bold, so red text on the band
//    or on the white screen stands out from black text there;
//  - on a dark background light red, the colour of every warning and error,
//    is reverse bold; the other bright colours are bold except yellow, the
//    colour of running text (listing, help, targets), which stays plain so
//    that headings in green and answers in bright white stand out from it;
//  - black on black stays invisible (a blank).
#pragma once

enum class ColourDepth { None, Eight, Sixteen };

// What the terminal's colour count and pair count allow.
ColourDepth colourDepthFor(bool hasColours, int colours, int pairs);

// The curses colour number (0-15) of program colour 0-15.
int cursesColour(int colour);

struct CellLook {
  short pair = 0;
  bool bold = false;
  bool reverse = false;
  bool blankGlyph = false;  // draw a blank instead of the character
};

// The look of a cell with foreground 0-15 on background 0-7.
CellLook cellLook(ColourDepth depth, int foreground, int background);

// Calls define(pair, cursesForeground, cursesBackground) for every pair
// cellLook() can return at this depth.
template <typename Define>
void forEachColourPair(ColourDepth depth, Define define) {
  if (depth == ColourDepth::None) return;
  int foregrounds = depth == ColourDepth::Sixteen ? 16 : 8;
  for (int background = 0; background < 8; ++background) {
    for (int foreground = 0; foreground < foregrounds; ++foreground) {
      if (depth == ColourDepth::Eight && foreground == background) continue;
      define(cellLook(depth, foreground, background).pair, cursesColour(foreground), cursesColour(background));
    }
  }
}
