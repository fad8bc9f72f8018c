// The glyphs of the VGA text mode, code page 437, from a console font of
// the system (a PSF file, gzip-compressed as Debian ships them).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

constexpr int kGlyphRows = 16;
constexpr int kGlyphColumns = 8;

// glyph[code][row]: bit 7 is the leftmost of the 8 pixels.
struct VgaFont {
  std::array<std::array<uint8_t, kGlyphRows>, 256> glyph{};
};

// Debian's console-data package: the 8x16 VGA font with its Unicode table.
constexpr const char* kDefaultFontPath = "/usr/share/consolefonts/default8x16.psf.gz";

// Reads an 8x16 PSF1 font with a Unicode table and picks, for each code of
// code page 437, the glyph the table gives for that code's Unicode
// character.  Nothing, with the reason in `whyNot`, when the file cannot be
// read, is not such a font, or lacks a glyph for one of the 256 codes.
std::optional<VgaFont> loadVgaFont(const std::string& path, std::string& whyNot);
