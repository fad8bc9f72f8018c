#include "console/screen/ncurses/ncurses_terminal.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <algorithm>
#include <clocale>
#include <cstring>

#include "console/screen/cp437.h"
#include "console/screen/ncurses/colour_map.h"
#include "console/screen/ncurses/key_reader.h"
#include "console/screen/ncurses/terminal_guard.h"
#include "console/wake_up.h"

// undo the term.h macros that clash with ordinary names
#undef lines
#undef columns
#undef bell

namespace {

constexpr uint8_t kRedrawKey = 12;  // Ctrl+L
bool gOpened = false;

// The line-drawing character standing for a glyph in a non-UTF-8 locale, or
// 0 when plain ASCII does.
chtype lineDrawingFor(char32_t glyph) {
  switch (glyph) {
    // A table: the glyphs of one line-drawing character share a row.
    // clang-format off
    case 0x2500: case 0x2550: return ACS_HLINE;
    case 0x2502: case 0x2551: return ACS_VLINE;
    case 0x250C: case 0x2554: case 0x2552: case 0x2553: return ACS_ULCORNER;
    case 0x2510: case 0x2557: case 0x2555: case 0x2556: return ACS_URCORNER;
    case 0x2514: case 0x255A: case 0x2558: case 0x2559: return ACS_LLCORNER;
    case 0x2518: case 0x255D: case 0x255B: case 0x255C: return ACS_LRCORNER;
    case 0x251C: case 0x2560: case 0x255E: case 0x255F: return ACS_LTEE;
    case 0x2524: case 0x2563: case 0x2561: case 0x2562: return ACS_RTEE;
    case 0x252C: case 0x2566: case 0x2564: case 0x2565: return ACS_TTEE;
    case 0x2534: case 0x2569: case 0x2567: case 0x2568: return ACS_BTEE;
    case 0x253C: case 0x256C: case 0x256A: case 0x256B: return ACS_PLUS;
    case 0x2591: case 0x2592: return ACS_CKBOARD;
    case 0x2593: case 0x2588: case 0x25A0: return ACS_BLOCK;
    case 0x00B0: return ACS_DEGREE;
    case 0x00B1: return ACS_PLMINUS;
    case 0x2265: return ACS_GEQUAL;
    case 0x2264: return ACS_LEQUAL;
    case 0x03C0: return ACS_PI;
    case 0x00B7: case 0x2219: case 0x2022: return ACS_BULLET;
    case 0x2666: return ACS_DIAMOND;
    case 0x2191: case 0x25B2: return ACS_UARROW;
    case 0x2193: case 0x25BC: return ACS_DARROW;
    case 0x2192: case 0x25BA: return ACS_RARROW;
    case 0x2190: case 0x25C4: return ACS_LARROW;
    default: return 0;
      // clang-format on
  }
}

std::string terminfoString(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  // (char*)-1 is how terminfo says "not a string capability".
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};  // NOLINT(performance-no-int-to-ptr)
  return value;
}

// True when $TERM names a terminal that can place the cursor anywhere: not
// an unknown one, not a dumb, generic or hardcopy one.  Looks the entry up
// without writing anything to the terminal.
bool canAddressCursor() {
  int status = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) return false;
  bool addressable = !terminfoString("cup").empty() && tigetflag(const_cast<char*>("gn")) <= 0 &&
                     tigetflag(const_cast<char*>("hc")) <= 0;
  del_curterm(cur_term);
  return addressable;
}

}  // namespace

struct NcursesTerminal::State {
  SCREEN* screen = nullptr;
  bool utf8 = false;
  ColourDepth depth = ColourDepth::None;
  int inputFd = STDIN_FILENO;

  ScreenGrid wanted{};
  bool haveGrid = false;
  ScreenGrid drawn{};
  std::array<bool, kScreenRows> rowDrawn{};
  bool noticeShown = false;

  KeyDecoder decoder;
  std::deque<KeyCode> heldKeys;  // typed once a too small terminal had grown again

  bool fits() const { return COLS >= kScreenColumns && LINES >= kScreenRows - 1; }
  attr_t attributesOf(const CellLook& look) const {
    return (look.bold ? A_BOLD : A_NORMAL) | (look.reverse ? A_REVERSE : A_NORMAL);
  }
  void forgetDrawn() {
    rowDrawn.fill(false);
    noticeShown = false;
  }
  bool draw();
  void drawRow(int row);
  void drawNotice();
  void drain(std::deque<KeyCode>& keys);
  void deliver(std::deque<KeyCode>& decoded, std::deque<KeyCode>& keys);
  WaitEnd waitForInput(std::chrono::milliseconds timeout);
  void gather(std::deque<KeyCode>& keys, std::chrono::milliseconds timeout);
  void redrawAll();
};

