// The bytes of a file read as the encoding that wrote them, through iconv.
#include "catalogue/exchange/text_encoding.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: `utf8` picks the branch of the loop below. When null, `read` need only
// occur somewhere in the refusal's text; otherwise both results must match exactly.
struct Case {
  // A std::string because UTF-16 input holds zero bytes: those rows pass an explicit length, or
  // the text would end at the first zero.
  std::string bytes;
  TextEncoding asked;
  const char* utf8;  // nullptr when refused
  const char* read;  // the encoding taken, or the one the refusal names
};

TEST(TextEncoding, EachFileReadAsItsWriterMeantIt) {
  // Literals are split after a mark because a hex escape swallows every hex digit that follows,
  // and "C" and "a" are such digits. Under Guess, E8 20 80 is not valid UTF-8, so it is read as
  // Windows-1252, where 80 is the euro sign, E2 82 AC.
  const Case cases[] = {
      {"Caff\xC3\xA8", TextEncoding::Guess, "Caff\xC3\xA8", "UTF-8"},
      {"\xEF\xBB\xBF"
       "Caff\xC3\xA8",
       TextEncoding::Guess, "Caff\xC3\xA8", "UTF-8"},
      {"Caff\xE8 \x80", TextEncoding::Guess, "Caff\xC3\xA8 \xE2\x82\xAC", "Windows-1252"},
      {"Caff\xE8", TextEncoding::Utf8, nullptr, "UTF-8"},
      {"\xEF\xBB\xBF"
       "Caff\xE8",
       TextEncoding::Guess, nullptr, "UTF-8"},  // a mark says UTF-8: no guessing
      {"Caff\xC3\xA8", TextEncoding::Cp1252, "Caff\xC3\x83\xC2\xA8", "Windows-1252"},
      {std::string("\xFF\xFE"
                   "a\0\xE8\0",
                   6),
       TextEncoding::Guess, "a\xC3\xA8", "UTF-16"},
      {std::string("\xFE\xFF\0a\0\xE8", 6), TextEncoding::Guess, "a\xC3\xA8", "UTF-16"},
      {std::string("\xFF\xFE"
                   "a\0\xE8\0",
                   6),
       TextEncoding::Utf8, "a\xC3\xA8", "UTF-16"},  // the mark wins
      {std::string("\xFF\xFE"
                   "a",
                   3),
       TextEncoding::Guess, nullptr, "UTF-16"},
      {"a\n\x81", TextEncoding::Guess, nullptr, "Windows-1252"},  // a code Windows-1252 leaves free
  };
  for (const Case& c : cases) {
    const Expected<DecodedText, UndecodedText> got = decodeText(c.bytes, c.asked);
    if (c.utf8 == nullptr) {
      // An ASSERT, so that error() is read only after a refusal; a failure ends the whole test,
      // leaving later rows unchecked.
      ASSERT_FALSE(got) << c.bytes;
      EXPECT_NE(got.error().why.find(c.read), std::string::npos) << got.error().why;
      EXPECT_NE(got.error().why.find("salvare come CSV UTF-8"), std::string::npos) << got.error().why;
    } else {
      ASSERT_TRUE(got) << c.bytes << ": " << got.error().why;
      EXPECT_EQ(got->read, c.read) << c.bytes;
      EXPECT_EQ(got->utf8, c.utf8) << c.bytes;
    }
  }
}

TEST(TextEncoding, TheFirstLineThatIsNoTextIsNamed) {
  // Lines count from 1: two line ends precede 81, hence 3.
  EXPECT_EQ(decodeText("a\nb\n\x81", TextEncoding::Guess).error().line, 3);
  // E8 opens a three-byte UTF-8 sequence that never continues.
  EXPECT_EQ(decodeText("a\n\xE8", TextEncoding::Utf8).error().line, 2);
}

TEST(TextEncoding, NamesOfTheEncodings) {
  EXPECT_EQ(encodingNamed("UTF-8"), TextEncoding::Utf8);
  EXPECT_EQ(encodingNamed("utf8"), TextEncoding::Utf8);
  EXPECT_EQ(encodingNamed("CP1252"), TextEncoding::Cp1252);
  EXPECT_EQ(encodingNamed("windows-1252"), TextEncoding::Cp1252);
  // An unknown name gives no encoding rather than falling back to Guess.
  EXPECT_EQ(encodingNamed("latin1"), std::nullopt);
}

TEST(TextEncoding, WindowsCodesOrTheCharacterThatHasNone) {
  EXPECT_EQ(toCp1252("Caff\xC3\xA8 \xE2\x82\xAC").value(), "Caff\xE8 \x80");
  // The error carries the character's whole three-byte UTF-8 sequence, not just its first byte.
  EXPECT_EQ(toCp1252("a \xE2\x96\x92 b").error(), "\xE2\x96\x92");
}

}  // namespace
