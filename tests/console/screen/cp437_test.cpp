/*
 * Checks the conversions between code page 437 bytes, Unicode and ASCII, mostly by walking the
 * whole byte range. Towards the screen, each code from 1 up needs a glyph of its own, one terminal
 * column wide. From the keyboard, the same mapping has to run backwards for codes 32 to 255 except
 * 127, and characters that stand for control codes are refused.
 */
#include "console/screen/cp437.h"

#include <clocale>
#include <cwchar>
#include <set>

#include <gtest/gtest.h>

namespace {

TEST(Cp437, PicturesBelowThirtyTwoAndHouse) {
  // The position in the string is the code, so it starts with a space: code 0 shows as a blank.
  const std::u32string pictures = U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
  ASSERT_EQ(pictures.size(), 32u);
  for (int code = 0; code < 32; ++code) EXPECT_EQ(cp437ToUnicode(code), pictures[code]) << code;
  EXPECT_EQ(cp437ToUnicode(127), U'⌂');
}

TEST(Cp437, DrawingLettersAndSymbols) {
  // A table, six codes to a row.
  // clang-format off
  struct Case { uint8_t code; char32_t glyph; };
  const Case cases[] = {
      {201, U'╔'}, {205, U'═'}, {187, U'╗'}, {186, U'║'}, {200, U'╚'}, {188, U'╝'},
      {196, U'─'}, {179, U'│'}, {218, U'┌'}, {217, U'┘'}, {197, U'┼'}, {206, U'╬'},
      {176, U'░'}, {177, U'▒'}, {178, U'▓'}, {219, U'█'}, {220, U'▄'}, {223, U'▀'},
      {133, U'à'}, {138, U'è'}, {141, U'ì'}, {149, U'ò'}, {151, U'ù'}, {130, U'é'},
      {128, U'Ç'}, {154, U'Ü'}, {158, U'₧'}, {159, U'ƒ'}, {168, U'¿'}, {169, U'⌐'},
      {224, U'α'}, {225, U'ß'}, {230, U'µ'}, {238, U'ε'}, {239, U'∩'}, {240, U'≡'},
      {248, U'°'}, {250, U'·'}, {251, U'√'}, {252, U'ⁿ'}, {253, U'²'}, {254, U'■'},
      {255, U'\u00A0'}, {'A', U'A'}, {' ', U' '}, {'~', U'~'}};
  for (const Case& c : cases) EXPECT_EQ(cp437ToUnicode(c.code), c.glyph) << int(c.code);
  // clang-format on
}

TEST(Cp437, EveryCodeFromOneHasItsOwnGlyph) {
  // Code 0 is left out because it shares the space with code 32 and would fail as a duplicate.
  std::set<char32_t> seen;
  for (int code = 1; code < 256; ++code) {
    EXPECT_TRUE(seen.insert(cp437ToUnicode(code)).second) << code;
  }
}

TEST(Cp437, EveryGlyphTakesOneTerminalColumn) {
  // wcwidth depends on LC_CTYPE; in the plain "C" locale the line-drawing glyphs would not count
  // as printable.
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  for (int code = 0; code < 256; ++code) {
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(cp437ToUnicode(code))), 1) << code;
  }
  std::setlocale(LC_CTYPE, "C");
}

TEST(Cp437, TypedCharactersComeBackAsTheirCodes) {
  for (int code = 32; code < 256; ++code) {
    // The house glyph of 127 is not accepted back, as the next test shows.
    if (code == 127) continue;
    EXPECT_EQ(unicodeToCp437(cp437ToUnicode(code)), std::optional<uint8_t>(code)) << code;
  }
  // Code 225 displays as ß, but a typed β lands on it too.
  EXPECT_EQ(unicodeToCp437(U'β'), std::optional<uint8_t>(225));
}

TEST(Cp437, CharactersWithoutACodeOrControlsGiveNothing) {
  // ☺ and ⌂ do have codes, but those are the control codes 1 and 127. 0x85 and 0x9F are Unicode
  // controls whose numbers must not pass through as the bytes for à and ƒ.
  for (char32_t c : {U'€', U'中', U'ø', U'Ł', U'☺', U'⌂', char32_t{0}, char32_t{7}, char32_t{27}, char32_t{127},
                     char32_t{0x85}, char32_t{0x9F}, char32_t{0x1F600}}) {
    EXPECT_EQ(unicodeToCp437(c), std::nullopt) << static_cast<uint32_t>(c);
  }
}

TEST(Cp437, AsciiStandInsArePrintable) {
  for (int code = 0; code < 256; ++code) {
    char c = cp437ToAscii(code);
    EXPECT_GE(c, 32) << code;
    EXPECT_LE(c, 126) << code;
  }
  EXPECT_EQ(cp437ToAscii(133), 'a');
  EXPECT_EQ(cp437ToAscii(138), 'e');
  EXPECT_EQ(cp437ToAscii(128), 'C');
  EXPECT_EQ(cp437ToAscii(205), '=');
  EXPECT_EQ(cp437ToAscii(186), '|');
  EXPECT_EQ(cp437ToAscii(201), '+');
  EXPECT_EQ(cp437ToAscii('Z'), 'Z');
}

}  // namespace
