/*
 * Tests the menu box end to end on a simulated terminal: keys are queued first, the menu then runs
 * until Enter or Esc, and the returned number and the console's cells are compared with literal
 * values. The fixture places the box with its first entry at row 10, column 30, and all expected
 * positions follow from that. Keys must be typed before the run, since the menu reads them while
 * it is running. The console persists between runs in one test, but every run starts again on
 * entry 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/screen/text_console.h"
#include "tests/support/scripted_terminal.h"
#include "ui/menu_box.h"

namespace {

struct MenuBoxTest : ::testing::Test {
  void useMainMenu() {
    const char* labels[] = {"Ins. / Mod.", "Stampe", "Ottimizzazione", "Help", "Fine"};
    // Cleared first because the key test calls this once per case on the same fixture.
    entries.clear();
    for (int i = 1; i <= 5; ++i) entries.push_back({labels[i - 1], "descrizione " + std::to_string(i)});
    menu.boxWidth = 20;
    menu.boxColour = Colour::Red;
    menu.lineWidth = 80;
  }
  // The entry shown highlighted (0 on 7) when the menu last waited for a key.
  int highlighted() {
    for (int i = 1; i <= static_cast<int>(entries.size()); ++i)
      if (attributeAt(terminal.shown(), 9 + i, 30) == 0x70) return i;
    return 0;
  }
  // With five entries 20 wide, the cursor at 10,30 puts the frame on rows 9 to 15 and columns 29
  // to 50, the shadow on column 51 and row 16, and the description on row 19 (10 + 5 + 4).
  int16_t run() {
    console.moveCursor(10, 30);
    return menu.choose(console, entries);
  }

  // The order matters: members are constructed as declared, and the terminal and the console are
  // built from the ones above them.
  FakeClock clock;
  ScriptedTerminal terminal{&clock};
  TextConsole console{terminal, clock};
  MenuBox menu;
  std::vector<MenuEntry> entries;
};

TEST_F(MenuBoxTest, KeysMoveTheHighlightAndEnterChoosesIt) {
  struct Case {
    std::vector<KeyCode> keys;
    int16_t chosen;
  };
  auto key = [](char c) { return KeyCode::ordinary(static_cast<uint8_t>(c)); };
  const KeyCode up = KeyCode::extended(ScanCode::Up), down = KeyCode::extended(ScanCode::Down);
  const KeyCode enter = key('\r'), esc = key('\x1b');
  std::vector<Case> cases = {
      {{enter}, 1},
      {{up, enter}, 5},  // wraps from the first entry to the last
      {{up, down, enter}, 1},
      {{down, down, enter}, 3},
      {{key('2'), key('+'), key('8'), enter}, 2},
      {{key('-'), enter}, 5},
      {{key('1'), enter}, 5},
      {{down, down, key('7'), enter}, 1},
      {{key('s'), enter}, 2},
      {{key('S'), key('x'), enter}, 2},  // a letter that begins no label changes nothing
      {{key('h'), enter}, 4},
      {{down, down, esc}, 0},
      {{KeyCode::extended(ScanCode::Home), KeyCode::extended(ScanCode::F1), key('\t'), enter}, 1},
  };
  // Each script must end in Enter or Esc, the only keys that make the menu return.
  for (const Case& c : cases) {
    useMainMenu();
    for (const KeyCode& k : c.keys) terminal.type(k);
    EXPECT_EQ(run(), c.chosen);
  }
}

TEST_F(MenuBoxTest, DrawsTheFrameShadowAndCentredLabels) {
  useMainMenu();
  // Black on white gives untouched cells 0x70, so the shadow's 0x07 can be told from the
  // background.
  console.setColour(0, 7);
  console.clearScreen();
  terminal.type("\r");
  run();
  const ScreenGrid& grid = console.grid();
  EXPECT_EQ(cellsText(grid, 9, 29, 22), "\xC9" + std::string(20, '\xCD') + "\xBB");
  EXPECT_EQ(cellsText(grid, 15, 29, 22), "\xC8" + std::string(20, '\xCD') + "\xBC");
  for (int row = 10; row <= 14; ++row) {
    EXPECT_EQ(cellsText(grid, row, 29, 1), "\xBA");
    EXPECT_EQ(cellsText(grid, row, 50, 1), "\xBA");
    // 0x4F is bright white on red, the frame's colour; below, 0x70 marks the highlighted entry and
    // 0x47 the others.
    EXPECT_EQ(attributeAt(grid, row, 29), 0x4F);
  }
  EXPECT_EQ(cellsText(grid, 10, 30, 20), "    Ins. / Mod.     ");  // 11 characters: 4 blanks before, 5 after
  EXPECT_EQ(cellsText(grid, 12, 30, 20), "   Ottimizzazione   ");
  EXPECT_EQ(attributeAt(grid, 10, 30), 0x70);
  EXPECT_EQ(attributeAt(grid, 11, 30), 0x47);
  for (int row = 10; row <= 15; ++row) EXPECT_EQ(attributeAt(grid, row, 51), 0x07);
  EXPECT_EQ(cellsText(grid, 16, 31, 21), std::string(21, '\xDC'));
  EXPECT_EQ(attributeAt(grid, 16, 31), 0x07);
  // The lower shadow starts one column right of the entries, so column 30 keeps the cleared
  // background.
  EXPECT_EQ(attributeAt(grid, 16, 30), 0x70);
  EXPECT_EQ(console.currentAttribute(), 0x70);
}

TEST_F(MenuBoxTest, DescriptionIsCentredWithHalvesToEvenAndBlanksAnyLongerOne) {
  useMainMenu();
  entries[0].description = std::string(39, 'a');
  entries[1].description = std::string(13, 'b');
  terminal.type(KeyCode::extended(ScanCode::Down));
  terminal.type("\r");
  run();
  std::string line = rowText(console.grid(), 19);
  EXPECT_EQ(line, std::string(33, ' ') + std::string(13, 'b') + std::string(34, ' '));
  for (int column = 1; column <= 80; ++column) EXPECT_EQ(attributeAt(console.grid(), 19, column), 0x70);
  // The second run highlights entry 1 again, which brings the long description back.
  terminal.type("\r");
  run();
  EXPECT_EQ(rowText(console.grid(), 19).substr(19, 39), std::string(39, 'a'));
}

TEST_F(MenuBoxTest, SeparatorsArePassedOverWhenSteppingOntoThem) {
  useMainMenu();
  entries[1].label = "\xC4\xC4\xC4";
  entries[2].label = "\xC4\xC4\xC4";
  terminal.type(KeyCode::extended(ScanCode::Down));
  terminal.type("\r");
  EXPECT_EQ(run(), 3);  // of two separators in a row only the first is passed over
  for (int i = 0; i < 3; ++i) terminal.type(KeyCode::extended(ScanCode::Up));
  terminal.type("\r");
  EXPECT_EQ(run(), 2);  // 1 -> 5 (wrap) -> 4 -> past the separator 3 onto the separator 2
}

TEST_F(MenuBoxTest, TwoLabelsWithTheSameInitialGiveTheLaterOne) {
  useMainMenu();
  // Entries 1 and 5 now both begin with F.
  entries[0].label = "Fine prima";
  terminal.type("f\r");
  EXPECT_EQ(run(), 5);
}

TEST_F(MenuBoxTest, LabelOfExactlyTheBoxWidthFillsTheColumn) {
  useMainMenu();
  entries[0].label = std::string(20, 'L');
  terminal.type("\r");
  run();
  EXPECT_EQ(cellsText(console.grid(), 10, 30, 20), std::string(20, 'L'));
}

// Each menu has only its own entries: one of two after one of five knows
// nothing of the other three, whatever is typed.
TEST_F(MenuBoxTest, AMenuAfterALongerOneKnowsOnlyItsOwnEntries) {
  useMainMenu();
  terminal.type("\x1b");
  EXPECT_EQ(run(), 0);
  // Only "Ins. / Mod." and "Stampe" remain, so "f" and "h" match nothing, "1" goes to entry 2, and
  // "22" steps to 2 and then wraps to 1.
  entries.resize(2);
  struct Case {
    std::string keys;
    int chosen;
  };
  const Case cases[] = {{"f\r", 1}, {"1\r", 2}, {"22\r", 1}, {"-\r", 2}, {"h\r", 1}};
  for (const Case& test : cases) {
    terminal.type(test.keys);
    EXPECT_EQ(run(), test.chosen) << test.keys;
    EXPECT_EQ(cellsText(console.grid(), 12, 29, 22), "\xC8" + std::string(20, '\xCD') + "\xBC")
        << "the frame closes below entry 2";
  }
}

}  // namespace
