#include "console/screen/ncurses/colour_map.h"

namespace {

// How light each program colour looks (0.299 R + 0.587 G + 0.114 B of the
// usual PC palette); only the order matters.
constexpr int kLightness[16] = {0, 19, 100, 119, 51, 70, 101, 170, 85, 104, 185, 200, 136, 155, 236, 255};
constexpr int kLightRed = 12, kYellow = 14;

CellLook monochromeLook(int foreground, int background) {
  CellLook look;
  if ((foreground & 7) == background && foreground < 8) {
    // Invisible in colour; a blank in the background's own look.
    look.blankGlyph = true;
    look.reverse = background != 0;
    return look;
  }
  if (kLightness[background] > kLightness[foreground]) {
    look.reverse = true;
    look.bold = foreground != 0;
    return look;
  }
  if (background == 0 && foreground == kLightRed) {
    look.reverse = true;
    look.bold = true;
    return look;
  }
  look.bold = foreground > 8 && foreground != kYellow;
  return look;
}

}  // namespace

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
    case ColourDepth::Sixteen: look.pair = static_cast<short>(1 + background * 16 + foreground); break;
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
    case ColourDepth::None: look = monochromeLook(foreground, background); break;
  }
  return look;
}
