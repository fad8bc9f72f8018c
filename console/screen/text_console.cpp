#include "console/screen/text_console.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "console/numbers/number_text.h"
#include "console/run_time_error.h"

namespace {

constexpr int kScrollRows = 24;  // rows 1-24 scroll; row 25 never moves
constexpr int kLongItem = 256;   // items this long are never moved to a new line
constexpr float kSecondsPerDay = 86400.0f;
// A loop of empty non-blocking reads sleeps this long per read at most; a
// typed key wakes it at once.
constexpr std::chrono::milliseconds kIdleReadSleep{30};

// Bytes outside this set, such as 8 or 27, go into cells as glyphs even through writeUnfitted.
bool isControlByte(uint8_t byte) { return byte == 7 || (byte >= 9 && byte <= 13) || (byte >= 28 && byte <= 31); }

}  // namespace

TextConsole::TextConsole(Terminal& terminal, Clock& clock) : terminal_(terminal), clock_(clock) {
  for (auto& row : grid_) row.fill(ScreenCell{' ', 7});
}

void TextConsole::setTextWidth(int columns) {
  if (columns != kScreenColumns) raiseRunTimeError(RunTimeError::IllegalFunctionCall);
}

void TextConsole::resetDisplay() { flush(); }

void TextConsole::setColour(int foreground, int background) {
  if (foreground < 0 || foreground > 31 || background < 0 || background > 15) {
    raiseRunTimeError(RunTimeError::IllegalFunctionCall);
    return;
  }
  // Only three bits hold the background, so 8-15 come out as 0-7, and a foreground from 16 sets
  // the blink bit. Foreground 20 on background 9 gives 16 + 4 + 128 = 148.
  attribute_ = static_cast<uint8_t>((background & 7) * 16 + (foreground & 15) + (foreground >= 16 ? 128 : 0));
}

void TextConsole::clearScreen() {
  for (int row = 1; row <= kScrollRows; ++row)
    for (int column = 1; column <= kScreenColumns; ++column) cell(row, column) = ScreenCell{' ', attribute_};
  dirty_ = true;
  row_ = 1;
  column_ = 1;
}

void TextConsole::moveCursor(std::optional<int> row, std::optional<int> column) {
  // Both coordinates are checked before either is stored, so a bad column cannot leave the row
  // already changed.
  if ((row && (*row < 1 || *row > kScreenRows)) || (column && (*column < 1 || *column > kScreenColumns))) {
    raiseRunTimeError(RunTimeError::IllegalFunctionCall);
    return;
  }
  if (row) row_ = *row;
  if (column) column_ = *column;
}

int TextConsole::cursorRow() const {
  // With a wrap owed, the place reported is where the next character will land: column 81 of row
  // 10 reads as row 11, column 1. On rows 24 and 25 it is row 24, since that wrap scrolls.
  if (!pastEnd()) return row_;
  return row_ >= kScrollRows ? kScrollRows : row_ + 1;
}

int TextConsole::cursorColumn() const { return pastEnd() ? 1 : column_; }

int TextConsole::cellAttribute(int row, int column) {
  if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns) {
    raiseRunTimeError(RunTimeError::IllegalFunctionCall);
    return 0;
  }
  return cell(row, column).attribute;
}

void TextConsole::writeText(std::string_view text, PrintEnding ending) {
  fitItem(text.size());
  writeUnfitted(text);
  endItem(ending);
}

void TextConsole::writeGlyphs(std::string_view text, PrintEnding ending) {
  fitItem(text.size());
  writeUnfittedGlyphs(text);
  endItem(ending);
}

void TextConsole::writeUnfittedGlyphs(std::string_view bytes) {
  emptyReadsInARow_ = 0;
  for (char byte : bytes) putPrintable(static_cast<uint8_t>(byte));
}