Expected<std::unique_ptr<NcursesTerminal>, std::string> NcursesTerminal::open() {
  std::setlocale(LC_ALL, "");
  if (gOpened) return Failure{"Il terminale e' gia' in uso"};
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    return Failure{"L'ingresso e l'uscita del programma devono essere un terminale"};
  }
  termios found{};
  bool haveFound = tcgetattr(STDIN_FILENO, &found) == 0;

  auto state = std::make_unique<State>();
  // The screens place every character themselves: a terminal that cannot
  // is refused before anything is drawn on it.
  if (canAddressCursor()) state->screen = newterm(nullptr, stdout, stdin);
  if (state->screen == nullptr) return Failure{kUnusableTerminalReason};
  gOpened = true;
  set_term(state->screen);
  state->utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;

  cbreak();  // Ctrl+C stays a signal: the break key works even while the program is busy
  noecho();
  nonl();  // Enter arrives as 13
  intrflush(stdscr, FALSE);
  curs_set(0);
  leaveok(stdscr, TRUE);
  scrollok(stdscr, FALSE);
  // Ctrl+S and Ctrl+Q are keys, not output flow control that would freeze
  // the screen.
  termios modes{};
  if (tcgetattr(STDIN_FILENO, &modes) == 0) {
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    def_prog_mode();
  }

  if (has_colors()) start_color();
  state->depth = colourDepthFor(has_colors(), COLORS, COLOR_PAIRS);
  forEachColourPair(state->depth, [](short pair, int foreground, int background) {
    init_pair(pair, static_cast<short>(foreground), static_cast<short>(background));
  });
  CellLook blank = cellLook(state->depth, 7, 0);
  wbkgdset(stdscr, ' ' | COLOR_PAIR(blank.pair) | state->attributesOf(blank));
  werase(stdscr);

  setUpKeyInput();

  std::string reset;
  for (const char* capability : {"sgr0", "op", "cnorm", "rmkx", "rmcup"}) {
    reset += terminfoString(capability);
  }
  armTerminalGuards(reset, haveFound ? &found : nullptr, STDOUT_FILENO, [] {
    endwin();
    std::fflush(stdout);
  });
  refresh();
  return std::unique_ptr<NcursesTerminal>(new NcursesTerminal(std::move(state)));
}

NcursesTerminal::NcursesTerminal(std::unique_ptr<State> state) : state_(std::move(state)) {}

NcursesTerminal::~NcursesTerminal() { restoreTerminal(); }

void NcursesTerminal::show(const ScreenGrid& grid) {
  actOnEndRequest();
  if (!terminalSessionActive()) return;
  state_->wanted = grid;
  state_->haveGrid = true;
  if (state_->draw()) refresh();
  // Too small: the user cannot see what the program asks, so the program
  // waits here until the terminal is large enough.  Keys typed meanwhile
  // were typed blind and are thrown away (deliver() drops them); those typed
  // after it has grown are kept for the program.
  while (!state_->fits() && terminalSessionActive()) {
    state_->gather(state_->heldKeys, kNoDeadline);  // a resize wakes it
  }
}

void NcursesTerminal::collectKeys(std::deque<KeyCode>& keys, std::chrono::milliseconds timeout) {
  actOnEndRequest();
  if (!terminalSessionActive()) return;
  for (KeyCode& key : state_->heldKeys) keys.push_back(std::move(key));
  state_->heldKeys.clear();
  state_->gather(keys, timeout);
}

void NcursesTerminal::bell() {
  actOnEndRequest();
  if (!terminalSessionActive()) return;
  beep();
}

// Puts on stdscr what changed since the last draw; true when anything did.
bool NcursesTerminal::State::draw() {
  if (!fits()) {
    if (noticeShown) return false;
    drawNotice();
    return true;
  }
  if (noticeShown) {
    werase(stdscr);
    forgetDrawn();
  }
  if (!haveGrid) return false;
  bool changed = false;
  int shownRows = LINES >= kScreenRows ? kScreenRows : kScreenRows - 1;
  for (int row = 0; row < shownRows; ++row) {
    if (rowDrawn[row] && drawn[row] == wanted[row]) continue;
    drawRow(row);
    drawn[row] = wanted[row];
    rowDrawn[row] = true;
    changed = true;
  }
  return changed;
}

