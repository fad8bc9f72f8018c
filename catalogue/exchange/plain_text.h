// Whether a cell read from a file is text that can be shown anywhere: UTF-8
// with no control character.  A cell that is copied to a terminal or to
// another file must not carry escapes that would act on it (a title set, the
// screen cleared).
#pragma once

#include <string>
#include <string_view>

// "" when `cell` is UTF-8 holding no control character (C0 but the tab,
// DEL, C1); otherwise why not, naming the first offending character.
std::string whyNotPlainText(std::string_view cell);

// `text` as it may go to a terminal: its UTF-8 characters as they are, each
// control character and each byte that is no UTF-8 as \xNN.
std::string terminalSafe(std::string_view text);
