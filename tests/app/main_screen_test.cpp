#include <gtest/gtest.h>

#include "app/main_menu.h"
#include "catalogue/catalogue_file.h"
#include "console/printer/printer_channel.h"
#include "console/screen/text_console.h"
#include "tests/support/fake_printer_sink.h"
#include "tests/support/scripted_terminal.h"

namespace {

// No printer: every open and send fails as with no print server.
struct NoPrinter : FakePrinterSink {
  NoPrinter() {
    openTrouble = PrinterTrouble::NoServer;
    sendTrouble = PrinterTrouble::NoServer;
  }
};

struct MainScreenTest : ::testing::Test {
  FakeClock clock;
  ScriptedTerminal terminal{&clock};
  TextConsole console{terminal, clock};
  NoPrinter sink;
  PrinterChannel printer{sink};
  CatalogueFile catalogue{"/nonexistent-dir/ZOLMIRA.REL"};
};

TEST_F(MainScreenTest, DrawsTheWhiteScreenTitleBoxAndFirstDescription) {
  terminal.type("\x1b");
  runMainMenu(console, printer, catalogue);
  const ScreenGrid& grid = terminal.shown();
  EXPECT_EQ(cellsText(grid, 4, 34, 13), "Z O L M I R A");
  EXPECT_EQ(attributeAt(grid, 4, 34), 0x70);
  EXPECT_EQ(rowText(grid, 1), std::string(80, ' '));
  EXPECT_EQ(attributeAt(grid, 24, 80), 0x70);
  EXPECT_EQ(cellsText(grid, 9, 29, 1), "\xC9");
  EXPECT_EQ(attributeAt(grid, 9, 29), 0x4F);
  EXPECT_EQ(attributeAt(grid, 10, 30), 0x70);
  EXPECT_EQ(cellsText(grid, 19, 12, 56), "Inserimento o Modifica delle caratteristiche dei zolmira");
  EXPECT_EQ(cellsText(grid, 19, 1, 11), std::string(11, ' '));
  EXPECT_EQ(terminal.bells(), 1);
}

TEST_F(MainScreenTest, DescriptionsStartAtTheirCentredColumns) {
  const int starts[] = {12, 20, 15, 34, 23};
  for (int entry = 1; entry <= 5; ++entry) {
    for (int i = 1; i < entry; ++i) terminal.type(KeyCode::extended(ScanCode::Down));
    terminal.type("\x1b");
    runMainMenu(console, printer, catalogue);
    EXPECT_NE(console.grid()[18][starts[entry - 1] - 1].character, ' ') << entry;
    EXPECT_EQ(console.grid()[18][starts[entry - 1] - 2].character, ' ') << entry;
  }
}

TEST_F(MainScreenTest, HelpReturnsToAFreshMainScreenAndFineEnds) {
  terminal.type("h\r");
  terminal.typeExtended(ScanCode::F1);  // any key leaves the help page, whole
  terminal.type("f\r");
  runMainMenu(console, printer, catalogue);
  EXPECT_EQ(terminal.bells(), 2);
  EXPECT_EQ(terminal.keysLeft(), 0u);
  EXPECT_EQ(attributeAt(console.grid(), 10, 30), 0x47);  // entry 1 not highlighted: "Fine" was
  EXPECT_EQ(attributeAt(console.grid(), 14, 30), 0x70);
}

}  // namespace
