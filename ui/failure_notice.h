// A failure the user must not miss: shown in light red on black, with the
// bell, and kept on the screen until a key is pressed.
#pragma once

#include <string_view>

#include "console/output_channel.h"

class TextConsole;

// Writes `message` at the cursor in colour 12 on 0, puts the colour in force
// back and ends the item with `ending`; sounds the bell, throws away the keys
// typed before (so that none of them dismisses the message unseen) and waits
// for one key, taken whole and used for nothing else.
void showFailureUntilKey(TextConsole& console, std::string_view message, PrintEnding ending);
