// The program on an emulated terminal where keys and terminals could
// surprise it: Alt+key, Ctrl+L after something else wrote over the screen,
// a terminal that cannot place the cursor, one without colours, no sound
// device, and a terminal that goes away without a SIGHUP.
//
// Times are printed as measured; the bounds asserted only catch a wait
// that should not be there (or one that should).
#include <sys/wait.h>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/vterm/program_on_terminal.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

VtermSession::Options onTerminal(const char* term) {
  VtermSession::Options options;
  options.term = term;
  return options;
}

VtermSession::Options underLeaderIgnoringHangUp() {
  VtermSession::Options options;
  options.parentIgnoresHangUp = true;
  return options;
}

// Black on white in the entry column: the highlight in colour.
auto colourHighlight(const VtermSession& session) {
  return [&session](int row, int column) { return session.cellColours(row, column) == CellColours{0, 7}; };
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (access(programBinary().c_str(), X_OK) != 0) GTEST_SKIP() << "program not built";
  }
  ProgramOnTerminal program;
  VtermSession& session = program.session;
};

// --- Alt+key -------------------------------------------------------------

using AltKeys = ProgramTest;

TEST_F(AltKeys, AtTheMainMenuAltLetterIsTheLetterAndEscStillEnds) {
  ASSERT_TRUE(program.start());
  ASSERT_TRUE(program.reachMainScreen());
  auto highlighted = [&] { return program.highlightedEntry(colourHighlight(session)); };
  ASSERT_EQ(highlighted(), 1);
  // Alt+x: no entry starts with x, so nothing happens; as Esc and x it
  // would have ended the program.
  session.typeCharacter('x', VTERM_MOD_ALT);
  ASSERT_TRUE(session.waitForQuiet(300ms));
  EXPECT_EQ(program.exitStatus(0ms), -1) << "the program ended";
  EXPECT_EQ(highlighted(), 1);
  // Alt+s is s: the highlight goes to "Stampe".
  session.typeCharacter('s', VTERM_MOD_ALT);
  ASSERT_TRUE(session.waitFor([&] { return highlighted() == 2; }, 5s)) << session.screenDump();
  EXPECT_EQ(program.exitStatus(0ms), -1) << "the program ended";
  // Esc on its own still ends it.
  session.pressKey(VTERM_KEY_ESCAPE);
  int status = program.exitStatus();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(AltKeys, InAFieldAltDigitIsTheDigit) {
  ASSERT_TRUE(program.start());
  ASSERT_TRUE(program.reachMainScreen());
  session.pressKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(program.waitForText(5, 8, "n. Concime : "));
  // As Esc and 1 it would have left the screen with the field emptied.
  session.typeCharacter('1', VTERM_MOD_ALT);
  session.typeCharacter('2', VTERM_MOD_ALT);
  ASSERT_TRUE(program.waitForText(5, 21, "►12▬"));
  EXPECT_EQ(session.rowText(2, 20, 9), "I N S E R");
  session.pressKey(VTERM_KEY_ENTER);
  // Record 12 of the empty catalogue.
  ASSERT_TRUE(program.waitForText(5, 35, "Nuovo Inserimento"));
}

// --- Ctrl+L --------------------------------------------------------------

struct Cell {
  char32_t character;
  CellColours colours;
  bool bold, reverse;
  bool operator==(const Cell&) const = default;
};

std::vector<Cell> snapshot(const VtermSession& session) {
  std::vector<Cell> cells;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      cells.push_back({session.cellCharacter(row, column), session.cellColours(row, column),
                       session.cellBold(row, column), session.cellReverse(row, column)});
    }
  }
  return cells;
}

struct RedrawCase {
  const char* screen;
  std::function<void(VtermSession&)> goThere;
  int row, column;
  const char* text;
};

using CtrlL = ProgramTest;

TEST_F(CtrlL, RedrawsEveryScreenFromWhatTheProgramHolds) {
  const RedrawCase cases[] = {
      {"main screen", [](VtermSession&) {}, 4, 34, "Z O L M I R A"},
      // Any key ends the help page: Ctrl+L passed on as a key would leave it.
      {"help page",
       [](VtermSession& s) {
         s.typeText("h");
         s.pressKey(VTERM_KEY_ENTER);
       },
       2, 24, "Ottimizzazione della concimazione"},
      {"catalogue editor field",
       [](VtermSession& s) {
         s.pressKey(VTERM_KEY_ENTER);
         s.typeText("7");
       },
       5, 8, "n. Concime : ►7▬"},
  };
  for (const RedrawCase& c : cases) {
    SCOPED_TRACE(c.screen);
    ProgramOnTerminal run;
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.reachMainScreen());
    c.goThere(run.session);
    ASSERT_TRUE(run.waitForText(c.row, c.column, c.text));
    const std::vector<Cell> before = snapshot(run.session);
    run.session.writeToTerminal("\033[H\033[2J\033[1;31mMessaggio da un altro programma\r\n\033[7m#####\033[m");
    ASSERT_TRUE(run.session.waitFor([&] { return snapshot(run.session) != before; }, 5s));
    run.session.typeCharacter('l', VTERM_MOD_CTRL);
    EXPECT_TRUE(run.session.waitFor([&] { return snapshot(run.session) == before; }, 5s)) << run.session.screenDump();
    ASSERT_TRUE(run.session.waitForQuiet(300ms));
    EXPECT_TRUE(snapshot(run.session) == before) << "Ctrl+L acted as a key" << run.session.screenDump();
  }
}

