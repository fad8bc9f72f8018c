// The terminal front end's keyboard over arbitrary byte streams and pauses:
// curses as the program sets it up, reading from a pipe, and the program's
// decoder after it.
//
// The input is a list of items, each a kind byte and its argument: a known
// key sequence (the usual ones and the terminal's own), a plain ASCII
// character, a control character, a code page 437 character typed as
// UTF-8, a known sequence cut short, raw bytes, or a pause: a stretch of
// time with nothing typed, longer than the escape delay.
//
// Between two pauses, with no raw bytes, the keys must be exactly the
// expected ones: every known sequence its key, every ASCII character its own
// byte, every UTF-8 character its code.  A cut sequence is the Esc key when
// only its Esc came, nothing otherwise.  Raw bytes (invalid UTF-8, broken
// sequences) may give any keys, but every key is well formed, what came
// before them is exact, and after the next pause the keys are exact again.
// Nothing waits: every read ends with the bytes it was given.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>
#undef lines
#undef columns

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "console/screen/cp437.h"
#include "console/screen/ncurses/key_decoder.h"
#include "console/screen/ncurses/key_reader.h"
#include "console/screen/ncurses/key_sequences.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

KeyCode ordinary(uint8_t c) { return KeyCode::ordinary(c); }
KeyCode extended(uint8_t scanCode) { return KeyCode::extended(scanCode); }

// The key each curses code must give: the keys of the keyboard the program
// knows, the keypad's digits and signs as characters.
std::optional<KeyCode> expectedKeyFor(int code) {
  if (code >= keypadCharacterKey(0) && code < keypadCharacterKey(0) + 128)
    return ordinary(static_cast<uint8_t>(code - keypadCharacterKey(0)));
  for (int f = 1; f <= 10; ++f)
    if (code == KEY_F(f)) return extended(static_cast<uint8_t>(58 + f));
  struct Known {
    int code;
    KeyCode key;
  };
  const Known known[] = {
      {KEY_UP, extended(72)},   {KEY_DOWN, extended(80)}, {KEY_LEFT, extended(75)},  {KEY_RIGHT, extended(77)},
      {KEY_HOME, extended(71)}, {KEY_END, extended(79)},  {KEY_PPAGE, extended(73)}, {KEY_NPAGE, extended(81)},
      {KEY_IC, extended(82)},   {KEY_DC, extended(83)},   {KEY_ENTER, ordinary(13)}, {KEY_BACKSPACE, ordinary(8)},
      {KEY_A1, ordinary('7')},  {KEY_A3, ordinary('9')},  {KEY_B2, ordinary('5')},   {KEY_C1, ordinary('1')},
      {KEY_C3, ordinary('3')},
  };
  for (const Known& k : known)
    if (k.code == code) return k.key;
  return std::nullopt;
}

struct KnownSequence {
  std::string bytes;
  KeyCode key;
};

// Every sequence the front end binds, and the terminal's own for the keys
// the program knows.
std::vector<KnownSequence> knownSequences() {
  std::vector<KnownSequence> known;
  for (const KeySequence& s : usualKeySequences()) known.push_back({s.text, *expectedKeyFor(s.keyCode)});
  struct Capability {
    const char* name;
    int code;
  };
  const Capability capabilities[] = {
      {"kcuu1", KEY_UP},   {"kcud1", KEY_DOWN},    {"kcub1", KEY_LEFT}, {"kcuf1", KEY_RIGHT}, {"khome", KEY_HOME},
      {"kend", KEY_END},   {"kpp", KEY_PPAGE},     {"knp", KEY_NPAGE},  {"kich1", KEY_IC},    {"kdch1", KEY_DC},
      {"kent", KEY_ENTER}, {"kbs", KEY_BACKSPACE}, {"ka1", KEY_A1},     {"ka3", KEY_A3},      {"kb2", KEY_B2},
      {"kc1", KEY_C1},     {"kc3", KEY_C3},        {"kf1", KEY_F(1)},   {"kf2", KEY_F(2)},    {"kf3", KEY_F(3)},
      {"kf4", KEY_F(4)},   {"kf5", KEY_F(5)},      {"kf6", KEY_F(6)},   {"kf7", KEY_F(7)},    {"kf8", KEY_F(8)},
      {"kf9", KEY_F(9)},   {"kf10", KEY_F(10)},
  };
  for (const Capability& c : capabilities) {
    char* text = tigetstr(const_cast<char*>(c.name));
    if (text != nullptr && text != reinterpret_cast<char*>(-1) && *text != 0)
      known.push_back({text, *expectedKeyFor(c.code)});
  }
  return known;
}

// A control character as typed: Enter, Backspace and Ctrl+Space have keys of
// their own; the others are their byte.  Esc starts sequences: not here.
KeyCode controlKey(uint8_t c) {
  switch (c) {
    case 0: return extended(3);
    case 8:
    case 127: return ordinary(8);
    case 10:
    case 13: return ordinary(13);
    default: return ordinary(c);
  }
}

std::string utf8(char32_t c) {
  std::string out;
  appendUtf8(out, c);
  return out;
}

bool wellFormed(const KeyCode& key) {
  if (key.bytes.size() == 1) return key.first() != 0;
  if (!key.isExtended()) return false;
  const uint8_t s = key.scanCode();
  return s == 3 || (s >= 59 && s <= 68) || (s >= 71 && s <= 73) || s == 75 || s == 77 || (s >= 79 && s <= 83);
}

