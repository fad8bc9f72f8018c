#include "tools/pictures/vga_font.h"

#include <zlib.h>

#include <map>
#include <vector>

#include "console/screen/cp437.h"

namespace {

// PSF1: two magic bytes, a mode byte, the glyph height, the glyphs, then
// (mode bit 1) for each glyph its Unicode characters as 16-bit little-endian
// values, ended by FFFF; FFFE starts a sequence of combining characters,
// which this reader skips.
constexpr uint8_t kMagic0 = 0x36, kMagic1 = 0x04;
constexpr uint8_t kMode512 = 0x01, kModeHasTable = 0x02;
constexpr uint16_t kSequenceStart = 0xFFFE, kGlyphEnd = 0xFFFF;

std::optional<std::vector<uint8_t>> readGzipFile(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) return std::nullopt;
  std::vector<uint8_t> bytes;
  uint8_t buffer[4096];
  int got;
  while ((got = gzread(file, buffer, sizeof buffer)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
  const bool ok = got == 0;
  gzclose(file);
  if (!ok) return std::nullopt;
  return bytes;
}

// Unicode character -> glyph number, from the table after the glyphs.
std::map<char32_t, int> glyphsByCharacter(const std::vector<uint8_t>& bytes, size_t tableStart, int glyphCount) {
  std::map<char32_t, int> glyphs;
  size_t at = tableStart;
  for (int glyph = 0; glyph < glyphCount && at + 1 < bytes.size(); ++glyph) {
    bool inSequence = false;
    for (; at + 1 < bytes.size(); at += 2) {
      const uint16_t value = static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
      if (value == kGlyphEnd) break;
      if (value == kSequenceStart) inSequence = true;
      if (!inSequence) glyphs.emplace(value, glyph);
    }
    at += 2;
  }
  return glyphs;
}

}  // namespace

std::optional<VgaFont> loadVgaFont(const std::string& path, std::string& whyNot) {
  const std::optional<std::vector<uint8_t>> bytes = readGzipFile(path);
  if (!bytes) {
    whyNot = path + ": cannot be read (the console-data package ships it)";
    return std::nullopt;
  }
  const std::vector<uint8_t>& b = *bytes;
  if (b.size() < 4 || b[0] != kMagic0 || b[1] != kMagic1 || b[3] != kGlyphRows || !(b[2] & kModeHasTable)) {
    whyNot = path + ": not an 8x16 PSF1 font with a Unicode table";
    return std::nullopt;
  }
  const int glyphCount = (b[2] & kMode512) ? 512 : 256;
  const size_t tableStart = 4 + static_cast<size_t>(glyphCount) * kGlyphRows;
  if (b.size() < tableStart) {
    whyNot = path + ": the font ends inside its glyphs";
    return std::nullopt;
  }
  const std::map<char32_t, int> glyphs = glyphsByCharacter(b, tableStart, glyphCount);
  VgaFont font;
  for (int code = 0; code < 256; ++code) {
    // Code 0 is a blank cell, shown as the space.
    const auto found = glyphs.find(cp437ToUnicode(static_cast<uint8_t>(code)));
    if (found == glyphs.end()) {
      whyNot = path + ": no glyph for code " + std::to_string(code);
      return std::nullopt;
    }
    for (int row = 0; row < kGlyphRows; ++row)
      font.glyph[code][row] = b[4 + static_cast<size_t>(found->second) * kGlyphRows + row];
  }
  return font;
}
