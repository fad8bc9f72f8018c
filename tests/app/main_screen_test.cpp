/*
 * Runs the main menu on a scripted keyboard and checks the cells it leaves: texts, colour
 * attributes and the number of bells. Keys are queued before runMainMenu is called, and the script
 * must end with Esc or the "Fine" entry so that the call returns and the grid can be read. The
 * fixture supplies a printer that fails and a catalogue path in a folder that should not exist.
 * The last test instead builds a console for each catalogue state and compares the screens with
 * that of a writable catalogue.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/main_menu.h"
#include "catalogue/catalogue_file.h"
#include "console/printer/printer_channel.h"
#include "console/run_time_error.h"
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

// The order of the members matters: the terminal points to the clock, and the console and the
// printer channel are built on members declared above them.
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
  // Entry 1 starts highlighted, 0x70 in its first cell; an entry not selected has 0x47 there.
  EXPECT_EQ(attributeAt(grid, 10, 30), 0x70);
  EXPECT_EQ(cellsText(grid, 19, 12, 56), "Inserimento o Modifica delle caratteristiche dei zolmira");
  EXPECT_EQ(cellsText(grid, 19, 1, 11), std::string(11, ' '));
  // One visit to the main screen counts one bell; the help test, which comes back to it, counts
  // two.
  EXPECT_EQ(terminal.bells(), 1);
}

TEST_F(MainScreenTest, DescriptionsStartAtTheirCentredColumns) {
  const int starts[] = {12, 20, 15, 34, 23};
  for (int entry = 1; entry <= 5; ++entry) {
    // Entry 3 takes two Downs, which holds only because each runMainMenu call starts again from
    // entry 1.
    for (int i = 1; i < entry; ++i) terminal.type(KeyCode::extended(ScanCode::Down));
    terminal.type("\x1b");
    runMainMenu(console, printer, catalogue);
    // Grid indexes count from 0, so [18] is row 19. A character at the start column and a blank
    // just left of it fix where the text begins: for entry 1, indexes 11 and 10.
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

// Row 22, which the main screen leaves white, says when nothing typed will
// be kept; every other cell stays as it is with a writable catalogue.
TEST_F(MainScreenTest, Row22SaysWhenTheCatalogueCannotBeWritten) {
  std::string folder = (std::filesystem::temp_directory_path() / "zolmira-main-XXXXXX").string();
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  const std::string writable = folder + "/ZOLMIRA.REL";
  const std::string readOnly = folder + "/READONLY.REL";
  std::ofstream(readOnly).put('V');
  ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
  // mkdtemp creates the folder for its owner alone; the ordinary user that the read-only case
  // switches to must be able to pass through it.
  ASSERT_EQ(chmod(folder.c_str(), 0755), 0);

  // The path has 83 characters. The note keeps the last 26 after "...", which makes it 78 long and
  // leaves one blank on either side of the row.
  const std::string longName = "/" + std::string(70, 'x') + "/ZOLMIRA.REL";
  // `opened` says whether openCatalogue is called before the menu runs. The notes are in code page
  // 437, one byte per cell, so their size is also their width on the screen.
  struct Case {
    const char* what;
    std::string path;
    bool opened;
    std::string note;  // "" for none
  } cases[] = {
      {"writable", writable, true, ""},
      {"read-only", readOnly, true, "Catalogo in sola lettura: le modifiche non saranno salvate"},
      {"not opened", "ZOLMIRA.REL", false, "Catalogo ZOLMIRA.REL non aperto: nulla sar\x85 letto n\x82 salvato"},
      {"another one not opened: named", "/nessuna/città.rel", false,
       "Catalogo /nessuna/citt\x85.rel non aperto: nulla sar\x85 letto n\x82 salvato"},
      {"a name too long for the row: its end kept", longName, false,
       "Catalogo ..." + std::string(14, 'x') + "/ZOLMIRA.REL non aperto: nulla sar\x85 letto n\x82 salvato"},
      {"a folder", "/tmp", true, "Catalogo /tmp \x8A una cartella: nulla sar\x85 letto n\x82 salvato"},
  };
  // Filled by the writable case, which must therefore stay first in the table: the others are
  // compared with it.
  ScreenGrid writableScreen{};
  for (const Case& c : cases) {
    CatalogueFile file(c.path);
    setRunTimeErrorHandler([](int) {});  // the folder's open fails, as the error policy lets it
    if (c.opened) {
      // Root ignores permission bits: open as an ordinary user for that moment.
      const bool asNobody = geteuid() == 0 && c.path == readOnly;
      // Only the effective user changes, so root can be taken back right after the open.
      if (asNobody) {
        ASSERT_EQ(seteuid(65534), 0);
      }
      file.openCatalogue();
      if (asNobody) {
        ASSERT_EQ(seteuid(0), 0);
      }
    }
    // A new console for each case, hiding the fixture's, so that no cell of the previous case's
    // screen can remain.
    FakeClock clock;
    ScriptedTerminal terminal{&clock};
    TextConsole console{terminal, clock};
    terminal.type("\x1b");
    runMainMenu(console, printer, file);
    const ScreenGrid& grid = terminal.shown();
    if (c.note.empty()) {
      EXPECT_EQ(rowText(grid, 22), std::string(80, ' ')) << c.what;
      writableScreen = grid;
      continue;
    }
    // The note is centred, an odd blank going to the right: 58 characters start at column 12 with
    // 11 blanks on both sides, 57 also start at 12 but leave 12 after them.
    const int start = (80 - static_cast<int>(c.note.size())) / 2 + 1;
    EXPECT_EQ(rowText(grid, 22), std::string(static_cast<size_t>(start - 1), ' ') + c.note +
                                     std::string(static_cast<size_t>(81 - start) - c.note.size(), ' '))
        << c.what;
    EXPECT_EQ(attributeAt(grid, 22, start), 0x74) << c.what;
    EXPECT_EQ(attributeAt(grid, 22, start + static_cast<int>(c.note.size()) - 1), 0x74) << c.what;
    // The note's colour must not spill to its left. This needs a note of at most 78 characters, or
    // there would be no column before it.
    EXPECT_EQ(attributeAt(grid, 22, start - 1), 0x70) << c.what;
    for (int row = 1; row <= 25; ++row)
      if (row != 22) {
        EXPECT_EQ(grid[row - 1], writableScreen[row - 1]) << c.what << ", row " << row;
      }
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
