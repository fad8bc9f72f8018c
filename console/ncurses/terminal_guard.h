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
//  - SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT: the handler writes the reset
//    string prepared at start-up and puts back the saved terminal modes, both
//    async-signal-safe, then lets the signal take its previous action.
#pragma once

#include <functional>
#include <string>

#include <termios.h>

enum class EndRequest { None, Break, Terminate, HangUp, Quit };

// Exit status for an end request: 0 for the break key, which ends the program
// as its own Fine does; 128 + the signal number for SIGTERM (143), SIGHUP
// (129, also a terminal gone) and SIGQUIT (131), as a shell reports a death by
// that signal.
int exitStatusFor(EndRequest request);

// What to do on an end request: must not return.  Without one the default
// restores the terminal and calls std::exit(exitStatusFor(request)).
using EndNowHandler = std::function<void(EndRequest)>;
void setEndNowHandler(EndNowHandler handler);

// The request waiting to be acted on, or None.
EndRequest pendingEndRequest();
// Records a request from the program thread (the front end does so when the
// terminal is gone).
void requestEnd(EndRequest request);
// Hands a waiting request to the end-now handler; returns at once when there
// is none.
void actOnEndRequest();

// Ends the curses session and puts the terminal back as it was found.  Safe
// to call any number of times, also when the session never started.
void restoreTerminal();
// True from armTerminalGuards() until the terminal is restored; the front end
// draws and reads nothing outside that time.
bool terminalSessionActive();

constexpr unsigned kEndGraceSeconds = 3;

// For the front end: arms the guards once curses is up.  `resetString` puts
// the terminal's display back (leave the alternate screen, show the cursor,
// plain attributes), `savedModes` are the terminal modes found at start-up on
// `fd`, `endSession` is the normal restore (endwin).
void armTerminalGuards(std::string resetString, const termios* savedModes, int fd,
                       std::function<void()> endSession);
