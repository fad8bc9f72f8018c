// The front end that shows the console's cell grid and delivers its keys.
// The console model calls it.  Real: NcursesTerminal (ncurses/, handed out by
// openTerminal() in ncurses/terminal_device.h).  Test fake: ScriptedTerminal
// (tests/support/scripted_terminal.h).  No method reports a failure: the real
// front end turns a terminal that has gone away into an end request
// (ncurses/end_request.h), acted on at its next call by unwinding to main().
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>

#include "console/screen/key_code.h"
#include "console/wake_up.h"

constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;

struct ScreenCell {
  uint8_t character = ' ';  // code page 437
  uint8_t attribute = 7;    // bits 0-3 foreground, 4-6 background, 7 blink
  bool operator==(const ScreenCell&) const = default;
};

// grid[row - 1][column - 1]
using ScreenGrid = std::array<std::array<ScreenCell, kScreenColumns>, kScreenRows>;

struct Terminal {
  virtual ~Terminal() = default;
  // Makes `grid` visible as it stands; cheap when little changed.  Never fails.
  virtual void show(const ScreenGrid& grid) = 0;
  // Appends the keys typed so far to `keys`, in order; when none is there it
  // sleeps in the program thread's one wait (console/wake_up.h) until a key
  // comes, the thread is woken, or `timeout` has passed (0: only looks;
  // kNoDeadline: no deadline).  No key by then leaves `keys` as it was; never
  // fails.  Every wait of the console sleeps here, so the real front end
  // notices a terminal gone, serves Ctrl+L and resizes, even when no key is
  // wanted, and nothing wakes the program while it waits for nothing.
  virtual void collectKeys(std::deque<KeyCode>& keys, std::chrono::milliseconds timeout) = 0;
  // Sounds the short beep.  Never fails.
  virtual void bell() = 0;
};
