// Keeping the user's terminal usable however the program ends.
//
// While the curses front end is up the terminal is in the program's modes
// (alternate screen, hidden cursor, colours, no echo, no line editing).  Every
// way out puts it back:
//  - the normal end: the program calls restoreTerminal() (idempotent);
//  - std::exit without it: restoreTerminal() is registered with atexit;
//  - Ctrl+C (the program's break key), SIGTERM, SIGHUP, SIGQUIT and a terminal
//    that goes away: the signal handler only records an end request; the
//    front end acts on it at its next call (show, collectKeys, bell) by calling
//    the end-now handler on the program thread, which closes what the program
//    holds open, restores the terminal and exits.  If the program is stuck
//    elsewhere for more than kEndGraceSeconds, or the same request comes
//    twice, the terminal is restored from the signal handler and the process
//    ends with _exit;
//  - SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT and the other signals that end
//    a process by default (SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGVTALRM,
//    SIGPROF, SIGXCPU, SIGPWR): the handler writes the reset string prepared
//    at start-up and puts back the saved terminal modes, both
//    async-signal-safe, then lets the signal take its previous action.
#pragma once

#include <functional>
#include <string>

#include <termios.h>

#include "console/screen/ncurses/end_request.h"

constexpr unsigned kEndGraceSeconds = 3;

// For the front end: arms the guards once curses is up.  `resetString` puts
// the terminal's display back (leave the alternate screen, show the cursor,
// plain attributes), `savedModes` are the terminal modes found at start-up on
// `fd`, `endSession` is the normal restore (endwin).
void armTerminalGuards(std::string resetString, const termios* savedModes, int fd, std::function<void()> endSession);