std::string shown(const std::string& bytes) {
  std::string text;
  for (unsigned char c : bytes) {
    char hex[8];
    std::snprintf(hex, sizeof hex, " %02x", c);
    text += hex;
  }
  return text;
}

std::string shown(const std::vector<KeyCode>& keys) {
  std::string text;
  for (const KeyCode& key : keys) text += " [" + shown(key.bytes) + " ]";
  return text;
}

// curses reads from a pipe that never ends: a chunk of bytes written to it
// is there at once, and once it is read curses finds nothing more, as on a
// terminal when the typing pauses.  The decoder's escape delay is 0 here, so
// such a pause ends a sequence at once.
struct Reader {
  Reader() {
    setlocale(LC_ALL, "C.UTF-8");
    int ends[2];
    check(pipe(ends) == 0);
    readFd = ends[0];
    writeFd = ends[1];
    FILE* in = fdopen(ends[0], "r");
    FILE* out = fopen("/dev/null", "w");
    const char* name = getenv("ZOLMIRA_FUZZ_TERM");
    screen = newterm(name != nullptr ? name : "xterm-256color", out, in);
    check(screen != nullptr);
    set_term(screen);
    noecho();
    setUpKeyInput();
    known = knownSequences();
  }
  // The keys a chunk of bytes gives, read to its end; good until the next chunk.
  const std::deque<KeyCode>& keysOf(const std::string& bytes) {
    check(write(writeFd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
    keys.clear();
    readReadyKeys(decoder, keys, {readFd, 0}, [] { check(false); });
    check(!decoder.midSequence());
    late.clear();
    readReadyKeys(decoder, late, {readFd, 0}, [] { check(false); });
    if (!late.empty()) {
      std::fprintf(stderr, "bytes:%s\nheld back:%s\n", shown(bytes).c_str(),
                   shown(std::vector<KeyCode>(late.begin(), late.end())).c_str());
      std::abort();
    }
    return keys;
  }
  int readFd = -1;
  int writeFd = -1;
  SCREEN* screen = nullptr;
  KeyDecoder decoder;
  std::vector<KnownSequence> known;
  // Kept from chunk to chunk, so that a chunk costs no allocation of its own.
  std::deque<KeyCode> keys, late;
};

// One stretch of input between two pauses.
struct Chunk {
  std::string bytes;
  std::vector<KeyCode> expected;  // before the first raw bytes
  bool raw = false;
  void add(std::string_view more, std::initializer_list<KeyCode> keys) {
    bytes += more;
    if (!raw) expected.insert(expected.end(), keys.begin(), keys.end());
  }
  void clear() {
    bytes.clear();
    expected.clear();
    raw = false;
  }
};

void checkChunk(Reader& reader, const Chunk& chunk) {
  const std::deque<KeyCode>& keys = reader.keysOf(chunk.bytes);
  bool good = std::all_of(keys.begin(), keys.end(), wellFormed);
  if (!chunk.raw)
    good = good && std::equal(keys.begin(), keys.end(), chunk.expected.begin(), chunk.expected.end());
  else
    good = good && keys.size() >= chunk.expected.size() &&
           std::equal(chunk.expected.begin(), chunk.expected.end(), keys.begin());
  if (!good) {
    std::fprintf(stderr, "bytes:%s\nexpected%s:%s\ndecoded:%s\n", shown(chunk.bytes).c_str(), chunk.raw ? " first" : "",
                 shown(chunk.expected).c_str(), shown(std::vector<KeyCode>(keys.begin(), keys.end())).c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Reader reader;
  const std::vector<KnownSequence>& known = reader.known;
  // Kept from input to input with the reader's key lists: the bytes and keys
  // of a chunk cost no allocation of their own.
  static Chunk chunk;
  chunk.clear();
  auto endChunk = [&] {
    checkChunk(reader, chunk);
    chunk.clear();
  };
  size_t i = 0;
  auto next = [&]() -> uint8_t { return i < size ? data[i++] : 0; };
  while (i < size) {
    const uint8_t kind = next() % 8;
    switch (kind) {
      case 0:
      case 1: {
        const KnownSequence& s = known[next() % known.size()];
        chunk.add(s.bytes, {s.key});
        break;
      }
      case 2: {
        const uint8_t c = static_cast<uint8_t>(32 + next() % 95);
        chunk.add(std::string_view(reinterpret_cast<const char*>(&c), 1), {ordinary(c)});
        break;
      }
      case 3: {
        uint8_t c = next() % 33;
        if (c == 27) c = 127;
        if (c == 32) c = 127;
        chunk.add(std::string_view(reinterpret_cast<const char*>(&c), 1), {controlKey(c)});
        break;
      }
      case 4: {
        const uint8_t code = static_cast<uint8_t>(128 + next() % 128);
        chunk.add(utf8(cp437ToUnicode(code)), {ordinary(code)});
        break;
      }
      case 5: {
        const KnownSequence& s = known[next() % known.size()];
        if (s.bytes.size() < 2) break;
        const size_t kept = 1 + next() % (s.bytes.size() - 1);
        if (kept == 1)
          chunk.add(std::string_view(s.bytes).substr(0, kept), {ordinary(27)});
        else
          chunk.add(std::string_view(s.bytes).substr(0, kept), {});
        endChunk();
        break;
      }
      case 6: {
        const size_t count = std::min<size_t>(1 + next() % 8, size - i);
        chunk.add(std::string_view(reinterpret_cast<const char*>(data + i), count), {});
        i += count;
        chunk.raw = true;
        break;
      }
      default: endChunk(); break;
    }
  }
  endChunk();
  return 0;
}
