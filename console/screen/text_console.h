// The 80x25 colour text screen, the keyboard, the clock and the beep, as the
// program sees them.  This is a model: it keeps the cell grid, the cursor and
// the keyboard queue itself and only asks its Terminal to show the grid and to
// hand over typed keys, so every screen can be tested without a terminal.
//
// Convention: these are the screens' calls into the console, so a step that
// cannot be done raises its run-time error number (run_time_error.h) and has
// no effect; nothing is returned for it.  An end request unwinds through
// any wait as EndRequested (ncurses/end_request.h).
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string_view>

#include "console/numbers/numeric_value.h"
#include "console/output_channel.h"
#include "console/screen/clock.h"
#include "console/screen/colour.h"
#include "console/screen/key_code.h"
#include "console/screen/terminal.h"

class TextConsole : public OutputChannel {
 public:
  TextConsole(Terminal& terminal, Clock& clock);

  // Screen mode.  The grid is always 80x25; these only exist for the screens'
  // own steps.
  void setTextWidth(int columns);  // 80 only; anything else raises error 5
  void resetDisplay();

  // foreground 0-31, background 0-15; anything else raises error 5.
  void setColour(int foreground, int background);
  void setColour(Colour foreground, Colour background) {
    setColour(static_cast<int>(foreground), static_cast<int>(background));
  }
  // Puts back an attribute read with cellAttribute: foreground attribute mod
  // 16, background attribute div 16 (exact, as no screen sets the blink bit).
  void setAttribute(int attribute) { setColour(attribute % 16, attribute / 16); }
  uint8_t currentAttribute() const { return attribute_; }

  // Blanks rows 1-24 in the current colour; cursor to 1,1.  Row 25 stays.
  void clearScreen();
  // Row 1-25, column 1-80; an omitted coordinate keeps its value.  Out of
  // range raises error 5 and the cursor stays.
  void moveCursor(std::optional<int> row, std::optional<int> column);
  int cursorRow() const;
  int cursorColumn() const;

  // Row 1-25, column 1-80, else error 5 and 0.
  int cellAttribute(int row, int column);

  void writeText(std::string_view text, PrintEnding ending) override;
  // Writes one item of stored data (a name, a stored number's text) with the
  // fit test of writeText, every byte shown as its glyph: a control byte in
  // data is written into its cell like any other, so a catalogue written by
  // another program can never clear the screen, move the cursor or beep.
  void writeGlyphs(std::string_view text, PrintEnding ending);
  void writeUnfitted(std::string_view bytes) override;
  // writeUnfitted for text that holds stored data: every byte its glyph.
  void writeUnfittedGlyphs(std::string_view bytes);
  void endItem(PrintEnding ending) override;
  void writeNumber(NumericValue value, PrintEnding ending);

  // Waits for the background tune to end (when a tune check is installed),
  // then sounds the beep.  Keys typed meanwhile join the queue.
  void beep();

  // The key waiting in the queue, or the empty key.  Ignores a pending scan
  // code.  Consecutive empty reads sleep briefly in the kernel, so a loop of
  // them never spins a core.
  KeyCode readKeyNoWait();
  // The next key: sleeps until one is typed, however long that takes.
  KeyCode readKey();
  // One byte: a pending scan code, else the next key's first byte (keeping
  // an extended key's scan code pending).
  uint8_t waitKey();
  // Waits for one key and takes it whole: after the byte 0 of an extended
  // key its scan code is taken too, so nothing of the key is left over.
  void waitAnyKey();
  // Throws away every key typed so far, a pending scan code included: what
  // follows waits for a key typed after it.
  void discardTypedKeys();
  // A pause of `seconds` for the user to read what is shown.  A key typed
  // during it ends it early and is taken whole, for nothing else; keys
  // typed before it stay queued for what follows.
  void pauseForReading(float seconds);

  // Seconds since midnight, single precision.
  float clockSeconds();
  // Waits until the clock has advanced by `seconds`; a wrap at midnight
  // counts as time elapsed.  Keys typed meanwhile join the queue.
  void delay(float seconds);
  // Looks at the terminal without waiting: keys typed so far join the queue
  // and the front end serves its own business (Ctrl+L, a resize, an end
  // request, a terminal gone).
  void lookAtTerminal();
  // Sleeps until a key is typed (it joins the queue), the program thread is
  // woken (console/wake_up.h: the tune, the printer, a signal) or `timeout`
  // passes (kNoDeadline: no deadline).  Every wait of the program ends here,
  // in the terminal's one wait, so none can outlive the terminal.
  void wait(std::chrono::milliseconds timeout);

  // Makes the grid visible now (when it changed).  Called before every wait,
  // sleep and beep, so what was written is always seen before the program waits.
  void flush();

  const ScreenGrid& grid() const { return grid_; }
  // Asked before every beep: true once the background tune has ended.  The
  // beep sleeps in wait() until it is; the tune's end must wake the program
  // thread.  Installed where a tune is heard; without a sound device nothing
  // is worth waiting for.
  using TuneCheck = std::function<bool()>;
  void setTuneCheck(TuneCheck tuneEnded) { tuneEnded_ = std::move(tuneEnded); }

 private:
  void fitItem(size_t length);
  void putPrintable(uint8_t character);
  void actOnByte(uint8_t byte);
  void lineEnd();
  void scrollUp();
  void nextZone();
  bool pastEnd() const { return column_ > kScreenColumns; }
  float secondsSince(float start);
  std::chrono::milliseconds timeLeft(float seconds, float start);
  ScreenCell& cell(int row, int column) { return grid_[row - 1][column - 1]; }

  Terminal& terminal_;
  Clock& clock_;
  ScreenGrid grid_{};
  uint8_t attribute_ = 7;
  int row_ = 1;
  int column_ = 1;  // 81: past the end of the row
  std::deque<KeyCode> keys_;
  std::optional<uint8_t> pendingScanCode_;
  int emptyReadsInARow_ = 0;
  bool dirty_ = true;  // the grid changed since the terminal last showed it
  TuneCheck tuneEnded_;
};
