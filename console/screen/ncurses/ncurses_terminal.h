// The real screen and keyboard: the program's 80x25 cell grid shown on the
// user's terminal through ncursesw, typed keys read back as KeyCodes.
//
// The grid stands at the top-left corner of the terminal; rows 1-24 need a
// terminal of at least 80x24, row 25 is shown when there are 25 rows or more,
// the rest of a larger terminal stays black.  On a smaller terminal show()
// puts up a one-line notice and waits until the terminal is large enough
// again; keys typed while the notice stands are thrown away.  A resize and
// Ctrl+L (which never reaches the program as a key) redraw the whole grid.
//
// Characters are shown as their Unicode glyphs in a UTF-8 locale, otherwise
// as the terminal's line-drawing set and plain ASCII.  Colours: see
// colour_map.h.  The terminal's own cursor stays hidden.
//
// Only one NcursesTerminal can exist.  Creating it arms the terminal guards
// (terminal_guard.h): every show/collectKeys/bell first acts on a pending end
// request (Ctrl+C, SIGTERM, SIGHUP, SIGQUIT, terminal gone) by throwing
// EndRequested.  collectKeys sleeps in one poll on the terminal and the
// wake-up pipe, so a terminal that goes away (a hang-up, or the end of its
// input) ends the program as soon as it happens, while an idle program is
// never woken.
#pragma once

#include <memory>
#include <string>

#include "console/expected.h"
#include "console/screen/ncurses/key_decoder.h"
#include "console/screen/terminal.h"

class NcursesTerminal : public Terminal {
 public:
  // Takes over the terminal on standard input and output.  Sets the locale
  // from the environment first.  Fails, with an Italian reason, when there is
  // no usable terminal (not a terminal; a TERM that is unknown or cannot
  // address the cursor, such as dumb) or one is already open.  Nothing is
  // written to the terminal then.
  static Expected<std::unique_ptr<NcursesTerminal>, std::string> open();
  // Restores the terminal (restoreTerminal()).
  ~NcursesTerminal() override;

  void show(const ScreenGrid& grid) override;
  void collectKeys(std::deque<KeyCode>& keys, std::chrono::milliseconds timeout) override;
  void bell() override;

  struct State;

 private:
  explicit NcursesTerminal(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// The reason given for an unknown TERM or one that cannot place the cursor.
inline constexpr const char* kUnusableTerminalReason = "Tipo di terminale sconosciuto o non utilizzabile";
// The notice shown while the terminal is smaller than 80x24.
inline constexpr const char* kTerminalTooSmallNotice = "Terminale troppo piccolo: servono 80x24";
