/*
 * Checks how a foreground and background from the program's 16-colour palette become curses
 * attributes at three colour depths. The terminal's capabilities choose the depth,
 * forEachColourPair lists the pairs to define for it, and cellLook then names one of those pairs
 * plus bold, reverse or a blanked glyph. The tests collect the listed pairs in a map and look
 * every cellLook result up in it, so the two functions must agree on the numbering. Without
 * colours, only the attributes are left to keep screen elements apart.
 */
#include "console/screen/ncurses/colour_map.h"

#include <map>
#include <set>

#include <gtest/gtest.h>

namespace {

TEST(ColourMap, RedAndBlueSwapBrightnessKept) {
  // curses: 0 black 1 red 2 green 3 yellow 4 blue 5 magenta 6 cyan 7 white
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  // Bits 0 and 2 change places and bit 3 stays: 1 becomes 4, and 9 (8 + 1) becomes 12 (8 + 4).
  for (int colour = 0; colour < 16; ++colour) EXPECT_EQ(cursesColour(colour), expected[colour]) << colour;
}

TEST(ColourMap, DepthFromTerminalCapabilities) {
  EXPECT_EQ(colourDepthFor(true, 256, 65536), ColourDepth::Sixteen);
  // Pairs 1 to 128 get defined and pair 0 belongs to curses, so 129 is the smallest count that
  // will do; 128 falls back to eight colours.
  EXPECT_EQ(colourDepthFor(true, 16, 129), ColourDepth::Sixteen);
  EXPECT_EQ(colourDepthFor(true, 16, 128), ColourDepth::Eight);
  EXPECT_EQ(colourDepthFor(true, 8, 64), ColourDepth::Eight);
  // Eight colours define 56 pairs, which with pair 0 makes 57, one more than this terminal has.
  EXPECT_EQ(colourDepthFor(true, 8, 56), ColourDepth::None);
  EXPECT_EQ(colourDepthFor(false, 256, 65536), ColourDepth::None);
}

TEST(ColourMap, SixteenColoursOnePairPerCombination) {
  std::map<short, std::pair<int, int>> defined;
  forEachColourPair(ColourDepth::Sixteen, [&](short pair, int fg, int bg) {
    EXPECT_TRUE(defined.emplace(pair, std::pair{fg, bg}).second) << pair;
  });
  EXPECT_EQ(defined.size(), 128u);
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < 16; ++fg) {
      CellLook look = cellLook(ColourDepth::Sixteen, fg, bg);
      // Foreground 14 on background 1 gives 1 + 16 + 14 = 31; the leading 1 keeps clear of pair 0.
      EXPECT_EQ(look.pair, 1 + bg * 16 + fg);
      EXPECT_FALSE(look.bold || look.reverse || look.blankGlyph);
      EXPECT_EQ(defined.at(look.pair), (std::pair{cursesColour(fg), cursesColour(bg)}));
    }
  }
}

TEST(ColourMap, EightColoursBoldForBrightAndFitsSixtyFourPairs) {
  std::map<short, std::pair<int, int>> defined;
  forEachColourPair(ColourDepth::Eight, [&](short pair, int fg, int bg) {
    EXPECT_TRUE(defined.emplace(pair, std::pair{fg, bg}).second) << pair;
    EXPECT_GE(pair, 1);
    EXPECT_LE(pair, 63);
  });
  // Each of the 8 backgrounds is paired with the 7 foregrounds that differ from it. Same-on-same
  // gets no pair, which is how the set fits in 63 numbers.
  EXPECT_EQ(defined.size(), 56u);
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < 16; ++fg) {
      CellLook look = cellLook(ColourDepth::Eight, fg, bg);
      ASSERT_EQ(defined.count(look.pair), 1u) << fg << " on " << bg;
      auto [shownFg, shownBg] = defined.at(look.pair);
      EXPECT_EQ(shownBg, cursesColour(bg));
      // The low three bits are the hue. When it equals the background no exact pair exists, so
      // cellLook has to borrow another pair with the right background.
      if ((fg & 7) != bg) {
        EXPECT_EQ(shownFg, cursesColour(fg & 7));
        EXPECT_EQ(look.bold, fg >= 8);
        EXPECT_FALSE(look.blankGlyph);
      } else {
        // Colour 4 on 4 is invisible and is drawn as a blank, while bright 12 on 4 can be seen and
        // must keep its glyph.
        EXPECT_EQ(look.blankGlyph, fg < 8) << fg << " on " << bg;
      }
    }
  }
}