// --- Keys typed blind ------------------------------------------------------

using TooSmall = ProgramTest;

TEST_F(TooSmall, KeysTypedWhileTheNoticeStandsAreThrownAway) {
  ASSERT_TRUE(program.start());
  ASSERT_TRUE(program.reachMainScreen());
  session.resize(20, 70);
  ASSERT_TRUE(program.waitForText(1, 1, "Terminale troppo piccolo: servono 80x24"));
  // "Fine" chosen blind would end the program once the screen is back.
  session.typeText("f");
  session.pressKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(session.waitForQuiet(300ms));
  session.resize(25, 80);
  ASSERT_TRUE(session.waitFor([&] { return program.mainScreenShown(); }, 5s)) << session.screenDump();
  ASSERT_TRUE(session.waitForQuiet(300ms));
  EXPECT_EQ(program.exitStatus(0ms), -1) << "the blind keys ended the program";
  EXPECT_EQ(program.highlightedEntry(colourHighlight(session)), 1);
  // Keys typed once the screen is back are the program's again.
  session.typeText("f");
  EXPECT_TRUE(session.waitFor([&] { return program.highlightedEntry(colourHighlight(session)) == 5; }, 5s));
}

// --- Terminals that cannot show the program -------------------------------

using UnusableTerminal = ProgramTest;

TEST_F(UnusableTerminal, RefusedBeforeAnythingIsDrawn) {
  const std::string message = "zolmira: Tipo di terminale sconosciuto o non utilizzabile";
  for (const char* term : {"dumb", "no-such-terminal"}) {
    SCOPED_TRACE(term);
    ProgramOnTerminal run;
    ASSERT_TRUE(run.start(onTerminal(term)));
    int status = run.exitStatus();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(run.session.rowText(1, 1, static_cast<int>(message.size())), message) << run.session.screenDump();
    // The message and its line end are all that reached the terminal.
    EXPECT_EQ(run.session.bytesReceived(), message.size() + 2);
    EXPECT_FALSE(std::filesystem::exists(run.directory.path() + "/ZOLMIRA.REL"));
  }
}

// What a cell looks like on a terminal without colours.
struct Look {
  bool bold, reverse;
  bool operator==(const Look&) const = default;
};

Look lookAt(const VtermSession& session, int row, int column) {
  return {session.cellBold(row, column), session.cellReverse(row, column)};
}

using Monochrome = ProgramTest;

TEST_F(Monochrome, HighlightBandAndMessageStandOut) {
  for (const char* term : {"vt100", "xterm-mono"}) {
    SCOPED_TRACE(term);
    ProgramOnTerminal run;
    VtermSession& s = run.session;
    ASSERT_TRUE(run.start(onTerminal(term)));
    ASSERT_TRUE(run.reachMainScreen());
    // The highlight looks unlike the other entries (and like no one else's).
    auto reversed = [&](int row, int column) { return s.cellReverse(row, column); };
    EXPECT_EQ(run.highlightedEntry(reversed), 1) << s.screenDump();
    const Look highlight = lookAt(s, 10, 35);
    for (int row = 11; row <= 14; ++row) EXPECT_NE(lookAt(s, row, 35), highlight) << row;
    s.pressKey(VTERM_KEY_DOWN);
    EXPECT_TRUE(s.waitFor([&] { return run.highlightedEntry(reversed) == 2; }, 5s)) << s.screenDump();
    // The menu box stands out from the white screen around it.
    EXPECT_NE(lookAt(s, 12, 35), lookAt(s, 6, 35));
    // In the catalogue editor: the input field from the plain text before
    // it, the warning from both.
    s.pressKey(VTERM_KEY_UP);
    ASSERT_TRUE(s.waitFor([&] { return run.highlightedEntry(reversed) == 1; }, 5s));
    s.pressKey(VTERM_KEY_ENTER);
    ASSERT_TRUE(run.waitForText(5, 8, "n. Concime : "));
    const Look label = lookAt(s, 5, 10), field = lookAt(s, 5, 23);
    EXPECT_NE(field, label);
    s.typeText("3");
    s.pressKey(VTERM_KEY_ENTER);
    ASSERT_TRUE(run.waitForText(5, 35, "Nuovo Inserimento"));
    const Look warning = lookAt(s, 5, 40);
    EXPECT_NE(warning, label);
    EXPECT_NE(warning, lookAt(s, 5, 23));  // the field's final answer
  }
}

