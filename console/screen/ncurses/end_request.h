// What the program sees of the terminal guards (terminal_guard.h): the end
// requests that Ctrl+C, the end signals and a terminal gone turn into, the
// handler that acts on them, and the restore that every ending calls.  Free of
// any curses or terminal header, so that the start-up can include it.
#pragma once

#include <functional>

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
