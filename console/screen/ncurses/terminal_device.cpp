/*
 * Delegates terminal creation to the ncurses front end, passing pointer and reason through.
 */
#include "console/screen/ncurses/terminal_device.h"

#include "console/screen/ncurses/ncurses_terminal.h"

std::unique_ptr<Terminal> openTerminal(std::string& whyNot) { return NcursesTerminal::open(whyNot); }
