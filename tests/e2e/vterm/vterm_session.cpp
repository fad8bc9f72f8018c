/*
 * Runs a program on a pseudo-terminal and lets libvterm interpret what it writes, so that the
 * screen can be read back cell by cell. `pump` is the one place that reads the master side: it
 * feeds the bytes to the emulator, whose replies gather in `answers_` and go back through
 * `flushAnswers`. Typed keys take that same return path. No thread runs behind this, so the
 * emulated screen advances only while one of the waits is pumping. `start` has to come first,
 * since it creates the emulator that nearly every other method uses.
 */
#include "tests/e2e/vterm/vterm_session.h"

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "console/screen/cp437.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kQuiet = 150ms;

// Terminal colour index 0-15 back to the program's number: red and blue
// are the other way round.
int programColour(int index) {
  // Bit 0 moves to bit 2 and bit 2 to bit 0, while green and the bright bit stay put: index 1
  // gives 4, index 6 gives 3, and index 9 gives 12.
  int red = index & 1, green = index & 2, blue = index & 4;
  return (index & 8) | (red << 2) | green | (blue >> 2);
}

int colourOf(const VTermColor& colour, bool foreground) {
  // Tested before the index because a default colour also carries an ordinary colour value, which
  // would otherwise decide the result.
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
    return foreground ? 7 : 0;
  }
  if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx < 16) return programColour(colour.indexed.idx);
  return -1;
}

std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    // The lead byte tells how many continuation bytes follow, and the mask strips its length bits.
    // For E2 82 AC, `extra` is 2, the lead keeps 2, and two shifts by 6 give U+20AC. A sequence
    // cut off by the end of the text yields what was gathered so far.
    int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < text.size(); ++k) c = (c << 6) | (text[i + k] & 0x3F);
    out += c;
    i += 1 + extra;
  }
  return out;
}

// In the child, before exec: the session leader stays behind ignoring
// SIGHUP and ends with the program's status; the program goes on to exec.
void runUnderLeaderIgnoringHangUp() {
  // The process that called setsid stays as the leader and only its child returns to reach exec.
  // The session's `pid_` is therefore the leader's in this mode, and so are the status and the
  // signals that go through it.
  pid_t program = fork();
  if (program < 0) _exit(126);
  if (program == 0) return;
  // Set after the fork on purpose: an ignored signal stays ignored across exec, so the program
  // would otherwise inherit this.
  signal(SIGHUP, SIG_IGN);
  int status = 0;
  while (waitpid(program, &status, 0) < 0 && errno == EINTR) {}
  // Death by a signal becomes an ordinary exit code: a program killed by signal 9 makes the leader
  // exit with 137.
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

}  // namespace

VtermSession::VtermSession() = default;

