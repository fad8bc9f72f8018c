// The program itself on an emulated terminal: the main screen cell by cell,
// the menu walk, the help page and back, and every way out leaving the
// terminal as it was.  The title screen (when there is one) is ended with a
// key; the main screen then comes after the title tune, within 30 s.
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/e2e/vterm/program_on_terminal.h"

namespace {

// Runs the real program in an emulated terminal, once for each terminal name given to the suite at
// the end. SetUp starts the program, and each test first calls reachMainScreen, then sends keys or
// a signal and reads the result back from the screen cells, with rows and columns counted from 1.
// The highlighted entry is worked out from cell colours, so waitForHighlight polls until the
// screen has caught up with a key. The tests that end the program with a key finish in
// expectCleanExit; the SIGTERM test checks the exit status itself.
constexpr auto kMainScreenWait = 30s;

struct Entry {
  const char* label;
  const char* description;
  // Start column on row 19, given for each entry because truncating (80 - length) / 2 does not
  // yield them all: 56 characters give 12, but 13 give 33, not 34.
  int descriptionColumn;
};
// In menu order: entry n, counted from 1, is kEntries[n - 1] and stands on screen row 9 + n. The
// loops over the menu use a literal 5, so they must change with this table.
const Entry kEntries[] = {
    {"Ins. / Mod.", "Inserimento o Modifica delle caratteristiche dei zolmira", 12},
    {"Stampe", "Stampa dei dati su Video o su Stampante", 20},
    {"Ottimizzazione", "Calcola la formula di concimazione al costo minimo", 15},
    {"Help", "Help in linea", 34},
    {"Fine", "Fine del programma di concimazione", 23},
};

class Program : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    // The skip returns from SetUp and keeps the test body from running, so a missing build is not
    // reported as a failure.
    if (access(programBinary().c_str(), X_OK) != 0) GTEST_SKIP() << "program not built";
    VtermSession::Options options;
    options.term = GetParam();
    ASSERT_TRUE(program.start(options));
  }

  bool mainScreenShown() const { return program.mainScreenShown(); }
  ::testing::AssertionResult reachMainScreen() { return program.reachMainScreen(kMainScreenWait); }

  // The main menu entry highlighted now (0 on 7 in the entry column), or 0.
  int highlighted() const {
    int found = 0;
    for (int entry = 1; entry <= 5; ++entry) {
      // A second highlighted row turns the result into -1, and a third leaves it there. No entry
      // has that number, so a menu caught half redrawn keeps waitForHighlight polling.
      if (session.cellColours(9 + entry, 30) == CellColours{0, 7}) found = found ? -1 : entry;
    }
    return found;
  }

  ::testing::AssertionResult waitForHighlight(int entry) {
    // The entry must be 1 to 5; anything else indexes outside the table.
    const Entry& e = kEntries[entry - 1];
    if (session.waitFor(
            [&] {
              // Both the highlight and its description must match, so a highlight that has moved
              // ahead of its text does not end the wait. The byte length serves as a column count
              // because the descriptions are plain ASCII.
              return highlighted() == entry &&
                     session.rowText(19, e.descriptionColumn, static_cast<int>(std::string(e.description).size())) ==
                         e.description;
            },
            5s)) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "highlight " << highlighted() << " instead of " << entry
                                         << session.screenDump();
  }

  // A failed ASSERT here leaves only this helper, not the calling test, so call it last.
  void expectCleanExit() {
    int status = -1;
    ASSERT_TRUE(session.waitForExit(&status, 10s)) << session.screenDump();
    // WEXITSTATUS has a meaning only after a normal exit, hence the ASSERT before it is read.
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(session.restoreProblems(), "");
    EXPECT_TRUE(std::filesystem::exists(directory.path() + "/ZOLMIRA.REL"));
  }

  // Must stay ahead of the two references, which bind to its members: members are initialised in
  // declaration order.
  ProgramOnTerminal program;
  VtermSession& session = program.session;
  TemporaryFolder& directory = program.directory;
};

