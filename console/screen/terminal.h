// The front end that shows the console's cell grid and delivers its keys.
// The console model calls it.  Real: NcursesTerminal (ncurses/, handed out by
// openTerminal() in ncurses/terminal_device.h).  Test fake: ScriptedTerminal
// (tests/support/scripted_terminal.h).  No method reports a failure: the real
// front end turns a terminal that has gone away into an end request
// (ncurses/end_request.h), acted on at its next call.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>

#include "console/screen/key_code.h"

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
  // sleeps (in the kernel) until a key comes or `timeout` has passed (0:
  // only looks).  No key by then leaves `keys` as it was; never fails.  The
  // console looks this way in every wait, so the real front end can notice
  // a terminal gone, serve Ctrl+L and resizes, even when no key is wanted.
  virtual void collectKeys(std::deque<KeyCode>& keys, std::chrono::milliseconds timeout) = 0;
  // Sounds the short beep.  Never fails.
  virtual void bell() = 0;
};
