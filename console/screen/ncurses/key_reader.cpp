#include "console/screen/ncurses/key_reader.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <sys/ioctl.h>

#include "console/screen/ncurses/key_sequences.h"

void setUpKeyInput() {
  keypad(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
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
    wtimeout(stdscr, decoder.midSequence() ? input.escapeDelayMs : 0);
    wint_t character = 0;
    const int result = wget_wch(stdscr, &character);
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
    decoder.feed({result == KEY_CODE_YES, static_cast<uint32_t>(character)}, keys);
  }
}