TEST_P(Program, MainScreenCellByCell) {
  ASSERT_TRUE(reachMainScreen());
  // Pairs are text colour, then background. The blank screen and the highlighted entry share this
  // one.
  const CellColours white{0, 7};
  const CellColours frame{15, 4};
  const CellColours entry{7, 4};
  const CellColours shadow{7, 0};
  // Blanks of the white screen where nothing is drawn.
  for (int row : {1, 2, 3, 5, 8, 17, 18, 20, 24}) {
    // Both edges and the middle stand for the whole row.
    for (int column : {1, 40, 80}) {
      EXPECT_EQ(session.cellColours(row, column), white) << row << "," << column;
      EXPECT_EQ(session.cellCharacter(row, column), U' ') << row << "," << column;
    }
  }
  EXPECT_EQ(session.rowText(4), std::string(33, ' ') + "Z O L M I R A" + std::string(34, ' '));
  // Row 23, which the main screen leaves white, names the function keys beside the menu;
  // row 21 stays white while no limit is set.
  const std::string hint = "F2 Vincoli   F3 Superficie e sacchi";
  EXPECT_EQ(session.rowText(23), std::string(22, ' ') + hint + std::string(23, ' '));
  for (int column = 1; column <= 80; ++column) EXPECT_EQ(session.cellColours(23, column), white) << column;
  EXPECT_EQ(session.rowText(21), std::string(80, ' '));
  EXPECT_EQ(session.cellColours(4, 34), white);
  // The frame.
  EXPECT_EQ(
      session.rowText(9, 29, 22), "╔" + [] {
        // The bar takes several bytes in UTF-8, so the std::string fill constructor cannot repeat
        // it. Twenty bars and two corners fill the 22 cells of columns 29 to 50.
        std::string s;
        for (int i = 0; i < 20; ++i) s += "═";
        return s;
      }() + "╗");
  EXPECT_EQ(
      session.rowText(15, 29, 22), "╚" + [] {
        std::string s;
        for (int i = 0; i < 20; ++i) s += "═";
        return s;
      }() + "╝");
  for (int row = 10; row <= 14; ++row) {
    EXPECT_EQ(session.cellCharacter(row, 29), U'║') << row;
    EXPECT_EQ(session.cellCharacter(row, 50), U'║') << row;
    EXPECT_EQ(session.cellColours(row, 29), frame) << row;
    EXPECT_EQ(session.cellColours(row, 50), frame) << row;
  }
  for (int column = 29; column <= 50; ++column) {
    EXPECT_EQ(session.cellColours(9, column), frame) << column;
    EXPECT_EQ(session.cellColours(15, column), frame) << column;
  }
  // The entries, centred in 20 columns, entry 1 highlighted.
  for (int i = 1; i <= 5; ++i) {
    std::string label = kEntries[i - 1].label;
    // Integer division leaves an odd spare blank on the right: "Ins. / Mod." has 11 characters, so
    // 4 blanks go before it and 5 after.
    int before = (20 - static_cast<int>(label.size())) / 2;
    std::string shown = std::string(before, ' ') + label;
    shown += std::string(20 - shown.size(), ' ');
    EXPECT_EQ(session.rowText(9 + i, 30, 20), shown) << i;
    for (int column = 30; column <= 49; ++column) {
      EXPECT_EQ(session.cellColours(9 + i, column), i == 1 ? white : entry) << i << "," << column;
    }
  }
  // The shadow: column 51 rows 10-15, row 16 columns 31-51.
  for (int row = 10; row <= 15; ++row) {
    EXPECT_EQ(session.cellCharacter(row, 51), U' ') << row;
    EXPECT_EQ(session.cellColours(row, 51), shadow) << row;
  }
  for (int column = 31; column <= 51; ++column) {
    // The lower half block is drawn in colour 7 over background 0, so only the upper half of the
    // cell looks dark.
    EXPECT_EQ(session.cellCharacter(16, column), U'▄') << column;
    EXPECT_EQ(session.cellColours(16, column), shadow) << column;
  }
  // These two white cells pin down where the shadow begins: column 31 below the frame, row 10
  // beside it.
  EXPECT_EQ(session.cellColours(16, 30), white);
  EXPECT_EQ(session.cellColours(9, 51), white);
  // The description line.
  EXPECT_EQ(session.rowText(19), std::string(11, ' ') + kEntries[0].description + std::string(80 - 11 - 56, ' '));
  EXPECT_EQ(session.cellColours(19, 12), white);
}