TEST(ColourMap, NoColoursReverseOnColouredBackground) {
  EXPECT_TRUE(cellLook(ColourDepth::None, 0, 7).reverse);
  EXPECT_FALSE(cellLook(ColourDepth::None, 7, 0).reverse);
  EXPECT_TRUE(cellLook(ColourDepth::None, 15, 0).bold);
  EXPECT_EQ(cellLook(ColourDepth::None, 7, 0).pair, 0);
}

struct Pair {
  int foreground, background;
};
struct Apart {
  const char* what;
  Pair one, other;
};

// The pair number is left out of the comparison because it is 0 for both sides at this depth.
bool sameLook(Pair a, Pair b) {
  CellLook x = cellLook(ColourDepth::None, a.foreground, a.background);
  CellLook y = cellLook(ColourDepth::None, b.foreground, b.background);
  return x.bold == y.bold && x.reverse == y.reverse && x.blankGlyph == y.blankGlyph;
}

TEST(ColourMap, NoColoursKeepWhatTheScreensTellApartByColour) {
  const Pair white{0, 7}, plain{7, 0}, bright{15, 0}, yellow{14, 0}, alert{12, 0};
  const Apart cases[] = {
      {"main menu highlight from its entries", white, {7, 4}},
      {"main menu highlight from its frame", white, {15, 4}},
      {"listing menu highlight from its entries", white, {7, 2}},
      {"listing menu highlight from its frame", white, {15, 2}},
      {"menu shadow from the white screen", plain, white},
      {"red note on the white screen", {4, 7}, white},
      {"input field from plain text", {1, 2}, plain},
      {"input field from running text", {1, 2}, yellow},
      {"input field from the answer it leaves", {1, 2}, bright},
      {"green band from plain text", {0, 2}, plain},
      {"red line of the band from the band", {4, 2}, {0, 2}},
      {"message from plain text", alert, plain},
      {"message from running text", alert, yellow},
      {"message from an answer", alert, bright},
      {"help heading from its text", {10, 0}, yellow},
  };
  // Only a difference in attributes counts here. For example, the alert colour 12 is bold and
  // reversed, 15 is only bold, and 14 has neither, so the three stay distinct.
  for (const Apart& c : cases) EXPECT_FALSE(sameLook(c.one, c.other)) << c.what;
}

TEST(ColourMap, NoColoursLooksOfTheCommonPairs) {
  struct Case {
    Pair pair;
    bool bold, reverse, blank;
  };
  // Yellow 14 on 0 comes out the same as plain 7 on 0, although 14 is a bright colour. For equal
  // colours the glyph is blanked but reverse still follows the background, so 7 on 7 is a solid
  // block and 0 on 0 is empty.
  const Case cases[] = {
      {{7, 0}, false, false, false}, {{0, 7}, false, true, false},   {{7, 4}, false, false, false},
      {{15, 4}, true, false, false}, {{1, 2}, true, true, false},    {{0, 2}, false, true, false},
      {{12, 0}, true, true, false},  {{14, 0}, false, false, false}, {{15, 0}, true, false, false},
      {{0, 0}, false, false, true},  {{7, 7}, false, true, true},
  };
  for (const Case& c : cases) {
    CellLook look = cellLook(ColourDepth::None, c.pair.foreground, c.pair.background);
    EXPECT_EQ(look.bold, c.bold) << c.pair.foreground << " on " << c.pair.background;
    EXPECT_EQ(look.reverse, c.reverse) << c.pair.foreground << " on " << c.pair.background;
    EXPECT_EQ(look.blankGlyph, c.blank) << c.pair.foreground << " on " << c.pair.background;
    EXPECT_EQ(look.pair, 0);
  }
}

}  // namespace
