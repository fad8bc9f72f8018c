#include "console/screen/ncurses/key_reader.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <sys/ioctl.h>

#include "console/screen/ncurses/key_sequences.h"

void setUpKeyInput() {
  keypad(stdscr, TRUE);
  // curses matches a sequence only against what has been read with it, so
  // that an Esc typed on its own and a key typed just after it never merge
  // into Alt+key; a sequence that comes in pieces is put together by the
  // decoder, which waits the escape delay for them.
  set_escdelay(0);
  for (const KeySequence& sequence : usualKeySequences()) {
    // Unbound, or bound to one of terminfo's extended names (kp8, ...),
    // which would reach us as a code the program does not know.
    int bound = key_defined(sequence.text);
    if (bound == 0 || bound > KEY_MAX) define_key(sequence.text, sequence.keyCode);
  }
}

namespace {

// Bytes the terminal has sent that curses has not read yet; 0 on failure.
int bytesWaiting(int fd) {
  int waiting = 0;
  return ioctl(fd, FIONREAD, &waiting) == 0 ? waiting : 0;
}

}  // namespace

void readReadyKeys(KeyDecoder& decoder, std::deque<KeyCode>& keys, const KeyInput& input,
                   const std::function<void()>& onResize) {
  // A byte that is not UTF-8 makes curses answer ERR while more input is
  // there: bytes it has not read, or a key it has read and keeps for its next
  // call.  So an ERR ends the reading only when no byte is waiting and a
  // second look finds nothing either; otherwise those keys would wait for
  // the next one typed.
  bool lookedAgain = false;
  int waitingBefore = -1;
  for (;;) {
    // In the middle of a sequence: first what came with it, then what comes
    // within the escape delay (which tells Alt+key from Esc and a key).
    wtimeout(stdscr, 0);
    wint_t character = 0;
    int result = wget_wch(stdscr, &character);
    bool afterPause = false;
    if (result == ERR && decoder.midSequence()) {
      wtimeout(stdscr, input.escapeDelayMs);
      result = wget_wch(stdscr, &character);
      afterPause = true;
    }
    if (result == ERR) {
      if (decoder.midSequence()) {
        decoder.pause(keys);
        continue;
      }
      const int waiting = bytesWaiting(input.fd);
      if (waiting > 0 && waiting != waitingBefore) {
        waitingBefore = waiting;
        continue;
      }
      if (lookedAgain) return;
      lookedAgain = true;
      continue;
    }
    lookedAgain = false;
    waitingBefore = -1;
    if (result == KEY_CODE_YES && character == KEY_RESIZE) {
      onResize();
      continue;
    }
    decoder.feed({result == KEY_CODE_YES, static_cast<uint32_t>(character), afterPause}, keys);
  }
}
