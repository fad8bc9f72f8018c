/*
 * Keeps one constant table that pairs escape sequences with curses key codes and lends it out
 * read-only. Two places walk it: setUpKeyInput() binds the entries curses lacks, and
 * KeyDecoder::endSequence() compares a sequence that came through as characters with the same
 * texts. Either way the code ends up in keyForCursesCode(), so a row whose code that function does
 * not handle yields no key. For example, Esc O p carries 0x1000 + 0x30 = 0x1030, from which the
 * base is subtracted again to give the character 0.
 */
#include "console/screen/ncurses/key_sequences.h"

// Must stand before curses.h, which reads it while being included to decide whether to declare the
// wide-character interface.
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <array>

#include "console/screen/ncurses/key_decoder.h"

namespace {
// A table, several sequences to a row, grouped by key.
// clang-format off
const std::array kSequences = {
    KeySequence{"\033[A", KEY_UP},      KeySequence{"\033OA", KEY_UP},
    KeySequence{"\033[B", KEY_DOWN},    KeySequence{"\033OB", KEY_DOWN},
    KeySequence{"\033[C", KEY_RIGHT},   KeySequence{"\033OC", KEY_RIGHT},
    KeySequence{"\033[D", KEY_LEFT},    KeySequence{"\033OD", KEY_LEFT},
    KeySequence{"\033[H", KEY_HOME},    KeySequence{"\033OH", KEY_HOME},
    KeySequence{"\033[1~", KEY_HOME},   KeySequence{"\033[7~", KEY_HOME},
    KeySequence{"\033[F", KEY_END},     KeySequence{"\033OF", KEY_END},
    KeySequence{"\033[4~", KEY_END},    KeySequence{"\033[8~", KEY_END},
    KeySequence{"\033[2~", KEY_IC},     KeySequence{"\033[3~", KEY_DC},
    KeySequence{"\033[5~", KEY_PPAGE},  KeySequence{"\033[6~", KEY_NPAGE},
    KeySequence{"\033OP", KEY_F(1)},    KeySequence{"\033[11~", KEY_F(1)},
    KeySequence{"\033[[A", KEY_F(1)},   KeySequence{"\033OQ", KEY_F(2)},
    KeySequence{"\033[12~", KEY_F(2)},  KeySequence{"\033[[B", KEY_F(2)},
    KeySequence{"\033OR", KEY_F(3)},    KeySequence{"\033[13~", KEY_F(3)},
    KeySequence{"\033[[C", KEY_F(3)},   KeySequence{"\033OS", KEY_F(4)},
    KeySequence{"\033[14~", KEY_F(4)},  KeySequence{"\033[[D", KEY_F(4)},
    KeySequence{"\033[15~", KEY_F(5)},  KeySequence{"\033[[E", KEY_F(5)},
    KeySequence{"\033[17~", KEY_F(6)},  KeySequence{"\033[18~", KEY_F(7)},
    KeySequence{"\033[19~", KEY_F(8)},  KeySequence{"\033[20~", KEY_F(9)},
    KeySequence{"\033[21~", KEY_F(10)},
    // The keypad in application mode: its digits and signs are typed
    // characters, its Enter is Enter.
    KeySequence{"\033Op", keypadCharacterKey('0')}, KeySequence{"\033Oq", keypadCharacterKey('1')},
    KeySequence{"\033Or", keypadCharacterKey('2')}, KeySequence{"\033Os", keypadCharacterKey('3')},
    KeySequence{"\033Ot", keypadCharacterKey('4')}, KeySequence{"\033Ou", keypadCharacterKey('5')},
    KeySequence{"\033Ov", keypadCharacterKey('6')}, KeySequence{"\033Ow", keypadCharacterKey('7')},
    KeySequence{"\033Ox", keypadCharacterKey('8')}, KeySequence{"\033Oy", keypadCharacterKey('9')},
    KeySequence{"\033Ok", keypadCharacterKey('+')}, KeySequence{"\033Om", keypadCharacterKey('-')},
    KeySequence{"\033Oj", keypadCharacterKey('*')}, KeySequence{"\033Oo", keypadCharacterKey('/')},
    KeySequence{"\033On", keypadCharacterKey('.')}, KeySequence{"\033Ol", keypadCharacterKey(',')},
    KeySequence{"\033OX", keypadCharacterKey('=')}, KeySequence{"\033OM", KEY_ENTER},
};
// clang-format on
}  // namespace

// The span refers to the table itself, which has static storage, so it stays valid until the
// program ends and callers need no copy. The decoder takes the first entry whose whole text
// matches, so a text listed twice would hide its later row there.
std::span<const KeySequence> usualKeySequences() { return kSequences; }
