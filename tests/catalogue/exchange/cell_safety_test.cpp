// Text cells guarded against spreadsheets and checked before a terminal sees them.
#include <gtest/gtest.h>

#include <string>

#include "catalogue/exchange/catalogue_shape.h"
#include "catalogue/exchange/formula_guard.h"
#include "catalogue/exchange/plain_text.h"

namespace {

// A cell's text and the form it takes once guarded; equal where no guard is needed.
struct GuardCase {
  std::string text;
  std::string written;
};

// Every text comes back from its guarded cell, and only formula starts are guarded.
TEST(FormulaGuard, GuardsFormulaStartsAndComesBackUnchanged) {
  // An apostrophe is added when the text, after any apostrophes of its own, begins with =, +, -,
  // @, tab or CR. So "'=x" becomes "''=x": left alone, it would lose its own apostrophe on the way
  // back. A leading blank, as in " =x", needs no guard.
  const GuardCase cases[] = {
      {"=1+1", "'=1+1"}, {"+1", "'+1"},   {"-x", "'-x"},     {"@A1", "'@A1"},        {"\tx", "'\tx"},
      {"\rx", "'\rx"},   {"'=x", "''=x"}, {"''-x", "'''-x"}, {"'x", "'x"},           {"x=1", "x=1"},
      {"", ""},          {"'", "'"},      {" =x", " =x"},    {"Urea 46", "Urea 46"},
  };
  for (const GuardCase& c : cases) {
    EXPECT_EQ(guardedTextCell(c.text), c.written) << c.text;
    EXPECT_EQ(unguardedCell(guardedTextCell(c.text)), c.text) << c.text;
  }
}

TEST(FormulaGuard, AnApostropheOnlyBeforeAFormulaStartIsTakenAway) {
  // Cells that were never guarded pass through too: "'abc" keeps its apostrophe and "-3" stays a
  // number.
  EXPECT_EQ(unguardedCell("'=1"), "=1");
  EXPECT_EQ(unguardedCell("'abc"), "'abc");
  EXPECT_EQ(unguardedCell("-3"), "-3");
}

TEST(PlainText, RefusesControlsAndBytesThatAreNoUtf8) {
  // An empty reason means the cell is accepted. Tab is the one control let through, and the first
  // offending character is the one reported. C2 9B is valid UTF-8 but decodes to the control
  // U+009B, so checking single bytes below 0x20 would miss it.
  const std::pair<std::string, std::string> cases[] = {
      {"Nord", ""},
      {"Nord\tSud", ""},
      {"Caff\xC3\xA8", ""},
      {"\x1B]0;X\x07", "contiene il carattere di controllo U+001B"},
      {"a\x7F", "contiene il carattere di controllo U+007F"},
      {"a\xC2\x9B", "contiene il carattere di controllo U+009B"},
      {"a\rb", "contiene il carattere di controllo U+000D"},
      {std::string("a\0b", 3), "contiene il carattere di controllo U+0000"},
      {"Caf\xE8", "non \xC3\xA8 testo UTF-8"},
  };
  for (const auto& [cell, why] : cases) EXPECT_EQ(whyNotPlainText(cell), why) << cell;
}

TEST(PlainText, EscapesForTheTerminalWhatWouldActOnIt) {
  EXPECT_EQ(terminalSafe("zolmira \x1B]0;X\x07"), "zolmira \\x1B]0;X\\x07");
  // Tab is escaped here although whyNotPlainText accepts it. A lone E8 is escaped as a byte, while
  // the valid pair C3 A8 is left readable.
  EXPECT_EQ(terminalSafe("a\tb\xE8 \xC3\xA8"), "a\\x09b\\xE8 \xC3\xA8");
}

// Only the status and the final byte vary, so a test can break either one alone.
std::string recordOf(char status, char last) {
  std::string bytes(47, ' ');
  bytes[0] = status;
  bytes[45] = '\n';
  bytes[46] = last;
  return bytes;
}

TEST(CatalogueShape, OnlyACatalogueHasIt) {
  const std::string good = recordOf('P', '\r');
  // Zero-filled records are allowed between others, but the length must be a multiple of 47 and at
  // most 100 records.
  const std::pair<std::string, bool> cases[] = {
      {"", true},
      {good + std::string(47, '\0') + recordOf('V', '\r'), true},
      {good + "x", false},
      {recordOf('p', '\r'), false},
      {recordOf('P', '\n'), false},
      {std::string(size_t{47} * 101, '\0'), false},
      {"my notes here", false},
  };
  for (const auto& [bytes, isOne] : cases) {
    CatalogueImage image{bytes};
    EXPECT_EQ(whyNotACatalogue(image, {}).empty(), isOne) << bytes;
  }
}

TEST(CatalogueShape, AnUnreadableRecordIsNotJudged) {
  // Record 2 is wrong in both its status and its last byte. Marked unreadable it is passed over;
  // the same image without the mark is refused, so the mark alone makes the difference.
  CatalogueImage image{std::string(47, '\0') + recordOf('x', 'x')};
  UnreadableRecords unreadable;
  unreadable.add(2, 57);
  EXPECT_EQ(whyNotACatalogue(image, unreadable), "");
  EXPECT_NE(whyNotACatalogue(image, {}), "");
}

}  // namespace
