// Keys for random sessions: a byte chooses one key from a mix that reaches
// every screen and every answer (menu letters and arrows, digits and Enter,
// yes and no, Esc, Backspace, text, extended keys) and, now and then, any
// ordinary byte at all.
#pragma once

#include <cstdint>

#include "console/screen/key_code.h"

KeyCode sessionKey(uint8_t choice);
