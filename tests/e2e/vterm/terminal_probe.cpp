// A small program that exercises the terminal front end on its own, for the
// end-to-end tests: it shows every code page 437 glyph and every colour
// pair, echoes each key it receives as its KeyCode, and ends on request.
//
//   row 1       "SONDA"
//   rows 2-5    codes 0-255, 64 a row from column 1, colour 7 on 0
//   rows 7-14   background 0-7 (row 7 + b), foreground 0-15 in columns 1-16,
//               the letter 'A' + f
//   row 20      the last key: "C<code>" or "E<scan code>", then blanks
//   row 21      "N=<number of keys received>"
//   row 25      "riga 25" from column 1 and '#' in column 80
//
// Keys: q ends normally (exit 0), ! aborts, b sounds the bell.  An end request
// (Ctrl+C, SIGTERM, ...) writes the file "ended" in the working directory
// with the request's exit status, the way the program closes its catalogue,
// then restores the terminal and exits.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/false_restrict_warning.h"
#include "console/screen/ncurses/ncurses_terminal.h"
#include "console/screen/ncurses/terminal_guard.h"

namespace {

void put(ScreenGrid& grid, int row, int column, const std::string& text, uint8_t attribute = 7) {
  for (char c : text) {
    if (column > kScreenColumns) break;
    grid[row - 1][column - 1] = {static_cast<uint8_t>(c), attribute};
    ++column;
  }
}

std::string describe(const KeyCode& key) {
  ZOLMIRA_FALSE_RESTRICT_BEGIN  // GCC 12 at -O3: a false overlap in literal + string (bug 105329)
  return key.isExtended() ? "E" + std::to_string(key.scanCode()) : "C" + std::to_string(key.first());
  ZOLMIRA_FALSE_RESTRICT_END
}

// Shows the grid and echoes every key on it until 'q'; '!' aborts, 'b' beeps.
void showAndEcho(NcursesTerminal& terminal, ScreenGrid& grid, int& received, std::deque<KeyCode>& keys) {
  for (;;) {
    terminal.show(grid);
    terminal.collectKeys(keys, std::chrono::milliseconds{1000});
    while (!keys.empty()) {
      KeyCode key = keys.front();
      keys.pop_front();
      ++received;
      put(grid, 20, 1, describe(key) + "      ");
      put(grid, 21, 1, "N=" + std::to_string(received));
      if (key == KeyCode::ordinary('q')) {
        terminal.show(grid);
        return;
      }
      if (key == KeyCode::ordinary('!')) std::abort();
      if (key == KeyCode::ordinary('b')) terminal.bell();
    }
  }
}

}  // namespace

int main() {
  auto opened = NcursesTerminal::open();
  if (!opened) {
    std::fprintf(stderr, "%s\n", opened.error().c_str());
    return 2;
  }
  std::unique_ptr<NcursesTerminal> terminal = std::move(opened).value();
  ScreenGrid grid{};
  put(grid, 1, 1, "SONDA");
  for (int code = 0; code < 256; ++code) grid[1 + code / 64][code % 64] = {static_cast<uint8_t>(code), 7};
  for (int background = 0; background < 8; ++background) {
    for (int foreground = 0; foreground < 16; ++foreground) {
      grid[6 + background][foreground] = {static_cast<uint8_t>('A' + foreground),
                                          static_cast<uint8_t>(background * 16 + foreground)};
    }
  }
  put(grid, 21, 1, "N=0");
  put(grid, 25, 1, "riga 25");
  grid[24][79] = {'#', 7};

  int received = 0;
  std::deque<KeyCode> keys;
  try {
    showAndEcho(*terminal, grid, received, keys);
  } catch (const EndRequested& end) {
    // An end request unwinds to here, as it does in the program.
    if (FILE* marker = std::fopen("ended", "w")) {
      std::fprintf(marker, "%d\n", exitStatusFor(end.request));
      std::fclose(marker);
    }
    restoreTerminal();
    return exitStatusFor(end.request);
  }
  restoreTerminal();
  return 0;
}
