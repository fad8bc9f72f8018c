// What the program sees of the terminal guards (terminal_guard.h): the end
// requests that Ctrl+C, the end signals and a terminal gone turn into, the
// exception that carries one out to main(), and the restore that every ending
// calls.  Free of any curses or terminal header, so that the start-up can
// include it.
//
// Convention: an end request is acted on by throwing EndRequested from the
// front end's next call; main() catches it and ends the program the normal
// way (the catalogue closed, the terminal given back).
#pragma once

enum class EndRequest { None, Break, Terminate, HangUp, Quit };

// Exit status for an end request: 0 for the break key, which ends the program
// as its own Fine does; 128 + the signal number for SIGTERM (143), SIGHUP
// (129, also a terminal gone) and SIGQUIT (131), as a shell reports a death by
// that signal.
int exitStatusFor(EndRequest request);

// Thrown on the program thread, once, to unwind to main(), which ends the
// program with exitStatusFor(request).
struct EndRequested {
  EndRequest request;
};

// The request waiting to be acted on, or None.
EndRequest pendingEndRequest();
// Records a request from the program thread (the front end does so when the
// terminal is gone).
void requestEnd(EndRequest request);
// Throws EndRequested for a waiting request, the first time only (the way
// out draws and waits through the front end too); returns at once when there
// is none or it has been thrown already.
void actOnEndRequest();

// Ends the curses session and puts the terminal back as it was found.  Safe
// to call any number of times, also when the session never started.
void restoreTerminal();
// True from armTerminalGuards() until the terminal is restored; the front end
// draws and reads nothing outside that time.
bool terminalSessionActive();