VtermSession::~VtermSession() {
  // Once the child has been reaped its pid may belong to another process, so `exited_` guards the
  // kill. SIGKILL cannot be caught, which keeps the blocking waitpid from hanging on a program
  // that ignores other signals.
  if (pid_ > 0 && !exited_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
  if (vterm_) vterm_free(vterm_);
}

bool VtermSession::start(const Options& options) {
  vterm_ = vterm_new(options.rows, options.columns);
  vterm_set_utf8(vterm_, 1);
  vterm_output_set_callback(vterm_, &VtermSession::onOutput, this);
  screen_ = vterm_obtain_screen(vterm_);
  // Static because libvterm keeps the pointer, not a copy of the table.
  static const VTermScreenCallbacks callbacks = {.damage = nullptr,
                                                 .moverect = nullptr,
                                                 .movecursor = nullptr,
                                                 .settermprop = &VtermSession::onSetTermProp,
                                                 .bell = nullptr,
                                                 .resize = nullptr,
                                                 .sb_pushline = nullptr,
                                                 .sb_popline = nullptr};
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  // Without an alternate buffer libvterm refuses the switch to it, and `altScreen_` would never be
  // set.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);

  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.columns);
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
    error_ = std::string("openpty: ") + std::strerror(errno);
    return false;
  }
  // Read before the fork, so the program cannot have changed them yet; `restoreProblems` compares
  // against these modes.
  tcgetattr(slave_, &initialModes_);

  // Everything the child needs, prepared before fork.
  std::vector<std::string> environment = {"TERM=" + options.term, "LANG=" + options.locale, "LC_ALL=" + options.locale,
                                          "PATH=/usr/bin:/bin", "HOME=" + options.workingDirectory};
  // The environment is built from nothing, so sanitizer settings of the test run reach the program
  // only if copied here.
  if (const char* asan = std::getenv("ASAN_OPTIONS")) environment.push_back(std::string("ASAN_OPTIONS=") + asan);
  if (const char* ubsan = std::getenv("UBSAN_OPTIONS")) environment.push_back(std::string("UBSAN_OPTIONS=") + ubsan);
  std::vector<char*> envp;
  envp.reserve(environment.size() + 1);
  // These pointers lead into the strings of `environment`, which must not change or go away before
  // execve.
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  // The child changes directory before exec: a relative path would miss.
  std::string binary = std::filesystem::absolute(options.binary).string();
  char* argv[] = {binary.data(), nullptr};

  pid_ = fork();
  if (pid_ < 0) {
    error_ = std::string("fork: ") + std::strerror(errno);
    return false;
  }
  if (pid_ == 0) {
    // Only a session leader without a controlling terminal can acquire one, so setsid has to
    // precede TIOCSCTTY.
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    dup2(slave_, 0);
    dup2(slave_, 1);
    dup2(slave_, 2);
    // If the slave already was descriptor 0, 1 or 2, closing it would take away a standard stream
    // just set up.
    if (slave_ > 2) close(slave_);
    // A copy of the master left open in the child would keep the terminal alive after `hangUp`
    // closes the parent's.
    close(master_);
    // The test runner may have blocked or ignored signals; the program starts clean.
    sigset_t none;
    // Both the signal mask and ignored signals survive exec, so each has to be reset explicitly.
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int s : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE}) signal(s, SIG_DFL);
    if (chdir(options.workingDirectory.c_str()) != 0) _exit(126);
    if (options.parentIgnoresHangUp) runUnderLeaderIgnoringHangUp();
    execve(argv[0], argv, envp.data());
    // Reached only when execve fails. _exit skips the exit handlers and stdio buffers copied from
    // the test runner.
    _exit(127);
  }
  lastOutput_ = Clock::now();
  return true;
}

// Called from inside libvterm, while it parses output or encodes a key, so it only collects; the
// caller flushes once libvterm has returned.
void VtermSession::onOutput(const char* bytes, size_t length, void* self) {
  static_cast<VtermSession*>(self)->answers_.append(bytes, length);
}

int VtermSession::onSetTermProp(VTermProp prop, VTermValue* value, void* self) {
  auto* session = static_cast<VtermSession*>(self);
  if (prop == VTERM_PROP_CURSORVISIBLE) session->cursorVisible_ = value->boolean != 0;
  if (prop == VTERM_PROP_ALTSCREEN) session->altScreen_ = value->boolean != 0;
  return 1;
}

// Continues after partial writes. When the terminal is closed or a write fails, what remains is
// dropped, so stale replies are not sent later.
void VtermSession::flushAnswers() {
  size_t done = 0;
  while (done < answers_.size() && master_ >= 0) {
    ssize_t n = write(master_, answers_.data() + done, answers_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  answers_.clear();
}

// Handles at most one read of up to 8192 bytes. False covers a timeout, an interrupted poll, a
// failed read and a closed terminal alike, so callers decide by their own deadline or condition.
bool VtermSession::pump(std::chrono::milliseconds timeout) {
  if (master_ < 0) return false;
  pollfd output{master_, POLLIN, 0};
  if (poll(&output, 1, static_cast<int>(timeout.count())) <= 0) return false;
  char buffer[8192];
  ssize_t n = read(master_, buffer, sizeof buffer);
  if (n <= 0) return false;
  bytesReceived_ += static_cast<size_t>(n);
  vterm_input_write(vterm_, buffer, static_cast<size_t>(n));
  vterm_screen_flush_damage(screen_);
  flushAnswers();
  lastOutput_ = Clock::now();
  return true;
}

bool VtermSession::waitForQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout) {
  // Quiet counts from the call at the earliest: output that a key just typed
  // is about to cause must not be missed.
  const auto called = Clock::now();
  const auto deadline = called + timeout;
  for (;;) {
    auto now = Clock::now();
    auto silentSince = std::max(lastOutput_, called);
    if (now - silentSince >= quiet) return true;
    if (now >= deadline) return false;
    // Sleeps just for the rest of the quiet period: with `quiet` at 150 ms and the last output 40
    // ms ago, 110 ms. Less than a millisecond rounds down to 0, and the minimum of 1 ms keeps that
    // from becoming a busy loop.
    auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(quiet - (now - silentSince));
    pump(std::max(wait, 1ms));
  }
}

bool VtermSession::waitForOutput(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  const size_t before = bytesReceived_;
  while (bytesReceived_ == before) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pump(left);
  }
  return true;
}

