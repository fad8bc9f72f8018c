#include "tests/support/scripted_terminal.h"

#include <algorithm>

// The 1e-6 makes up for binary rounding: 0.29 * 100 comes out just under 29 and would be cut to
// 28.
double FakeClock::secondsSinceMidnight() {
  // The real clock reports hundredths; so does this one.
  auto hundredths = static_cast<long long>(now * 100.0 + 1e-6);
  return static_cast<double>(hundredths % 8'640'000) / 100.0;
}

void FakeClock::sleepSeconds(double seconds) {
  now += seconds;
  slept += seconds;
}

void ScriptedTerminal::type(const std::string& characters) {
  for (char c : characters) type(KeyCode::ordinary(static_cast<uint8_t>(c)));
}

void ScriptedTerminal::collectKeys(std::deque<KeyCode>& keys, std::chrono::milliseconds timeout) {
  auto deliverDue = [&] {
    bool any = false;
    while (!script_.empty() &&
           (script_.front().clockTime < 0 || (clock_ && script_.front().clockTime <= clock_->now))) {
      keys.push_back(script_.front().key);
      script_.pop_front();
      any = true;
    }
    return any;
  };
  if (deliverDue()) return;
  const bool forever = timeout == kNoDeadline;
  // A wait with no deadline and no key to come is a screen that is stuck.
  if (script_.empty() && forever) throw ScriptExhausted();
  if (!clock_ || timeout.count() == 0) return;
  // As a real terminal: the wait ends when the next key is typed, or at its
  // deadline.
  const double deadline = forever ? 0 : clock_->now + static_cast<double>(timeout.count()) / 1000.0;
  if (!script_.empty() && (forever || script_.front().clockTime < deadline)) {
    clock_->sleepSeconds(std::max(script_.front().clockTime - clock_->now, 0.0));
  } else {
    clock_->sleepSeconds(deadline - clock_->now);
  }
  deliverDue();
}

std::string rowText(const ScreenGrid& grid, int row) { return cellsText(grid, row, 1, kScreenColumns); }

std::string cellsText(const ScreenGrid& grid, int row, int column, int count) {
  std::string text;
  for (int c = column; c < column + count && c <= kScreenColumns; ++c)
    text.push_back(static_cast<char>(grid[row - 1][c - 1].character));
  return text;
}

int attributeAt(const ScreenGrid& grid, int row, int column) { return grid[row - 1][column - 1].attribute; }
