// Keys read through curses as the front end sets it up, from a pipe that
// stands for the terminal: bytes written to it are there at once.
#include "console/screen/ncurses/key_reader.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct KeyReaderTest : ::testing::Test {
  void SetUp() override {
    std::setlocale(LC_ALL, "C.UTF-8");
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    readFd = ends[0];
    writeFd = ends[1];
    in = fdopen(readFd, "r");
    out = std::fopen("/dev/null", "w");
    screen = newterm("xterm-256color", out, in);
    ASSERT_NE(screen, nullptr);
    set_term(screen);
    setUpKeyInput();
  }
  void TearDown() override {
    endwin();
    delscreen(screen);
    std::fclose(in);
    std::fclose(out);
    close(writeFd);
  }
  // The keys the bytes give when the typing pauses after them.
  std::vector<KeyCode> keysOf(const std::string& bytes) {
    EXPECT_EQ(write(writeFd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    std::deque<KeyCode> keys;
    readReadyKeys(decoder, keys, {readFd, kEscapeDelayMs}, [] {});
    return {keys.begin(), keys.end()};
  }

  int readFd = -1, writeFd = -1;
  FILE* in = nullptr;
  FILE* out = nullptr;
  SCREEN* screen = nullptr;
  KeyDecoder decoder;
};

KeyCode ord(uint8_t c) { return KeyCode::ordinary(c); }
KeyCode ext(uint8_t scan) { return KeyCode::extended(scan); }

TEST_F(KeyReaderTest, SequencesCharactersAndPausesGiveTheirKeys) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<KeyCode> keys;
  } cases[] = {
      {"terminfo and usual arrows", "\033OA\033[B", {ext(72), ext(80)}},
      {"home in its three forms", "\033[H\033[1~\033OH", {ext(71), ext(71), ext(71)}},
      {"function keys", "\033OP\033[15~\033[21~", {ext(59), ext(63), ext(68)}},
      {"keypad digit and enter", "\033Ox\033OM", {ord('8'), ord(13)}},
      {"plain text", "Az 9,", {ord('A'), ord('z'), ord(' '), ord('9'), ord(',')}},
      {"utf-8 accents", "\xc3\xa0\xc3\xa8", {ord(133), ord(138)}},
      {"a lone esc before the pause", "\033", {ord(27)}},
      {"a sequence cut by the pause", "\033[1", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(keysOf(c.bytes), c.keys) << c.name;
}

// curses answers ERR for a byte that is not UTF-8 while it already holds the
// key read after it; that key must come now, not with the next one typed.
TEST_F(KeyReaderTest, AKeyAfterABrokenCharacterIsNotHeldBack) {
  EXPECT_EQ(keysOf("\xff\033OB"), std::vector<KeyCode>{ext(80)});
  EXPECT_EQ(keysOf("x"), std::vector<KeyCode>{ord('x')});
}

}  // namespace
