/*
 * Queues a Down key, runs showHelp on a scripted terminal and compares the last grid shown with
 * the expected text and colours, then checks that the cursor rests on row 20 and the keyboard is
 * empty.
 */
#include <gtest/gtest.h>

#include "app/help_screen.h"
#include "console/screen/text_console.h"
#include "tests/support/scripted_terminal.h"

namespace {

TEST(HelpScreen, ShowsTheFixedPageInItsColoursAndWaitsOnRowTwenty) {
  FakeClock clock;
  ScriptedTerminal terminal{&clock};
  TextConsole console{terminal, clock};
  terminal.typeExtended(ScanCode::Down);
  showHelp(console);
  const ScreenGrid& grid = terminal.shown();
  EXPECT_EQ(rowText(grid, 1), std::string(80, ' '));
  EXPECT_EQ(cellsText(grid, 2, 24, 33), "Ottimizzazione della concimazione");
  EXPECT_EQ(attributeAt(grid, 2, 24), 10);
  EXPECT_EQ(attributeAt(grid, 1, 1), 10);
  const std::string firstRow = "  Una volta deciso dal punto di vista tecnico quante unit\x85 di concime dare";
  EXPECT_EQ(rowText(grid, 4), firstRow + std::string(80 - firstRow.size(), ' '));
  EXPECT_EQ(attributeAt(grid, 4, 3), 14);
  EXPECT_EQ(rowText(grid, 13), "sono i vincoli impostati, poi le  risolve minimizzando l'ultima disequazione,   ");
  EXPECT_EQ(cellsText(grid, 17, 1, 3), "\x8a d");
  EXPECT_EQ(cellsText(grid, 19, 1, 13), "il problema. ");
  EXPECT_EQ(rowText(grid, 7), std::string(80, ' '));
  EXPECT_EQ(console.cursorRow(), 20);
  // The extended key was taken whole.
  EXPECT_TRUE(console.readKeyNoWait().empty());
  // Any part of the Down key left behind would come out of waitKey ahead of this z.
  terminal.type("z");
  EXPECT_EQ(console.waitKey(), 'z');
}

}  // namespace