bool VtermSession::waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  // The condition is tested before the deadline, so one that already holds succeeds even with a
  // zero timeout. The 20 ms slices bound how long a change that brings no output goes unnoticed.
  while (!condition()) {
    if (Clock::now() >= deadline) return false;
    pump(20ms);
  }
  return true;
}

bool VtermSession::waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  if (!waitUntil(condition, timeout)) return false;
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  // Settling gets at least 300 ms, even if the condition came true with only 100 ms left, so a
  // late success is not lost for want of time. The condition is tested again because the rest of
  // the frame may have overwritten what matched.
  return waitForQuiet(kQuiet, std::max(left, kQuiet * 2)) && condition();
}

bool VtermSession::waitForText(int row, int column, std::string_view text, std::chrono::milliseconds timeout) {
  // Counts characters rather than bytes, since `rowText` takes cells: a two-byte letter occupies
  // one cell.
  int length = static_cast<int>(decodeUtf8(text).size());
  return waitFor([&] { return rowText(row, column, length) == text; }, timeout);
}

bool VtermSession::waitForExit(int* status, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!exited_) {
    // The session holds the slave open itself, so the program's end brings no end of file on the
    // master; the exit has to be polled for. waitpid gives the status only once, hence `exited_`
    // and `exitStatus_`, which let a later call succeed too.
    pid_t done = waitpid(pid_, &exitStatus_, WNOHANG);
    if (done == pid_) {
      exited_ = true;
      break;
    }
    if (Clock::now() >= deadline) return false;
    pump(20ms);
  }
  // Output written just before the exit may still sit in the pty; draining it brings the final
  // screen and the closing escape sequences into the emulator.
  while (pump(0ms)) {}
  if (status) *status = exitStatus_;
  return true;
}

int VtermSession::rows() const {
  int rows = 0, columns = 0;
  vterm_get_size(vterm_, &rows, &columns);
  return rows;
}

int VtermSession::columns() const {
  int rows = 0, columns = 0;
  vterm_get_size(vterm_, &rows, &columns);
  return columns;
}

char32_t VtermSession::cellCharacter(int row, int column) const {
  VTermScreenCell cell{};
  // libvterm counts from 0. A position outside the screen reads as a blank.
  if (!vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell)) return U' ';
  return cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
}

std::optional<uint8_t> VtermSession::cellCode(int row, int column) const {
  char32_t c = cellCharacter(row, column);
  // The lowest matching code wins where codes share a glyph, and code 0 is never returned.
  for (int code = 1; code < 256; ++code) {
    if (cp437ToUnicode(static_cast<uint8_t>(code)) == c) return static_cast<uint8_t>(code);
  }
  return std::nullopt;
}

CellColours VtermSession::cellColours(int row, int column) const {
  VTermScreenCell cell{};
  if (!vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell)) return {};
  CellColours colours{colourOf(cell.fg, true), colourOf(cell.bg, false)};
  // Reverse video swaps the pair, so a cell in default colours reads as 0 on 7.
  if (cell.attrs.reverse) {
    // Default colours keep their meaning when swapped.
    colours = {colourOf(cell.bg, false) == 0 && VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) ? 0 : colourOf(cell.bg, false),
               colourOf(cell.fg, true) == 7 && VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) ? 7 : colourOf(cell.fg, true)};
  }
  // Applied after the swap, so bold brightens the foreground actually shown: a bold reversed
  // default cell gives 8 on 7. Colours from 8 up, and -1, stay as they are.
  if (cell.attrs.bold && colours.foreground >= 0 && colours.foreground < 8) colours.foreground += 8;
  return colours;
}

bool VtermSession::cellBold(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  return cell.attrs.bold != 0;
}

bool VtermSession::cellReverse(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  return cell.attrs.reverse != 0;
}

std::string VtermSession::rowText(int row, int column, int length) const {
  // A negative length means up to the right edge: from column 75 of 80, 6 cells. Trailing blanks
  // are kept as spaces.
  if (length < 0) length = columns() - column + 1;
  std::string text;
  for (int c = column; c < column + length; ++c) appendUtf8(text, cellCharacter(row, c));
  return text;
}

