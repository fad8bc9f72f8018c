/*
 * Opens the curses front end and hands it out as a Terminal.
 */
#include "console/screen/ncurses/terminal_device.h"

#include "console/screen/ncurses/ncurses_terminal.h"

Expected<std::unique_ptr<Terminal>, std::string> openTerminal() {
  auto opened = NcursesTerminal::open();
  if (!opened) return Failure{opened.error()};
  // Moved out, since a unique_ptr cannot be copied.
  return std::unique_ptr<Terminal>(std::move(opened).value());
}
