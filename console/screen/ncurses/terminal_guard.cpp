#include "console/screen/ncurses/terminal_guard.h"

#include <array>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "console/wake_up.h"

namespace {

// Shared with the signal handlers: fixed storage, written before they are
// installed and never again.
char gResetString[512];
size_t gResetLength = 0;
termios gSavedModes{};
bool gHaveSavedModes = false;
int gTerminalFd = -1;

volatile sig_atomic_t gSessionActive = 0;
volatile sig_atomic_t gRequest = 0;  // an EndRequest

std::function<void()> gEndSession;

// Every signal whose default action ends the process, other than the end
// requests: the faults, abort(), and those only another process, a limit or
// a broken pipe sends.
constexpr std::array<int, 13> kFatalSignals = {SIGSEGV, SIGBUS,  SIGFPE,    SIGILL,  SIGABRT, SIGUSR1, SIGUSR2,
                                               SIGPIPE, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGPWR};
struct sigaction gPreviousFatal[kFatalSignals.size()];
struct sigaction gPreviousWindowChange {};

bool isFault(int signalNumber) {
  return signalNumber == SIGSEGV || signalNumber == SIGBUS || signalNumber == SIGFPE || signalNumber == SIGILL;
}

int signalFor(EndRequest request) {
  switch (request) {
    case EndRequest::Break: return SIGINT;
    case EndRequest::Terminate: return SIGTERM;
    case EndRequest::HangUp: return SIGHUP;
    case EndRequest::Quit: return SIGQUIT;
    case EndRequest::None: break;
  }
  return 0;
}

EndRequest requestFor(int signalNumber) {
  switch (signalNumber) {
    case SIGINT: return EndRequest::Break;
    case SIGTERM: return EndRequest::Terminate;
    case SIGHUP: return EndRequest::HangUp;
    case SIGQUIT: return EndRequest::Quit;
    default: return EndRequest::None;
  }
}

// Async-signal-safe: write(2) and tcsetattr only.
void emergencyRestore() {
  if (!gSessionActive) return;
  gSessionActive = 0;
  size_t done = 0;
  while (done < gResetLength) {
    ssize_t n = write(gTerminalFd, gResetString + done, gResetLength - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  if (gHaveSavedModes) tcsetattr(gTerminalFd, TCSANOW, &gSavedModes);
}

void onGraceExpired(int) {
  emergencyRestore();
  _exit(exitStatusFor(static_cast<EndRequest>(gRequest)));
}

void onEndSignal(int signalNumber) {
  EndRequest request = requestFor(signalNumber);
  if (gRequest != 0) {
    // Asked again while the first request is still not acted on.
    emergencyRestore();
    _exit(exitStatusFor(static_cast<EndRequest>(gRequest)));
  }
  gRequest = static_cast<sig_atomic_t>(request);
  wakeProgramThread();
  struct sigaction grace {};
  grace.sa_handler = onGraceExpired;
  sigemptyset(&grace.sa_mask);
  sigaction(SIGALRM, &grace, nullptr);
  alarm(kEndGraceSeconds);
}

// curses learns of a resize from its own handler; this one passes the signal
// on to it and then wakes the program thread, so that a resize coming just
// before the program goes to sleep is not left for the next key to serve.
void onWindowChange(int signalNumber, siginfo_t* info, void* context) {
  const struct sigaction& previous = gPreviousWindowChange;
  if ((previous.sa_flags & SA_SIGINFO) != 0) {
    if (previous.sa_sigaction != nullptr) previous.sa_sigaction(signalNumber, info, context);
  } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN && previous.sa_handler != nullptr) {
    previous.sa_handler(signalNumber);
  }
  wakeProgramThread();
}

void onFatalSignal(int signalNumber, siginfo_t* info, void*) {
  emergencyRestore();
  for (size_t i = 0; i < kFatalSignals.size(); ++i) {
    if (kFatalSignals[i] == signalNumber) sigaction(signalNumber, &gPreviousFatal[i], nullptr);
  }
  // A fault raised by an instruction comes back by itself when it runs
  // again; every other signal is sent again.
  if (!isFault(signalNumber) || info == nullptr || info->si_code <= 0) raise(signalNumber);
}

}  // namespace

int exitStatusFor(EndRequest request) {
  if (request == EndRequest::Break || request == EndRequest::None) return 0;
  return 128 + signalFor(request);
}

EndRequest pendingEndRequest() { return static_cast<EndRequest>(gRequest); }

void requestEnd(EndRequest request) {
  if (gRequest == 0) gRequest = static_cast<sig_atomic_t>(request);
}

void actOnEndRequest() {
  // The way out draws and waits through the front end (the program clears
  // its screen as it ends); those calls must not unwind it again.
  static bool thrown = false;
  EndRequest request = pendingEndRequest();
  if (request == EndRequest::None || thrown) return;
  thrown = true;
  throw EndRequested{request};
}

void restoreTerminal() {
  if (!gSessionActive) return;
  gSessionActive = 0;
  if (gEndSession) gEndSession();
}

bool terminalSessionActive() { return gSessionActive != 0; }

void armTerminalGuards(std::string resetString, const termios* savedModes, int fd, std::function<void()> endSession) {
  gResetLength = std::min(resetString.size(), sizeof gResetString);
  std::memcpy(gResetString, resetString.data(), gResetLength);
  gHaveSavedModes = savedModes != nullptr;
  if (savedModes) gSavedModes = *savedModes;
  gTerminalFd = fd;
  gEndSession = std::move(endSession);
  gSessionActive = 1;
  openWakeUpChannel();  // before the handlers that write to it

  static bool atExitRegistered = false;
  if (!atExitRegistered) {
    std::atexit([] { restoreTerminal(); });
    atExitRegistered = true;
  }

  struct sigaction end {};
  end.sa_handler = onEndSignal;
  sigemptyset(&end.sa_mask);
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(signalNumber, &end, nullptr);

  static bool windowChangeChained = false;
  if (!windowChangeChained) {
    struct sigaction windowChange {};
    windowChange.sa_sigaction = onWindowChange;
    windowChange.sa_flags = SA_SIGINFO | SA_RESTART;  // poll() is never restarted: it still wakes
    sigemptyset(&windowChange.sa_mask);
    sigaction(SIGWINCH, &windowChange, &gPreviousWindowChange);
    windowChangeChained = true;
  }

  // A stack overflow leaves no stack for the handler: give it its own,
  // unless one is in place already.
  static char alternateStack[64 * 1024];
  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
    stack_t own{};
    own.ss_sp = alternateStack;
    own.ss_size = sizeof alternateStack;
    sigaltstack(&own, nullptr);
  }
  struct sigaction fatal {};
  fatal.sa_sigaction = onFatalSignal;
  fatal.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&fatal.sa_mask);
  for (size_t i = 0; i < kFatalSignals.size(); ++i) {
    sigaction(kFatalSignals[i], nullptr, &gPreviousFatal[i]);
    // A signal the program was started with ignored stays ignored.
    const bool ignored = !(gPreviousFatal[i].sa_flags & SA_SIGINFO) && gPreviousFatal[i].sa_handler == SIG_IGN;
    if (!ignored) sigaction(kFatalSignals[i], &fatal, nullptr);
  }
}