void NcursesTerminal::State::drawRow(int row) {
  if (utf8) {
    cchar_t cells[kScreenColumns];
    for (int column = 0; column < kScreenColumns; ++column) {
      const ScreenCell& cell = wanted[row][column];
      CellLook look = cellLook(depth, cell.attribute & 15, (cell.attribute >> 4) & 7);
      wchar_t glyph[2] = {look.blankGlyph ? L' ' : static_cast<wchar_t>(cp437ToUnicode(cell.character)), 0};
      setcchar(&cells[column], glyph, attributesOf(look), look.pair, nullptr);
    }
    mvwadd_wchnstr(stdscr, row, 0, cells, kScreenColumns);
  } else {
    chtype cells[kScreenColumns + 1];
    for (int column = 0; column < kScreenColumns; ++column) {
      const ScreenCell& cell = wanted[row][column];
      CellLook look = cellLook(depth, cell.attribute & 15, (cell.attribute >> 4) & 7);
      chtype glyph = lineDrawingFor(cp437ToUnicode(cell.character));
      if (glyph == 0) glyph = static_cast<unsigned char>(cp437ToAscii(cell.character));
      if (look.blankGlyph) glyph = ' ';
      cells[column] = glyph | attributesOf(look) | COLOR_PAIR(look.pair);
    }
    cells[kScreenColumns] = 0;
    mvwaddchnstr(stdscr, row, 0, cells, kScreenColumns);
  }
}

void NcursesTerminal::State::drawNotice() {
  werase(stdscr);
  mvwaddnstr(stdscr, 0, 0, kTerminalTooSmallNotice, COLS);
  forgetDrawn();
  noticeShown = true;
}

// Paints the whole terminal afresh from the grid last shown (or the notice):
// after a resize, and on Ctrl+L when something else has written over it.
void NcursesTerminal::State::redrawAll() {
  werase(stdscr);
  forgetDrawn();
  clearok(curscr, TRUE);
  draw();
  refresh();
}

// Reads everything curses has for us now, without waiting, except for the
// escape delay in the middle of a sequence.
void NcursesTerminal::State::drain(std::deque<KeyCode>& keys) {
  std::deque<KeyCode> decoded;
  readReadyKeys(decoder, decoded, {inputFd, kEscapeDelayMs}, [this] { redrawAll(); });
  deliver(decoded, keys);
}

// Hands decoded keys on, taking out what is the front end's own business:
// Ctrl+L redraws the screen and is no key of the program's, and a key typed
// while the terminal is too small to show the program was typed blind.
void NcursesTerminal::State::deliver(std::deque<KeyCode>& decoded, std::deque<KeyCode>& keys) {
  for (KeyCode& key : decoded) {
    if (key == KeyCode::ordinary(kRedrawKey)) {
      redrawAll();
    } else if (fits()) {
      keys.push_back(std::move(key));
    }
  }
  decoded.clear();
}

// Sleeps in the program thread's one wait (wake_up.h) until input comes, the
// thread is woken (a signal, the tune, the printer) or `timeout` passes (0:
// only looks).  A terminal that has gone away becomes an end request, also
// when the caller only looks.
WaitEnd NcursesTerminal::State::waitForInput(std::chrono::milliseconds timeout) {
  WaitEnd end = sleepUntilWoken(inputFd, timeout);
  int waiting = 0;
  // Readable with nothing to read is the end of the terminal's input.
  const bool gone =
      end == WaitEnd::HungUp || (end == WaitEnd::Ready && ioctl(inputFd, FIONREAD, &waiting) == 0 && waiting == 0);
  if (gone) requestEnd(EndRequest::HangUp);
  return end;
}

// Collects keys until at least one has come, the program thread is woken or
// `timeout` has passed, and acts on an end request, a lost terminal
// included, before it returns.
void NcursesTerminal::State::gather(std::deque<KeyCode>& keys, std::chrono::milliseconds timeout) {
  using Clock = std::chrono::steady_clock;
  const bool forever = timeout == kNoDeadline;
  const Clock::time_point deadline = forever ? Clock::time_point::max() : Clock::now() + timeout;
  const size_t before = keys.size();
  for (;;) {
    drain(keys);
    actOnEndRequest();
    if (keys.size() > before) return;
    auto remaining = forever ? kNoDeadline : std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    const WaitEnd end = waitForInput(std::max(remaining, std::chrono::milliseconds{0}));
    actOnEndRequest();
    if (end == WaitEnd::WokenUp || (end == WaitEnd::Deadline && remaining.count() <= 0)) return;
  }
}
