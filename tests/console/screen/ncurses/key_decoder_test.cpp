/*
 * Feeds the key decoder hand-made curses inputs and compares the program key codes that come out.
 * An Esc is ambiguous: it can be a key, the prefix of an Alt combination or the start of a
 * terminal sequence. The decoder therefore holds it back until the next input or a pause settles
 * the matter, and the order of feed and pause calls is part of each test. Inputs also carry a flag
 * saying that they arrived later than the one before, which separates typing from a single burst
 * of bytes.
 */
#include "console/screen/ncurses/key_decoder.h"

// Has to stand before the include, since curses.h looks at it to decide whether to declare the
// wide-character functions.
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <vector>

#include <gtest/gtest.h>

namespace {

// The first field tells key codes from characters. The number alone cannot, because curses key
// codes start at 257, where ordinary Unicode letters also lie.
CursesInput code(int keyCode) { return {true, static_cast<uint32_t>(keyCode)}; }
CursesInput ch(char32_t character) { return {false, static_cast<uint32_t>(character)}; }
// A character that was not yet there when the one before it was read.
CursesInput late(char32_t character) { return {false, static_cast<uint32_t>(character), true}; }
// The same lateness for a key curses recognised by itself: after an Esc it must come out as a
// second key and not as Alt plus that key.
CursesInput lateCode(int keyCode) { return {true, static_cast<uint32_t>(keyCode), true}; }

struct Case {
  const char* name;
  std::vector<CursesInput> inputs;  // a pause follows the last one
  std::vector<KeyCode> keys;
};

// Takes the scan code of an extended key, for example 72 for the up arrow or 59 for F1.
KeyCode ext(uint8_t scan) { return KeyCode::extended(scan); }
KeyCode ord(uint8_t c) { return KeyCode::ordinary(c); }

// Runs one list through a fresh decoder, so no state carries over between table rows.
std::vector<KeyCode> decode(const std::vector<CursesInput>& inputs) {
  KeyDecoder decoder;
  std::deque<KeyCode> keys;
  for (const CursesInput& input : inputs) decoder.feed(input, keys);
  // Settles whatever is still held: a lone Esc becomes key 27, while an unfinished Esc [ 2 is
  // dropped. Without this call the "lone esc" row would give no key.
  decoder.pause(keys);
  // After a pause nothing may be half read, whatever the input was.
  EXPECT_FALSE(decoder.midSequence());
  return {keys.begin(), keys.end()};
}

TEST(KeyDecoder, TableOfInputs) {
  const Case cases[] = {
      {"arrows", {code(KEY_UP), code(KEY_DOWN), code(KEY_LEFT), code(KEY_RIGHT)}, {ext(72), ext(80), ext(75), ext(77)}},
      {"editing keys",
       {code(KEY_HOME), code(KEY_END), code(KEY_PPAGE), code(KEY_NPAGE), code(KEY_IC), code(KEY_DC)},
       {ext(71), ext(79), ext(73), ext(81), ext(82), ext(83)}},
      {"find and select as home and end", {code(KEY_FIND), code(KEY_SELECT)}, {ext(71), ext(79)}},
      {"function keys", {code(KEY_F(1)), code(KEY_F(5)), code(KEY_F(10))}, {ext(59), ext(63), ext(68)}},
      {"F11 and mouse dropped", {code(KEY_F(11)), code(KEY_MOUSE), ch('x')}, {ord('x')}},
      {"enter in three forms", {ch('\r'), ch('\n'), code(KEY_ENTER)}, {ord(13), ord(13), ord(13)}},
      {"backspace in three forms", {ch(8), ch(127), code(KEY_BACKSPACE)}, {ord(8), ord(8), ord(8)}},
      {"tab and control letters", {ch('\t'), ch(1), ch(19)}, {ord(9), ord(1), ord(19)}},
      {"ctrl+space as an extended key", {ch(0), ch('n')}, {ext(3), ord('n')}},
      {"letters digits signs",
       {ch('a'), ch('Z'), ch('7'), ch('+'), ch('-')},
       {ord('a'), ord('Z'), ord('7'), ord('+'), ord('-')}},
      {"italian accents",
       {ch(U'à'), ch(U'è'), ch(U'ì'), ch(U'ò'), ch(U'ù'), ch(U'é')},
       {ord(133), ord(138), ord(141), ord(149), ord(151), ord(130)}},
      {"no code page 437 code: dropped", {ch(U'€'), ch(U'中'), ch('y')}, {ord('y')}},
      {"keypad characters",
       {code(keypadCharacterKey('8')), code(keypadCharacterKey('+')), code(keypadCharacterKey('-'))},
       {ord('8'), ord('+'), ord('-')}},
      {"keypad corners as digits",
       {code(KEY_A1), code(KEY_C1), code(KEY_B2), code(KEY_A3), code(KEY_C3)},
       {ord('7'), ord('1'), ord('5'), ord('9'), ord('3')}},
      {"lone esc", {ch(27)}, {ord(27)}},
      // Alt+key: Esc at once followed by the key is the key alone.
      {"alt+letter", {ch('a'), ch(27), ch('x'), ch('b')}, {ord('a'), ord('x'), ord('b')}},
      {"alt+capital, digit, sign", {ch(27), ch('F'), ch(27), ch('5'), ch(27), ch('+')}, {ord('F'), ord('5'), ord('+')}},
      {"alt+accented letter", {ch(27), ch(U'è')}, {ord(138)}},
      {"alt+enter, alt+backspace", {ch(27), ch('\r'), ch(27), ch(127)}, {ord(13), ord(8)}},
      {"alt+control letter", {ch(27), ch(12)}, {ord(12)}},
      {"alt+known key", {ch(27), code(KEY_UP)}, {ext(72)}},
      {"alt+esc is one esc", {ch(27), ch(27)}, {ord(27)}},
      {"alt+esc then a letter", {ch(27), ch(27), ch('x')}, {ord(27), ord('x')}},
      {"alt+esc then esc", {ch(27), ch(27), ch(27)}, {ord(27), ord(27)}},
      {"alt+unknown csi swallowed", {ch(27), ch(27), ch('['), ch('1'), ch(';'), ch('5'), ch('A'), ch('q')}, {ord('q')}},
      {"alt+unknown ss3 swallowed", {ch(27), ch(27), ch('O'), ch('E')}, {}},
      {"alt+code page 437 stranger dropped", {ch(27), ch(U'€'), ch('y')}, {ord('y')}},
      // What comes after a pause was typed on its own.
      {"esc, then a letter typed just after", {ch(27), late('S')}, {ord(27), ord('S')}},
      {"esc, then a key typed just after", {ch(27), lateCode(KEY_DOWN)}, {ord(27), ext(80)}},
      {"esc, then esc typed just after", {ch(27), late(27)}, {ord(27), ord(27)}},
      {"alt+esc, then a letter typed just after", {ch(27), ch(27), late('x')}, {ord(27), ord('x')}},
      // A usual sequence that came in pieces.
      {"csi up in pieces", {ch(27), late('['), late('A')}, {ext(72)}},
      {"ss3 f1 in pieces", {ch(27), late('O'), ch('P')}, {ext(59)}},
      {"vt insert in pieces", {ch(27), ch('['), late('2'), late('~')}, {ext(82)}},
      {"alt+up in pieces", {ch(27), ch(27), late('['), ch('A')}, {ext(72)}},
      {"unknown sequence in pieces swallowed",
       {ch(27), late('['), late('9'), late('9'), late('~'), ch('k')},
       {ord('k')}},
      {"unknown csi swallowed", {ch(27), ch('['), ch('1'), ch(';'), ch('5'), ch('A'), ch('k')}, {ord('k')}},
      {"shift tab swallowed", {ch(27), ch('['), ch('Z')}, {}},
      {"unknown ss3 swallowed", {ch(27), ch('O'), ch('E'), ch('z')}, {ord('z')}},
      {"csi broken off by a key", {ch(27), ch('['), ch('2'), code(KEY_DOWN)}, {ext(80)}},
      {"csi broken off by a pause", {ch(27), ch('['), ch('2')}, {}},
  };
  // Lateness decides only where the input could be a key of its own. Esc and 'x' in one burst give
  // 'x', but Esc and a late 'S' give both keys. A late '[' or 'O' may still open a sequence, so
  // Esc, late '[', late 'A' is the up arrow. Unknown sequences are consumed up to their final
  // byte: in Esc [ 1 ; 5 A k only the 'k' survives, and no stray "1;5A" reaches the program.
  for (const Case& c : cases) EXPECT_EQ(decode(c.inputs), c.keys) << c.name;
}

TEST(KeyDecoder, EscThenAPauseThenALetterAreTwoKeys) {
  KeyDecoder decoder;
  std::deque<KeyCode> keys;
  decoder.feed(ch(27), keys);
  decoder.pause(keys);
  // This 'x' carries no late flag, so the pause call alone separates the two keys: it has already
  // released the Esc, and nothing is left for the letter to join.
  decoder.feed(ch('x'), keys);
  EXPECT_EQ(std::vector<KeyCode>(keys.begin(), keys.end()), (std::vector<KeyCode>{ord(27), ord('x')}));
}

TEST(KeyDecoder, MidSequenceUntilComplete) {
  KeyDecoder decoder;
  std::deque<KeyCode> keys;
  EXPECT_FALSE(decoder.midSequence());
  decoder.feed(ch(27), keys);
  EXPECT_TRUE(decoder.midSequence());
  decoder.feed(ch('['), keys);
  EXPECT_TRUE(decoder.midSequence());
  // '~' ends any sequence opened by Esc [. This one has no number before it and matches no key, so
  // the decoder returns to rest without giving one.
  decoder.feed(ch('~'), keys);
  EXPECT_FALSE(decoder.midSequence());
  EXPECT_TRUE(keys.empty());
}

}  // namespace