// An item that does not fit in what is left of the row starts on the next.
void TextConsole::fitItem(size_t size) {
  // Capped before the cast, so a huge size cannot overflow the int.
  auto length = static_cast<int>(std::min<size_t>(size, kLongItem));
  // At column 75 there are 81 - 75 = 6 cells left: an item of 6 stays, one of 7 moves down. At
  // column 1 a move would only leave a blank row.
  if ((length > kScreenColumns + 1 - column_ || length >= kLongItem) && column_ != 1) lineEnd();
}

void TextConsole::writeUnfitted(std::string_view bytes) {
  emptyReadsInARow_ = 0;
  for (char byte : bytes) {
    auto code = static_cast<uint8_t>(byte);
    if (isControlByte(code))
      actOnByte(code);
    else
      putPrintable(code);
  }
}

void TextConsole::endItem(PrintEnding ending) {
  switch (ending) {
    case PrintEnding::Stay: break;
    case PrintEnding::NewLine: lineEnd(); break;
    case PrintEnding::NextZone: nextZone(); break;
  }
}

// The added blank counts in the fit test, so a number of 5 characters needs 6 free cells.
void TextConsole::writeNumber(NumericValue value, PrintEnding ending) { writeText(numberToText(value) + " ", ending); }

void TextConsole::putPrintable(uint8_t character) {
  // The wrap waits until a character really needs the next row, so a row of
  // exactly 80 characters followed by a line end leaves no blank row.
  if (pastEnd()) lineEnd();
  cell(row_, column_) = ScreenCell{character, attribute_};
  dirty_ = true;
  ++column_;
}

void TextConsole::actOnByte(uint8_t byte) {
  const int column = std::min(column_, kScreenColumns);  // where the cursor shows
  // Keeps the arrow bytes from leaving row 25: up and down do nothing there, and left and right
  // stop at the row's ends.
  const bool onScrollRows = row_ <= kScrollRows;
  switch (byte) {
    case 7: beep(); break;
    case 9:
      // Written before the test, so a tab on a stop still advances: columns 9 and 10 both lead to
      // 17. From column 80 it ends at 81, the wrap owed.
      putPrintable(' ');
      while ((column_ - 1) % 8 != 0) putPrintable(' ');
      break;
    case 10:
    case 13: lineEnd(); break;
    case 11:
      row_ = 1;
      column_ = 1;
      break;
    case 12: clearScreen(); break;
    case 28:  // right; at column 80 on to the next row, never scrolling
      if (column < kScreenColumns)
        column_ = column + 1;
      else if (onScrollRows && row_ < kScrollRows) {
        ++row_;
        column_ = 1;
      }
      break;
    case 29:  // left; at column 1 back to the row above
      if (column_ > 1)
        column_ -= 1;
      else if (onScrollRows && row_ > 1) {
        --row_;
        column_ = kScreenColumns;
      }
      break;
    case 30:
      if (onScrollRows && row_ > 1) --row_;
      break;
    case 31:
      if (row_ < kScrollRows) ++row_;
      break;
    default: break;
  }
}

void TextConsole::lineEnd() {
  column_ = 1;
  // Row 25 comes here too: a line end there scrolls the rows above it and puts the cursor on row
  // 24.
  if (row_ >= kScrollRows) {
    scrollUp();
    row_ = kScrollRows;
  } else {
    ++row_;
  }
}

void TextConsole::scrollUp() {
  // The end bound leaves row 25 out. Copying forwards is right because each row's target lies
  // before its source.
  std::move(grid_.begin() + 1, grid_.begin() + kScrollRows, grid_.begin());
  grid_[kScrollRows - 1].fill(ScreenCell{' ', attribute_});
  dirty_ = true;
}

void TextConsole::nextZone() {
  int start = nextZoneStart(column_);
  // A start of 0 is taken to mean that no zone is left on this row.
  if (start == 0) {
    lineEnd();
    return;
  }
  while (column_ < start) putPrintable(' ');
}

