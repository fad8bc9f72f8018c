#include "tools/pictures/screen_picture.h"

namespace {

// The VGA's default palette, by colour number (brown is 6, not dark yellow).
constexpr uint8_t kPalette[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// The VGA repeats the eighth pixel column into the ninth for the
// line-drawing codes C0-DF, so that horizontal lines join; other glyphs get
// a background column.
bool extendsIntoGap(uint8_t code) { return code >= 0xC0 && code <= 0xDF; }

bool pixelIsLit(const VgaFont& font, uint8_t code, int row, int column) {
  const uint8_t bits = font.glyph[code][row];
  if (column == kCellWidth - 1) return extendsIntoGap(code) && (bits & 0x01);
  return bits & (0x80 >> column);
}

}  // namespace

Picture drawScreen(const ScreenGrid& grid, const VgaFont& font) {
  Picture picture{kPictureWidth, kPictureHeight, {}};
  picture.rgb.resize(static_cast<size_t>(kPictureWidth) * kPictureHeight * 3);
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) {
      const ScreenCell& cell = grid[y / kGlyphRows][x / kCellWidth];
      // Blink (bit 7) is never set by the program; shown as background 0-7.
      const int foreground = cell.attribute & 0x0F;
      const int background = (cell.attribute >> 4) & 0x07;
      const bool lit = pixelIsLit(font, cell.character, y % kGlyphRows, x % kCellWidth);
      const uint8_t* colour = kPalette[lit ? foreground : background];
      uint8_t* pixel = &picture.rgb[(static_cast<size_t>(y) * kPictureWidth + x) * 3];
      pixel[0] = colour[0];
      pixel[1] = colour[1];
      pixel[2] = colour[2];
    }
  }
  return picture;
}