std::string VtermSession::screenDump() const {
  std::string dump = "\n";
  for (int row = 1; row <= rows(); ++row) {
    char number[16];
    std::snprintf(number, sizeof number, "%2d|", row);
    dump += number + rowText(row) + "|\n";
  }
  return dump;
}

void VtermSession::pressKey(VTermKey key, VTermModifier modifiers) {
  // libvterm passes the encoded key to `onOutput`, and the flush sends it. Nothing is read here,
  // so the effect shows only after a following wait.
  vterm_keyboard_key(vterm_, key, modifiers);
  flushAnswers();
}

void VtermSession::typeCharacter(char32_t character, VTermModifier modifiers) {
  vterm_keyboard_unichar(vterm_, static_cast<uint32_t>(character), modifiers);
  flushAnswers();
}

void VtermSession::typeText(std::string_view utf8) {
  for (char32_t c : decodeUtf8(utf8)) typeCharacter(c);
}

void VtermSession::sendBytes(std::string_view bytes) {
  answers_.append(bytes);
  flushAnswers();
}

// Writing to the slave makes the bytes arrive at the master like the program's own output, so they
// reach the screen at the next pump and count in `bytesReceived_`.
void VtermSession::writeToTerminal(std::string_view bytes) {
  size_t done = 0;
  while (slave_ >= 0 && done < bytes.size()) {
    ssize_t n = write(slave_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
}

void VtermSession::resize(int rows, int columns) {
  // The emulator is resized before the kernel is told, so whatever the program redraws on SIGWINCH
  // lands on a grid of the new size.
  vterm_set_size(vterm_, rows, columns);
  vterm_screen_flush_damage(screen_);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);
}

void VtermSession::sendSignal(int signalNumber) {
  if (pid_ > 0 && !exited_) kill(pid_, signalNumber);
}

void VtermSession::hangUp() {
  if (slave_ >= 0) close(slave_);
  // With both descriptors at -1, `pump`, `flushAnswers` and `writeToTerminal` do nothing, and the
  // destructor does not close them twice.
  slave_ = -1;
  if (master_ >= 0) close(master_);
  master_ = -1;
}

// Judges only output already pumped, so it belongs after `waitForExit`, which drains the last of
// it.
std::string VtermSession::restoreProblems() const {
  std::string problems;
  if (!cursorVisible_) problems += "cursor hidden; ";
  if (altScreen_) problems += "alternate screen still on; ";
  VTermState* state = vterm_obtain_state(vterm_);
  VTermValue value{};
  for (auto [attribute, name] : {std::pair{VTERM_ATTR_BOLD, "bold"}, std::pair{VTERM_ATTR_REVERSE, "reverse"},
                                 std::pair{VTERM_ATTR_BLINK, "blink"}, std::pair{VTERM_ATTR_UNDERLINE, "underline"}}) {
    // The pen holds the attributes that the next text written would take, so this finds a style
    // left on even when no visible cell shows it.
    if (vterm_state_get_penattr(state, attribute, &value) && value.boolean) problems += std::string(name) + " on; ";
  }
  if (vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &value) && !VTERM_COLOR_IS_DEFAULT_FG(&value.color)) {
    problems += "foreground colour set; ";
  }
  if (vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &value) && !VTERM_COLOR_IS_DEFAULT_BG(&value.color)) {
    problems += "background colour set; ";
  }
  termios now{};
  if (slave_ < 0 || tcgetattr(slave_, &now) != 0) return problems + "terminal modes unreadable; ";
  // Only these flags are compared, and with the modes found at the start rather than fixed values;
  // a difference in any other flag goes unreported.
  constexpr tcflag_t kLocal = ECHO | ICANON | ISIG | IEXTEN;
  constexpr tcflag_t kInput = ICRNL | IXON;
  constexpr tcflag_t kOutput = OPOST | ONLCR;
  if ((now.c_lflag & kLocal) != (initialModes_.c_lflag & kLocal)) problems += "echo/line mode/signals not back; ";
  if ((now.c_iflag & kInput) != (initialModes_.c_iflag & kInput)) problems += "input modes not back; ";
  if ((now.c_oflag & kOutput) != (initialModes_.c_oflag & kOutput)) problems += "output modes not back; ";
  return problems;
}