void TextConsole::beep() {
  flush();
  if (tuneEnded_) {
    while (!tuneEnded_()) terminal_.collectKeys(keys_, kNoDeadline);
  }
  terminal_.bell();
}

void TextConsole::lookAtTerminal() { terminal_.collectKeys(keys_, std::chrono::milliseconds{0}); }

void TextConsole::wait(std::chrono::milliseconds timeout) {
  flush();
  terminal_.collectKeys(keys_, timeout);
}

KeyCode TextConsole::readKeyNoWait() {
  if (keys_.empty()) {
    flush();
    // The first empty read only looks, and later ones in a row may sleep. Writing text, a delay or
    // a key taken sets the count back to 0, so a loop that draws between its reads is not slowed
    // down.
    terminal_.collectKeys(keys_, emptyReadsInARow_ == 0 ? std::chrono::milliseconds{0} : kIdleReadSleep);
  }
  if (keys_.empty()) {
    ++emptyReadsInARow_;
    return KeyCode::none();
  }
  emptyReadsInARow_ = 0;
  KeyCode key = keys_.front();
  keys_.pop_front();
  return key;
}

KeyCode TextConsole::readKey() {
  for (;;) {
    KeyCode key = readKeyNoWait();
    if (!key.empty()) return key;
    terminal_.collectKeys(keys_, kNoDeadline);
  }
}

uint8_t TextConsole::waitKey() {
  if (pendingScanCode_) {
    uint8_t scanCode = *pendingScanCode_;
    pendingScanCode_.reset();
    return scanCode;
  }
  KeyCode key = readKey();
  // The key has already left keys_, so its scan code survives only in pendingScanCode_ until the
  // next waitKey or a discard.
  if (key.isExtended()) {
    pendingScanCode_ = key.scanCode();
    return 0;
  }
  return key.first();
}

void TextConsole::waitAnyKey() {
  if (waitKey() == 0) waitKey();
}

void TextConsole::discardTypedKeys() {
  flush();
  pendingScanCode_.reset();
  // Looks again after each clearing, so keys that arrive during the discarding go too.
  do {
    keys_.clear();
    lookAtTerminal();
  } while (!keys_.empty());
}

void TextConsole::pauseForReading(float seconds) {
  flush();
  lookAtTerminal();
  const size_t typedBefore = keys_.size();
  const float start = clockSeconds();
  for (float elapsed = 0; elapsed < seconds; elapsed = secondsSince(start)) {
    terminal_.collectKeys(keys_, timeLeft(seconds, start));
    if (keys_.size() > typedBefore) {
      keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(typedBefore));
      return;
    }
  }
}

float TextConsole::clockSeconds() { return static_cast<float>(clock_.secondsSinceMidnight()); }

float TextConsole::secondsSince(float start) {
  // A start of 86399.5 and a clock of 0.5 give 0.5 + 86400 - 86399.5 = 1 second. This holds for
  // spans shorter than a day.
  float now = clockSeconds();
  // Past midnight the clock starts again from 0: count that as time gone by.
  return now >= start ? now - start : now + kSecondsPerDay - start;
}

// What is left of a wait of `seconds` begun at `start`, in whole
// milliseconds, at least one: the clock counts hundredths, so a wait that
// has not reached its end on it always sleeps a little more.
std::chrono::milliseconds TextConsole::timeLeft(float seconds, float start) {
  const float remaining = seconds - secondsSince(start);
  return std::chrono::milliseconds(std::max(static_cast<int>(std::ceil(remaining * 1000.0f)), 1));
}

void TextConsole::delay(float seconds) {
  flush();
  emptyReadsInARow_ = 0;
  const float start = clockSeconds();
  while (secondsSince(start) < seconds) terminal_.collectKeys(keys_, timeLeft(seconds, start));
}

void TextConsole::flush() {
  // Cursor moves and colour changes alone do not set dirty_, since the grid holds neither.
  if (!dirty_) return;
  terminal_.show(grid_);
  dirty_ = false;
}
