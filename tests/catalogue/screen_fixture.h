// A console on the scripted front end that keeps every grid it was shown,
// and when, so that a test can look at a screen the program has since
// cleared and at how long it stood.
#pragma once

#include <string>
#include <vector>

#include "console/screen/text_console.h"
#include "tests/support/scripted_terminal.h"

struct RecordingTerminal : ScriptedTerminal {
  explicit RecordingTerminal(FakeClock* clock) : ScriptedTerminal(clock), clock_(clock) {}
  void show(const ScreenGrid& grid) override {
    ScriptedTerminal::show(grid);
    history.push_back(grid);
    shownAt.push_back(clock_->now);
  }
  // The index in history of the last grid shown whose row holds `text` from
  // `column`; -1 if none.
  int lastIndexWith(int row, int column, const std::string& text) const {
    for (int i = static_cast<int>(history.size()) - 1; i >= 0; --i)
      if (cellsText(history[static_cast<size_t>(i)], row, column, static_cast<int>(text.size())) == text) return i;
    return -1;
  }
  // The last grid shown whose row holds `text` from `column`; nullptr if none.
  const ScreenGrid* lastShownWith(int row, int column, const std::string& text) const {
    const int i = lastIndexWith(row, column, text);
    return i < 0 ? nullptr : &history[static_cast<size_t>(i)];
  }
  // How long the grid at `index` stood before the next one was shown.
  double secondsShown(int index) const {
    return shownAt.at(static_cast<size_t>(index) + 1) - shownAt.at(static_cast<size_t>(index));
  }
  std::vector<ScreenGrid> history;
  std::vector<double> shownAt;  // the fake clock's time of each grid in history

 private:
  FakeClock* clock_;
};

// Each answer typed and closed with Enter.
inline std::string answers(const std::vector<std::string>& typed) {
  std::string keys;
  for (const std::string& t : typed) keys += t + "\r";
  return keys;
}
