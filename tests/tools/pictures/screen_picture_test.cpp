// The picture of a screen: the VGA font read by its Unicode table, the
// palette, the ninth pixel column, and PNG files that give back their pixels.
#include "tools/pictures/screen_picture.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "tests/support/temporary_folder.h"
#include "tools/pictures/png_file.h"
#include "tools/pictures/vga_font.h"

namespace {

struct ScreenPictureTest : ::testing::Test {
  // A font that does not load ends the test here: gtest skips the body after a fatal failure in
  // SetUp, so the tests may dereference `font` unchecked.
  void SetUp() override {
    std::string whyNot;
    font = loadVgaFont(kDefaultFontPath, whyNot);
    ASSERT_TRUE(font) << whyNot;
  }
  // Pixels lie row by row, three bytes each: in a picture 720 wide, x 8 and y 16 start at byte (16
  // * 720 + 8) * 3 = 34584. The caller keeps x and y inside the picture.
  std::array<uint8_t, 3> pixel(const Picture& picture, int x, int y) {
    const uint8_t* p = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
    return {p[0], p[1], p[2]};
  }
  std::optional<VgaFont> font;
};

TEST_F(ScreenPictureTest, FontHasCodePage437Glyphs) {
  const auto& glyph = font->glyph;
  EXPECT_EQ(glyph[' '], (std::array<uint8_t, kGlyphRows>{})) << "the space is blank";
  EXPECT_EQ(glyph[0], glyph[' ']) << "code 0 shows as the space";
  for (int row = 0; row < kGlyphRows; ++row) EXPECT_EQ(glyph[0xDB][row], 0xFF) << "the full block, row " << row;
  EXPECT_NE(glyph['A'], glyph['B']);
  EXPECT_NE(glyph[0xEE], glyph['e']) << "epsilon is not e";
  EXPECT_NE(glyph[0xC9], glyph[0xBB]) << "the box corners differ";
}

// Code 238, the "ε" of "Costo ε." and "ε/Ql", is drawn as the VGA text mode
// draws it: its epsilon stands as tall as a capital, with a single bar, and
// is no euro sign (which has two bars and which code page 437 lacks).
TEST_F(ScreenPictureTest, EpsilonIsTheVgaOne) {
  const std::array<uint8_t, kGlyphRows> vgaEpsilon{0x00, 0x00, 0x1C, 0x30, 0x60, 0x60, 0x7C, 0x60,
                                                   0x60, 0x60, 0x30, 0x1C, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(font->glyph[0xEE], vgaEpsilon);
}

TEST_F(ScreenPictureTest, MissingFontIsSaid) {
  std::string whyNot;
  EXPECT_FALSE(loadVgaFont("/nonexistent/font.psf.gz", whyNot));
  EXPECT_NE(whyNot.find("/nonexistent/font.psf.gz"), std::string::npos);
}

TEST_F(ScreenPictureTest, CellsTakeTheVgaPaletteAndNineColumns) {
  ScreenGrid grid{};
  grid[0][0] = {0xDB, 0x1E};  // full block, yellow on blue
  grid[0][1] = {0xDB, 0x06};  // full block, brown on black
  grid[1][0] = {0xC4, 0x0F};  // horizontal line: runs into the ninth column
  grid[1][1] = {'-', 0x0F};   // a hyphen does not
  const Picture picture = drawScreen(grid, *font);
  // 80 cells of 9 pixels across, 25 rows of 16 down.
  ASSERT_EQ(picture.width, 720);
  ASSERT_EQ(picture.height, 400);
  using Rgb = std::array<uint8_t, 3>;
  EXPECT_EQ(pixel(picture, 0, 0), (Rgb{0xFF, 0xFF, 0x55})) << "yellow";
  EXPECT_EQ(pixel(picture, 8, 0), (Rgb{0xFF, 0xFF, 0x55})) << "block codes fill the ninth column";
  // Pixel 9 opens the second cell. Colour 6 is the palette's exception: its green is halved, where
  // the regular pattern would give AA AA 00.
  EXPECT_EQ(pixel(picture, 9, 0), (Rgb{0xAA, 0x55, 0x00})) << "brown, not dark yellow";
  // Which pixel row holds the stroke depends on the font, so it is searched for in the second text
  // row (16 to 31) at x 7, the glyph's own last column. Then x 8 is the ninth column of the line's
  // cell and x 17 that of the hyphen's.
  int lineRow = -1;
  for (int y = 16; y < 32 && lineRow < 0; ++y)
    if (pixel(picture, 7, y) == Rgb{0xFF, 0xFF, 0xFF}) lineRow = y;
  ASSERT_GE(lineRow, 0) << "the line is drawn";
  EXPECT_EQ(pixel(picture, 8, lineRow), (Rgb{0xFF, 0xFF, 0xFF})) << "the line joins the next cell";
  EXPECT_EQ(pixel(picture, 17, lineRow), (Rgb{0, 0, 0})) << "the hyphen keeps its gap";
}

TEST(PngFileTest, GivesBackThePixelsItWasGiven) {
  TemporaryFolder folder("zolmira-png");
  ASSERT_FALSE(folder.path().empty());
  // Three by two pixels make 18 bytes; the mostly different values would show swapped channels,
  // pixels or rows.
  Picture picture{3, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 250, 251, 252, 0, 0, 0, 255, 255, 255}};
  std::string whyNot;
  const std::string path = folder.path() + "/p.png";
  ASSERT_TRUE(writePng(path, picture, whyNot)) << whyNot;
  const std::optional<Picture> back = readPng(path, whyNot);
  ASSERT_TRUE(back) << whyNot;
  EXPECT_EQ(*back, picture);
  EXPECT_FALSE(readPng(folder.path() + "/none.png", whyNot));
  EXPECT_FALSE(writePng(folder.path() + "/no/such/folder.png", picture, whyNot));
}

}  // namespace