TEST_P(Program, MenuWalk) {
  ASSERT_TRUE(reachMainScreen());
  ASSERT_TRUE(waitForHighlight(1));
  struct Step {
    const char* name;
    std::function<void(VtermSession&)> press;
    int highlighted;
  };
  // The key is captured by value because the returned function outlives this call.
  auto key = [](VTermKey k) { return [k](VtermSession& s) { s.pressKey(k); }; };
  auto text = [](const char* t) { return [t](VtermSession& s) { s.typeText(t); }; };
  // A table of steps, two to a row.
  // clang-format off
  const Step steps[] = {
      {"down", key(VTERM_KEY_DOWN), 2},        {"down", key(VTERM_KEY_DOWN), 3},
      {"up", key(VTERM_KEY_UP), 2},            {"keypad 2", key(VTERM_KEY_KP_2), 3},
      {"keypad 8", key(VTERM_KEY_KP_8), 2},    {"keypad plus", key(VTERM_KEY_KP_PLUS), 3},
      {"keypad minus", key(VTERM_KEY_KP_MINUS), 2}, {"keypad 1 (end)", key(VTERM_KEY_KP_1), 5},
      {"down wraps", key(VTERM_KEY_DOWN), 1},  {"up wraps", key(VTERM_KEY_UP), 5},
      {"keypad 7 (home)", key(VTERM_KEY_KP_7), 1}, {"initial h", text("h"), 4},
      {"initial S", text("S"), 2},             {"x does nothing", text("x"), 2},
      {"right does nothing", key(VTERM_KEY_RIGHT), 2}, {"initial o", text("o"), 3},
  };
  // clang-format on
  for (const Step& step : steps) {
    step.press(session);
    // Each step starts from the entry the previous one reached, so the order matters and the first
    // failure stops the walk.
    ASSERT_TRUE(waitForHighlight(step.highlighted)) << step.name;
  }
}

TEST_P(Program, HelpAndBack) {
  ASSERT_TRUE(reachMainScreen());
  session.typeText("h");
  ASSERT_TRUE(waitForHighlight(4));
  session.pressKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(session.waitForText(2, 24, "Ottimizzazione della concimazione", 10s)) << session.screenDump();
  EXPECT_EQ(session.cellColours(2, 24), (CellColours{10, 0}));
  EXPECT_TRUE(
      session.waitForText(4, 1, "  Una volta deciso dal punto di vista tecnico quante unità di concime dare", 1s))
      << session.screenDump();
  // The line is indented by two blanks, so column 3 holds its first letter.
  EXPECT_EQ(session.cellColours(4, 3), (CellColours{14, 0}));
  EXPECT_EQ(session.rowText(19, 1, 12), "il problema.");
  session.pressKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(session.waitFor([&] { return mainScreenShown(); }, kMainScreenWait)) << session.screenDump();
  // The highlight is back on entry 1, not on Help, where the test left it.
  ASSERT_TRUE(waitForHighlight(1));
}

TEST_P(Program, EscEnds) {
  ASSERT_TRUE(reachMainScreen());
  session.pressKey(VTERM_KEY_ESCAPE);
  expectCleanExit();
}

TEST_P(Program, FineEnds) {
  ASSERT_TRUE(reachMainScreen());
  session.typeText("f");
  ASSERT_TRUE(waitForHighlight(5));
  session.pressKey(VTERM_KEY_ENTER);
  expectCleanExit();
}

TEST_P(Program, CtrlCEnds) {
  ASSERT_TRUE(reachMainScreen());
  // Ctrl+C has to count as an ordinary end with status 0, unlike SIGTERM below.
  session.typeCharacter('c', VTERM_MOD_CTRL);
  expectCleanExit();
}

TEST_P(Program, SigtermEndsAndRestores) {
  ASSERT_TRUE(reachMainScreen());
  session.sendSignal(SIGTERM);
  int status = -1;
  ASSERT_TRUE(session.waitForExit(&status, 10s));
  // Either form is accepted: an exit with 128 plus the signal number, 143 where SIGTERM is 15, or
  // death by the signal itself.
  EXPECT_TRUE((WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) ||
              (WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM))
      << status;
  EXPECT_EQ(session.restoreProblems(), "");
}

// GoogleTest allows no hyphen in a test name, so "xterm-256color" becomes "xterm256". Any further
// terminal would get that same name and needs a branch of its own.
INSTANTIATE_TEST_SUITE_P(Terminals, Program, ::testing::Values("xterm-256color", "xterm"),
                         [](const auto& info) { return std::string(info.param) == "xterm" ? "xterm" : "xterm256"; });

}  // namespace
