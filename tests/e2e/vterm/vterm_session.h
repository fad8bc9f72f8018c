// A real program run on a pseudo-terminal that an in-memory terminal emulator
// (libvterm) displays, for end-to-end tests of whole screens.
//
// VtermSession starts the program in a new session whose controlling
// terminal is the pty, feeds everything the program writes into the
// emulator, and writes the emulator's answers (to cursor and device queries)
// back to the program.  Tests read the emulated screen cell by cell, type
// keys as a terminal would encode them, resize the terminal and send signals.
//
// Waiting: never a fixed sleep.  Every wait pumps the program's output until
// a condition holds on the emulated screen and then until the output has been
// quiet for a while (the frame is complete), each within an overall timeout;
// a wait that times out returns false and the test reports the screen
// (screenDump()).
//
// Rows and columns are counted from 1, as the program counts them.
//
//   VtermSession session;
//   ASSERT_TRUE(session.start({.binary = path, .workingDirectory = dir}));
//   ASSERT_TRUE(session.waitForText(4, 34, "Z O L M I R A", 30s)) << session.screenDump();
//   session.pressKey(VTERM_KEY_DOWN);
//   int status = 0;
//   session.pressKey(VTERM_KEY_ESCAPE);
//   ASSERT_TRUE(session.waitForExit(&status, 10s));
//   EXPECT_EQ(session.restoreProblems(), "");
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>
#include <termios.h>
#include <vterm.h>

using namespace std::chrono_literals;

// A cell's colours as program colour numbers: foreground 0-15, background
// 0-7 (the terminal's default colours count as 7 and 0; bold on a plain
// foreground counts as its bright colour, as 8-colour terminals show it);
// -1 for a colour outside the 16.
struct CellColours {
  int foreground = -1;
  int background = -1;
  bool operator==(const CellColours&) const = default;
};

class VtermSession {
 public:
  struct Options {
    std::string binary;
    std::string workingDirectory;  // the program's cwd (use a fresh mkdtemp directory)
    std::string term = "xterm-256color";
    std::string locale = "C.UTF-8";  // LANG and LC_ALL of the program
    int rows = 25;
    int columns = 80;
    // Runs the program under a session leader that ignores SIGHUP and does
    // not pass it on, as a shell with trap '' HUP does: when the terminal
    // closes, the program gets no signal and must notice by itself.
    bool parentIgnoresHangUp = false;
  };

  VtermSession();
  ~VtermSession();  // kills a program still running and waits for it
  VtermSession(const VtermSession&) = delete;
  VtermSession& operator=(const VtermSession&) = delete;

  // Starts the program; false (with error()) when the pty or fork fails.  A
  // program that cannot be executed exits with status 127.
  bool start(const Options& options);
  const std::string& error() const { return error_; }
  pid_t pid() const { return pid_; }

  // Pumps output until `condition` holds, then until 150 ms pass with no
  // output; false when `timeout` passes first.
  bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout);
  // Pumps output only until `condition` holds (a long run of quick steps,
  // each of which changes the screen); false when `timeout` passes first.
  bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);
  // waitFor: the UTF-8 `text` stands on `row` from `column`.
  bool waitForText(int row, int column, std::string_view text, std::chrono::milliseconds timeout);
  // Pumps output until some more has come; false when `timeout` passes first.
  bool waitForOutput(std::chrono::milliseconds timeout);
  // Pumps output until none has come for `quiet` (counted from the call at
  // the earliest); false when `timeout` passes first.
  bool waitForQuiet(std::chrono::milliseconds quiet = 150ms, std::chrono::milliseconds timeout = 5s);
  // Pumps output until the program has exited (it is then reaped); its wait
  // status goes to `status`.  False when `timeout` passes first.
  bool waitForExit(int* status, std::chrono::milliseconds timeout);

  // The screen as the emulator shows it now.
  int rows() const;
  int columns() const;
  char32_t cellCharacter(int row, int column) const;  // U+0020 for an empty cell
  // The code page 437 code whose glyph the cell shows, if any.
  std::optional<uint8_t> cellCode(int row, int column) const;
  CellColours cellColours(int row, int column) const;
  bool cellBold(int row, int column) const;
  bool cellReverse(int row, int column) const;
  // `length` cells from `column` as UTF-8 (whole row by default).
  std::string rowText(int row, int column = 1, int length = -1) const;
  // Every row, for failure messages.
  std::string screenDump() const;

  // Typing, encoded as the emulated terminal encodes it (cursor and keypad
  // modes as the program set them).
  void pressKey(VTermKey key, VTermModifier modifiers = VTERM_MOD_NONE);
  void typeCharacter(char32_t character, VTermModifier modifiers = VTERM_MOD_NONE);
  void typeText(std::string_view utf8);
  // Raw bytes as a terminal might send them (escape sequences of other terminals).
  void sendBytes(std::string_view bytes);
  // Bytes written to the terminal as another program would write them (a
  // message from the system, a background job), straight past the program.
  void writeToTerminal(std::string_view bytes);

  // Changes the terminal's size; the kernel sends SIGWINCH to the program.
  void resize(int rows, int columns);
  void sendSignal(int signalNumber);
  // Closes the terminal as a closing window does (the program gets SIGHUP
  // and reads fail); the screen can no longer be read after it.
  void hangUp();

  // Bytes the program has written to the terminal so far.
  size_t bytesReceived() const { return bytesReceived_; }

  // After the program has exited: "" when the terminal is as it was before
  // the program started (cursor visible, alternate screen left, attributes
  // and colours plain, echo, line mode and signals back on), else a list of
  // what is wrong.
  std::string restoreProblems() const;

 private:
  bool pump(std::chrono::milliseconds timeout);  // one poll; true when output came
  void flushAnswers();
  static int onSetTermProp(VTermProp prop, VTermValue* value, void* self);
  static void onOutput(const char* bytes, size_t length, void* self);

  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int master_ = -1;
  int slave_ = -1;  // kept open to read the terminal modes after the program ends
  pid_t pid_ = -1;
  bool exited_ = false;
  int exitStatus_ = 0;
  bool cursorVisible_ = true;
  bool altScreen_ = false;
  termios initialModes_{};
  size_t bytesReceived_ = 0;
  std::chrono::steady_clock::time_point lastOutput_;
  std::string answers_;
  std::string error_;
};
