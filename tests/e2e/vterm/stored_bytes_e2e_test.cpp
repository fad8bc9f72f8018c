// The real program listing a catalogue written by another program, whose
// name and stored number hold control bytes: on the emulated terminal each
// byte is its code page 437 glyph in its own cell, and the listing stands
// where it should (nothing cleared, no cursor moved).
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "catalogue/listing_line.h"
#include "tests/e2e/vterm/program_on_terminal.h"
#include "tests/support/catalogue_invariants.h"

namespace {

const std::string kDamagedName = std::string("A\x0c\x0b\x1f\x1e\x07\x0d\x0a\x09\x1c\x1dZ") + std::string(8, ' ');
const std::string kDamaged = "P" + kDamagedName + "5\x0c 0 0 0 0 0 0   12.00\x0a\x0d\n\r";
const std::string kUrea = "PUrea                46 0 0 0 0 0 0    850.00\n\r";

TEST(StoredBytes, AListedNameShowsItsControlBytesAsGlyphs) {
  if (access(programBinary().c_str(), X_OK) != 0) GTEST_SKIP() << "program not built";
  ProgramOnTerminal program;
  VtermSession& session = program.session;
  std::ofstream(program.directory.path() + "/ZOLMIRA.REL", std::ios::binary) << kDamaged << kUrea;
  ASSERT_TRUE(program.start());
  ASSERT_TRUE(program.reachMainScreen());
  session.typeText("S\r\r");  // "Stampe", then "Video"
  const std::string rule(79, '=');
  ASSERT_TRUE(program.waitForText(7, 1, rule)) << session.screenDump();

  const std::string line = listingLine(1, recordAt(kDamaged, 1));
  for (int column = 1; column <= static_cast<int>(line.size()); ++column)
    EXPECT_EQ(session.cellCode(5, column), static_cast<uint8_t>(line[column - 1])) << column << session.screenDump();
  EXPECT_EQ(session.rowText(3, 1, 4), "n.p.");
  EXPECT_EQ(session.rowText(4, 1, 79), rule);
  EXPECT_EQ(session.rowText(6, 1, 74), listingLine(2, recordAt(kUrea, 1)));
  session.typeText("x");
  ASSERT_TRUE(program.waitForText(4, 34, "Z O L M I R A")) << session.screenDump();
}

}  // namespace
