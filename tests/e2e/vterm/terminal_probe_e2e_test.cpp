// The terminal front end on a real pseudo-terminal, driven through the probe
// program: glyphs, colours, keys, sizes, and the terminal put back on every
// way out.
#include <sys/wait.h>
#include <csignal>
#include <cstring>
#include <fstream>

#include <gtest/gtest.h>

#include "console/screen/cp437.h"
#include "tests/e2e/vterm/vterm_session.h"
#include "tests/support/temporary_folder.h"

namespace {

constexpr auto kStart = 10s;

// One probe run in its own directory. Members are destroyed in reverse order, so the session has
// ended the child before the directory object goes.
struct Probe {
  TemporaryFolder directory{"zolmira-e2e"};
  VtermSession session;

  ::testing::AssertionResult start(const std::string& term = "xterm-256color", int rows = 25, int columns = 80,
                                   const std::string& locale = "C.UTF-8") {
    if (!session.start({.binary = ZOLMIRA_TERMINAL_PROBE,
                        .workingDirectory = directory.path(),
                        .term = term,
                        .locale = locale,
                        .rows = rows,
                        .columns = columns})) {
      return ::testing::AssertionFailure() << session.error();
    }
    // Below 24 rows or 80 columns the probe shows a notice instead of its grid, so "N=0" would not
    // appear; the caller waits for the notice itself.
    if (rows < 24 || columns < 80) return ::testing::AssertionSuccess();
    // Row 21 is visible even on 24 rows, and the zero there shows that the first grid has been
    // drawn.
    if (!session.waitForText(21, 1, "N=0", kStart)) return ::testing::AssertionFailure() << session.screenDump();
    return ::testing::AssertionSuccess();
  }
  // stoi stops at the first blank, so "12    " gives 12. It throws when no digit stands there, so
  // the grid must be on the screen before this is called.
  int keysReceived() { return std::stoi(session.rowText(21, 3, 6)); }
  // Waits for the probe to report `count` keys; the last one is then on row 20.
  ::testing::AssertionResult waitForKeys(int count) {
    // "At least" lets a surplus key through here, so callers that care about the exact number
    // compare it afterwards.
    if (session.waitFor([&] { return keysReceived() >= count; }, 5s)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "keys received " << keysReceived() << session.screenDump();
  }
  // The probe pads the key's name with blanks, so "E72     " is cut to "E72" and nothing of a
  // longer earlier name remains.
  std::string lastKey() {
    std::string text = session.rowText(20, 1, 8);
    return text.substr(0, text.find(' '));
  }
  // Gives an empty string when the probe has written no marker, so a comparison with a status
  // fails.
  std::string endedMarker() {
    std::ifstream marker(directory.path() + "/ended");
    std::string status;
    marker >> status;
    return status;
  }
  int exitStatus() {
    int status = -1;
    // On Linux -1 reads as neither a normal exit nor a death by signal, so a timeout fails both
    // the WIFEXITED and the WIFSIGNALED checks.
    if (!session.waitForExit(&status, 10s)) return -1;
    return status;
  }
};

// The parameter is the TERM value given to the probe, so each TEST_P runs once per terminal
// description.
class ProbeOnTerminal : public ::testing::TestWithParam<const char*> {};

TEST_P(ProbeOnTerminal, AllGlyphsShown) {
  Probe probe;
  ASSERT_TRUE(probe.start(GetParam()));
  for (int code = 0; code < 256; ++code) {
    // The grid holds 64 codes a row: 201 is 3 * 64 + 9, so it stands at row 2 + 3 = 5, column 1 +
    // 9 = 10.
    EXPECT_EQ(probe.session.cellCharacter(2 + code / 64, 1 + code % 64), cp437ToUnicode(code)) << code;
  }
}

TEST_P(ProbeOnTerminal, EveryColourComesBack) {
  Probe probe;
  ASSERT_TRUE(probe.start(GetParam()));
  // The plain xterm description offers eight colours, so bright foregrounds come as bold, which
  // cellColours folds back into 8-15.
  bool eightColours = std::string(GetParam()) == "xterm";
  for (int background = 0; background < 8; ++background) {
    for (int foreground = 0; foreground < 16; ++foreground) {
      int row = 7 + background, column = 1 + foreground;
      CellColours shown = probe.session.cellColours(row, column);
      EXPECT_EQ(shown.background, background) << foreground << " on " << background;
      // The mask drops the bright bit: on background 4 both foreground 4 and foreground 12 take
      // this branch.
      if (eightColours && (foreground & 7) == background) {
        // No pair of equal colours: plain on itself is a blank, bright on
        // its plain self is drawn in white or black.
        if (foreground < 8) {
          EXPECT_EQ(probe.session.cellCharacter(row, column), U' ');
        }
        continue;
      }
      EXPECT_EQ(shown.foreground, foreground) << foreground << " on " << background;
      EXPECT_EQ(probe.session.cellCharacter(row, column), U'A' + foreground);
    }
  }
}

// One way of sending a key and the text row 20 must then show. Sending is a function because the
// cases differ in kind: emulated keys, typed text, raw bytes and Alt combinations.
struct KeyCase {
  const char* name;
  std::function<void(VtermSession&)> type;
  const char* expected;
};

TEST_P(ProbeOnTerminal, KeysDecoded) {
  Probe probe;
  ASSERT_TRUE(probe.start(GetParam()));
  // key and text go through libvterm's keyboard, which encodes keys by the modes the program has
  // switched on. raw goes around it, for sequences that other terminals send.
  auto key = [](int k) { return [k](VtermSession& s) { s.pressKey(static_cast<VTermKey>(k)); }; };
  auto text = [](const char* t) { return [t](VtermSession& s) { s.typeText(t); }; };
  auto raw = [](const char* b) { return [b](VtermSession& s) { s.sendBytes(b); }; };
  // A table of keys, several to a row.
  // clang-format off
  const KeyCase cases[] = {
      {"up", key(VTERM_KEY_UP), "E72"}, {"down", key(VTERM_KEY_DOWN), "E80"},
      {"left", key(VTERM_KEY_LEFT), "E75"}, {"right", key(VTERM_KEY_RIGHT), "E77"},
      {"home", key(VTERM_KEY_HOME), "E71"}, {"end", key(VTERM_KEY_END), "E79"},
      {"pgup", key(VTERM_KEY_PAGEUP), "E73"}, {"pgdn", key(VTERM_KEY_PAGEDOWN), "E81"},
      {"ins", key(VTERM_KEY_INS), "E82"}, {"del", key(VTERM_KEY_DEL), "E83"},
      {"f1", key(VTERM_KEY_FUNCTION(1)), "E59"}, {"f4", key(VTERM_KEY_FUNCTION(4)), "E62"},
      {"f5", key(VTERM_KEY_FUNCTION(5)), "E63"}, {"f10", key(VTERM_KEY_FUNCTION(10)), "E68"},
      {"enter", key(VTERM_KEY_ENTER), "C13"}, {"tab", key(VTERM_KEY_TAB), "C9"},
      {"backspace", key(VTERM_KEY_BACKSPACE), "C8"}, {"esc", key(VTERM_KEY_ESCAPE), "C27"},
      {"keypad 8", key(VTERM_KEY_KP_8), "C56"}, {"keypad 2", key(VTERM_KEY_KP_2), "C50"},
      {"keypad 7", key(VTERM_KEY_KP_7), "C55"}, {"keypad 1", key(VTERM_KEY_KP_1), "C49"},
      {"keypad plus", key(VTERM_KEY_KP_PLUS), "C43"}, {"keypad minus", key(VTERM_KEY_KP_MINUS), "C45"},
      {"keypad enter", key(VTERM_KEY_KP_ENTER), "C13"},
      {"letter", text("s"), "C115"}, {"a grave", text("à"), "C133"}, {"e grave", text("è"), "C138"},
      {"i grave", text("ì"), "C141"}, {"o grave", text("ò"), "C149"}, {"u grave", text("ù"), "C151"},
      {"euro dropped", text("€x"), "C120"},
      {"csi up", raw("\033[A"), "E72"}, {"ss3 up", raw("\033OA"), "E72"},
      {"csi home", raw("\033[H"), "E71"}, {"vt home", raw("\033[1~"), "E71"},
      {"csi end", raw("\033[F"), "E79"}, {"vt end", raw("\033[4~"), "E79"},
      {"vt f1", raw("\033[11~"), "E59"}, {"ss3 f1", raw("\033OP"), "E59"},
      {"linux f1", raw("\033[[A"), "E59"},
      {"ctrl up swallowed", raw("\033[1;5Ay"), "C121"},
      {"shift tab swallowed", raw("\033[Zz"), "C122"},
      {"alt+letter", [](VtermSession& s) { s.typeCharacter('k', VTERM_MOD_ALT); }, "C107"},
      {"alt+digit", [](VtermSession& s) { s.typeCharacter('4', VTERM_MOD_ALT); }, "C52"},
      {"alt+esc", raw("\033\033"), "C27"},
  };
  // clang-format on
  int count = 0;
  // All cases share one probe, so its counter rises by one per case. Input that must yield no key
  // is followed by a plain letter in the same case: for "€x" the count grows by one and the last
  // key is C120, the x. Without the letter there would be nothing to wait for.
  for (const KeyCase& c : cases) {
    c.type(probe.session);
    ++count;
    ASSERT_TRUE(probe.waitForKeys(count)) << c.name;
    EXPECT_EQ(probe.lastKey(), c.expected) << c.name;
    // A surplus key would put the count out of step for the cases that follow, so this stops the
    // test instead of going on.
    ASSERT_EQ(probe.keysReceived(), count) << c.name << ": extra keys";
  }
}

TEST_P(ProbeOnTerminal, QuitRestoresTerminal) {
  Probe probe;
  ASSERT_TRUE(probe.start(GetParam()));
  probe.session.typeText("q");
  int status = probe.exitStatus();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Asked after the exit, when the last output, with the sequences that restore the terminal, has
  // reached the emulator.
  EXPECT_EQ(probe.session.restoreProblems(), "");
}

// gtest allows no hyphen in a test name, so "xterm-256color" is listed as "xterm256".
INSTANTIATE_TEST_SUITE_P(Terminals, ProbeOnTerminal, ::testing::Values("xterm-256color", "xterm"),
                         [](const auto& info) { return std::string(info.param) == "xterm" ? "xterm" : "xterm256"; });

TEST(Probe, TwentyFourRowsShowRowsOneToTwentyFour) {
  Probe probe;
  ASSERT_TRUE(probe.start("xterm-256color", 24, 80));
  EXPECT_EQ(probe.session.rowText(21, 1, 3), "N=0");
  EXPECT_EQ(probe.session.cellCharacter(24, 1), U' ');
  // Row 25 has no place here and must be left out, not moved up: row 24 stays blank where "riga
  // 25" would start.
  EXPECT_EQ(probe.session.rowText(24, 1, 7), "       ");
}

TEST(Probe, RowTwentyFiveShownAndBottomRightCell) {
  Probe probe;
  ASSERT_TRUE(probe.start());
  EXPECT_EQ(probe.session.rowText(25, 1, 7), "riga 25");
  // Writing the bottom right cell can make a terminal wrap and scroll. With "riga 25" still on its
  // row and '#' in the corner, neither has happened.
  EXPECT_EQ(probe.session.cellCharacter(25, 80), U'#');
}

TEST(Probe, LargerTerminalGridTopLeftRestBlack) {
  Probe probe;
  ASSERT_TRUE(probe.start("xterm-256color", 30, 100));
  EXPECT_EQ(probe.session.rowText(1, 1, 5), "SONDA");
  EXPECT_EQ(probe.session.rowText(25, 1, 7), "riga 25");
  // Row 14 has background 7 and its first cell foreground 0, so this cell must come back as black
  // on white.
  EXPECT_EQ(probe.session.cellColours(7 + 7, 1), (CellColours{0, 7}));
  // Column 81 is the first one outside the grid and 100 the terminal's last; rows 26 and 30 bound
  // the strip below it.
  for (int row : {1, 14, 25, 26, 30}) {
    for (int column : {81, 100}) {
      EXPECT_EQ(probe.session.cellCharacter(row, column), U' ');
      EXPECT_EQ(probe.session.cellColours(row, column).background, 0) << row << "," << column;
    }
  }
  EXPECT_EQ(probe.session.cellColours(28, 10).background, 0);
}

TEST(Probe, TooSmallShowsNoticeDropsBlindKeysThenGoesOnWhenLargeEnough) {
  Probe probe;
  ASSERT_TRUE(probe.start("xterm-256color", 20, 70));
  ASSERT_TRUE(probe.session.waitForText(1, 1, "Terminale troppo piccolo: servono 80x24", kStart))
      << probe.session.screenDump();
  probe.session.typeText("x");  // typed blind: thrown away
  // The key must be read while the notice is still up. If the resize came at once, the x could be
  // taken as a normal key on the restored grid.
  ASSERT_TRUE(probe.session.waitForQuiet(300ms));
  probe.session.resize(25, 80);
  ASSERT_TRUE(probe.session.waitForText(1, 1, "SONDA", 5s)) << probe.session.screenDump();
  probe.session.typeText("y");
  ASSERT_TRUE(probe.waitForKeys(1));
  EXPECT_EQ(probe.lastKey(), "C121");
  // The y is C121 and the count is 1, so the x typed before was dropped and not merely delayed.
  EXPECT_EQ(probe.keysReceived(), 1);
  // One missing column is enough to bring the notice back, although 24 rows would do.
  probe.session.resize(24, 79);
  ASSERT_TRUE(probe.session.waitForText(1, 1, "Terminale troppo piccolo", 5s)) << probe.session.screenDump();
}

TEST(Probe, CtrlLRedrawsTheGridAndIsNoKey) {
  Probe probe;
  ASSERT_TRUE(probe.start());
  // This reaches the emulator without passing through the probe, so the front end still believes
  // its grid is on the screen. Only a full redraw, not an update of changed cells, can remove the
  // text.
  probe.session.writeToTerminal("\033[H\033[2Jgarbage");
  ASSERT_TRUE(probe.session.waitForText(1, 1, "garbage", 5s));
  probe.session.typeCharacter('l', VTERM_MOD_CTRL);
  // "garbage" has seven letters and "SONDA" five; the two blanks show that the tail has been
  // erased too.
  ASSERT_TRUE(probe.session.waitForText(1, 1, "SONDA  ", 5s)) << probe.session.screenDump();
  EXPECT_EQ(probe.session.rowText(25, 1, 7), "riga 25");
  EXPECT_EQ(probe.session.cellCharacter(2 + 201 / 64, 1 + 201 % 64), U'╔');
  probe.session.typeText("z");
  ASSERT_TRUE(probe.waitForKeys(1));
  EXPECT_EQ(probe.lastKey(), "C122");
  // The z is the first key counted, so Ctrl+L was used up by the redraw.
  EXPECT_EQ(probe.keysReceived(), 1);
}

TEST(Probe, ResizeRedrawsGrid) {
  Probe probe;
  ASSERT_TRUE(probe.start());
  probe.session.resize(30, 100);
  // The expected text was already there before the resize, so waiting for it alone could succeed
  // on the old picture. The pause lets the redraw arrive first.
  ASSERT_TRUE(probe.session.waitForQuiet());
  ASSERT_TRUE(probe.session.waitForText(25, 1, "riga 25", 5s)) << probe.session.screenDump();
  EXPECT_EQ(probe.session.rowText(1, 1, 5), "SONDA");
  EXPECT_EQ(probe.session.cellCharacter(2 + 201 / 64, 1 + 201 % 64), U'╔');
}

TEST(Probe, PlainLocaleUsesLineDrawingAndPlainLetters) {
  Probe probe;
  ASSERT_TRUE(probe.start("xterm-256color", 25, 80, "C"));
  // Finds a code by its place in the grid. Without UTF-8 the accents go as well: 133, an a with
  // grave accent elsewhere, must appear as a plain a.
  auto at = [&](int code) { return probe.session.cellCharacter(2 + code / 64, 1 + code % 64); };
  EXPECT_EQ(at(201), U'┌');  // the terminal's line set has single lines only
  EXPECT_EQ(at(205), U'─');
  EXPECT_EQ(at(186), U'│');
  EXPECT_EQ(at(133), U'a');
  EXPECT_EQ(at(138), U'e');
  EXPECT_EQ(at('Z'), U'Z');
}

// A way to ask the probe to end and the exit code it must give: 0 for Ctrl+C, otherwise 128 plus
// the signal number, so SIGTERM (15) gives 143.
struct EndCase {
  const char* name;
  std::function<void(VtermSession&)> end;
  int exitStatus;
};

TEST(Probe, EndRequestsCloseUpAndRestore) {
  const EndCase cases[] = {
      {"ctrl+c", [](VtermSession& s) { s.typeCharacter('c', VTERM_MOD_CTRL); }, 0},
      {"sigterm", [](VtermSession& s) { s.sendSignal(SIGTERM); }, 128 + SIGTERM},
      {"sighup", [](VtermSession& s) { s.sendSignal(SIGHUP); }, 128 + SIGHUP},
      {"sigquit", [](VtermSession& s) { s.sendSignal(SIGQUIT); }, 128 + SIGQUIT},
  };
  for (const EndCase& c : cases) {
    // Each request ends its probe, so every case needs a new one.
    Probe probe;
    ASSERT_TRUE(probe.start()) << c.name;
    c.end(probe.session);
    int status = probe.exitStatus();
    ASSERT_TRUE(WIFEXITED(status)) << c.name << " status " << status;
    EXPECT_EQ(WEXITSTATUS(status), c.exitStatus) << c.name;
    // The end handler writes this file before it restores the terminal and exits, so a match shows
    // that the handler ran and saw the same request.
    EXPECT_EQ(probe.endedMarker(), std::to_string(c.exitStatus)) << c.name;
    EXPECT_EQ(probe.session.restoreProblems(), "") << c.name;
  }
}

TEST(Probe, TerminalGoneEndsProgram) {
  Probe probe;
  ASSERT_TRUE(probe.start());
  // Closing the terminal makes the kernel send SIGHUP, so the probe must end as it does for that
  // signal. The restored state is not checked, since no terminal is left to ask.
  probe.session.hangUp();
  int status = probe.exitStatus();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGHUP);
  EXPECT_EQ(probe.endedMarker(), std::to_string(128 + SIGHUP));
}

TEST(Probe, CrashRestoresTerminal) {
  Probe probe;
  ASSERT_TRUE(probe.start());
  probe.session.typeText("!");
  int status = probe.exitStatus();
  // The process must still die of SIGABRT after the terminal is restored; turning the crash into a
  // normal exit would fail here.
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
  EXPECT_EQ(probe.session.restoreProblems(), "");
}

// Signals no key sends that still end a process by default: the process
// ends by the signal, and the terminal is given back first.
TEST(Probe, OtherDeadlySignalsRestoreTheTerminal) {
  for (int signalNumber : {SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGXCPU}) {
    Probe probe;
    ASSERT_TRUE(probe.start()) << strsignal(signalNumber);
    probe.session.sendSignal(signalNumber);
    int status = probe.exitStatus();
    // An exit code of 128 plus the number would not do here, unlike for the end requests: the wait
    // status itself must name the signal.
    ASSERT_TRUE(WIFSIGNALED(status)) << strsignal(signalNumber) << " status " << status;
    EXPECT_EQ(WTERMSIG(status), signalNumber);
    EXPECT_EQ(probe.session.restoreProblems(), "") << strsignal(signalNumber);
  }
}

}  // namespace
