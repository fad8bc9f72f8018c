// A screen grid drawn as the VGA text mode shows it: 80x25 cells of 9x16
// pixels (720x400), the 16-colour palette, the font's code-page-437 glyphs.
#pragma once

#include <cstdint>
#include <vector>

#include "console/screen/terminal.h"
#include "tools/pictures/vga_font.h"

constexpr int kCellWidth = 9;  // 8 glyph columns and the gap the VGA adds
constexpr int kPictureWidth = kScreenColumns * kCellWidth;
constexpr int kPictureHeight = kScreenRows * kGlyphRows;

// Rows of RGB pixels, top row first.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3
  bool operator==(const Picture&) const = default;
};

Picture drawScreen(const ScreenGrid& grid, const VgaFont& font);
