#include "console/screen/ncurses/colour_map.h"

ColourDepth colourDepthFor(bool hasColours, int colours, int pairs) {
  if (!hasColours || colours < 8) return ColourDepth::None;
  if (colours >= 16 && pairs >= 129) return ColourDepth::Sixteen;
  if (pairs >= 57) return ColourDepth::Eight;
  return ColourDepth::None;
}

int cursesColour(int colour) {
  int blue = colour & 1, green = colour & 2, red = colour & 4;
  return (colour & 8) | (blue << 2) | green | (red >> 2);
}

CellLook cellLook(ColourDepth depth, int foreground, int background) {
  foreground &= 15;
  background &= 7;
  CellLook look;
  switch (depth) {
    case ColourDepth::Sixteen:
      look.pair = static_cast<short>(1 + background * 16 + foreground);
      break;
    case ColourDepth::Eight: {
      int plain = foreground & 7;
      look.bold = foreground >= 8;
      if (plain == background) {
        // No pair has equal colours: a plain colour on itself is a blank,
        // a bright one on its plain self shows as white (black on white).
        look.blankGlyph = !look.bold;
        look.bold = false;
        plain = background == 7 ? 0 : 7;
      }
      look.pair = static_cast<short>(1 + background * 7 + (plain < background ? plain : plain - 1));
      break;
    }
    case ColourDepth::None:
      look.bold = foreground >= 8;
      look.reverse = background != 0;
      look.blankGlyph = (foreground & 7) == 0 && background == 0 && !look.bold;
      break;
  }
  return look;
}
