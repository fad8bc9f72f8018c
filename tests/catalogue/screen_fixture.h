// A console on the scripted front end that keeps every grid it was shown,
// so that a test can look at a screen the program has since cleared.
#pragma once

#include <string>
#include <vector>

#include "console/screen/text_console.h"
#include "tests/support/scripted_terminal.h"

struct RecordingTerminal : ScriptedTerminal {
  using ScriptedTerminal::ScriptedTerminal;
  void show(const ScreenGrid& grid) override {
    ScriptedTerminal::show(grid);
    history.push_back(grid);
  }
  // The last grid shown whose row holds `text` from `column`; nullptr if none.
  const ScreenGrid* lastShownWith(int row, int column, const std::string& text) const {
    for (auto it = history.rbegin(); it != history.rend(); ++it)
      if (cellsText(*it, row, column, static_cast<int>(text.size())) == text) return &*it;
    return nullptr;
  }
  std::vector<ScreenGrid> history;
};

// Each answer typed and closed with Enter.
inline std::string answers(const std::vector<std::string>& typed) {
  std::string keys;
  for (const std::string& t : typed) keys += t + "\r";
  return keys;
}