// --- No sound, no wait --------------------------------------------------

struct SoundCase {
  const char* name;
  SoundDevice device;
  bool mainScreenWaits;
};

using Sound = ProgramTest;

TEST_F(Sound, TheMainScreenWaitsForTheTuneOnlyWhereItIsHeard) {
  // A key at the title's first step: the first tune piece (about 3.7 s) has
  // just begun, so with a device the main screen comes some 3 s later.
  const SoundCase cases[] = {
      {"no sound device", SoundDevice::None, false},
      {"ALSA null device", SoundDevice::Null, true},
  };
  for (const SoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramOnTerminal run;
    ASSERT_TRUE(run.start({}, c.device));
    ASSERT_TRUE(run.waitForText(5, 32, "Progetto ZOLMIRA"));
    run.session.typeText(" ");
    const Clock::time_point keyPressed = Clock::now();
    ASSERT_TRUE(run.session.waitFor([&] { return run.mainScreenShown(); }, 30s)) << run.session.screenDump();
    const double seconds = secondsSince(keyPressed) - 0.15;  // waitFor's quiet time
    std::cout << "[ measured ] " << c.name << ": main screen " << seconds << " s after the key\n";
    RecordProperty(c.device == SoundDevice::None ? "noDeviceSeconds" : "nullDeviceSeconds", std::to_string(seconds));
    if (c.mainScreenWaits) {
      EXPECT_GT(seconds, 2.5);
    } else {
      EXPECT_LT(seconds, 2.0);
    }
    run.session.pressKey(VTERM_KEY_ESCAPE);
    int status = run.exitStatus();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
}

// --- A terminal lost without a SIGHUP ------------------------------------

struct LostCase {
  const char* moment;
  SoundDevice device;
  std::function<::testing::AssertionResult(ProgramOnTerminal&)> reach;
  bool catalogueOpened;
};

// Keeps reading what the program draws for `duration`.
void watch(VtermSession& session, std::chrono::milliseconds duration) {
  session.waitFor([] { return false; }, duration);
}

::testing::AssertionResult titleThenWatch(ProgramOnTerminal& run, std::chrono::milliseconds duration) {
  auto shown = run.waitForText(5, 32, "Progetto ZOLMIRA");
  watch(run.session, duration);
  return shown;
}

using LostTerminal = ProgramTest;

TEST_F(LostTerminal, NoticedInEveryWait) {
  // The title hands its second tune piece over 3.6 s after it is drawn,
  // and the player then waits about 1 s for room in the queue.
  const LostCase cases[] = {
      {"title delay", SoundDevice::None, [](ProgramOnTerminal& run) { return titleThenWatch(run, 1500ms); }, false},
      {"title, player waiting for room", SoundDevice::Null,
       [](ProgramOnTerminal& run) { return titleThenWatch(run, 3900ms); }, false},
      {"tune wait before the main screen", SoundDevice::Null,
       [](ProgramOnTerminal& run) {
         auto shown = run.waitForText(5, 32, "Progetto ZOLMIRA");
         run.session.typeText(" ");
         watch(run.session, 1s);
         if (shown && run.mainScreenShown()) return ::testing::AssertionFailure() << "no tune wait";
         return shown;
       },
       true},
      {"main menu key wait", SoundDevice::None, [](ProgramOnTerminal& run) { return run.reachMainScreen(); }, true},
  };
  for (const LostCase& c : cases) {
    SCOPED_TRACE(c.moment);
    ProgramOnTerminal run;
    ASSERT_TRUE(run.start(underLeaderIgnoringHangUp(), c.device));
    ASSERT_TRUE(c.reach(run));
    run.session.hangUp();
    const Clock::time_point lost = Clock::now();
    int status = run.exitStatus(30s);
    const double seconds = secondsSince(lost);
    std::cout << "[ measured ] " << c.moment << ": ended " << seconds << " s after the terminal went away\n";
    ASSERT_NE(status, -1) << "still running 30 s after the terminal went away";
    EXPECT_LT(seconds, 2.0);
    // 128 + SIGHUP is the status of the program's own way out, which
    // closes the catalogue and gives the terminal back.
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGHUP);
    EXPECT_EQ(std::filesystem::exists(run.directory.path() + "/ZOLMIRA.REL"), c.catalogueOpened);
  }
}

}  // namespace
