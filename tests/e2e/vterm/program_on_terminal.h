// The program itself on an emulated terminal, in a fresh working directory:
// started, taken past its title to the main screen, and read back there.
// Shared by the end-to-end tests of whole screens.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/vterm/vterm_session.h"
#include "tests/support/temporary_folder.h"

// The program under test: $ZOLMIRA_BINARY, else the one this build made.
std::string programBinary();

// The sound device the program finds, set up through its own ALSA
// configuration in the working directory (which is its HOME).
enum class SoundDevice { Unchanged, None, Null };

struct ProgramOnTerminal {
  TemporaryFolder directory{"zolmira-e2e"};
  VtermSession session;

  // Starts the program on `options` (binary and directory filled in).
  ::testing::AssertionResult start(VtermSession::Options options = {}, SoundDevice sound = SoundDevice::Unchanged);
  bool mainScreenShown() const;
  // Ends the title with a key as soon as it is drawn and waits for the main screen.
  ::testing::AssertionResult reachMainScreen(std::chrono::milliseconds timeout = 30s);
  // Waits until `text` stands at `row`, `column`.
  ::testing::AssertionResult waitForText(int row, int column, const std::string& text,
                                         std::chrono::milliseconds timeout = 10s);
  // The main menu entry (1-5) whose row is drawn in `isHighlight`, 0 when
  // none is, -1 when more are.
  template <typename Look>
  int highlightedEntry(Look isHighlight) const {
    int found = 0;
    for (int entry = 1; entry <= 5; ++entry) {
      if (isHighlight(9 + entry, 30)) found = found ? -1 : entry;
    }
    return found;
  }
  // The program's wait status, or -1 when it is still running at the timeout.
  int exitStatus(std::chrono::milliseconds timeout = 10s);
};
