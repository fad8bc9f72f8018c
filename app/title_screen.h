// The title and credits screen: who made the program, a small figure crawling
// along row 13 while the title tune starts in the background, and a key to
// cut the animation short.
#pragma once

#include <array>
#include <string_view>

#include "console/screen/text_console.h"
#include "console/sound/tune_player.h"

// The title tune in four pieces, handed to the player at steps 1, 10, 20 and
// 30 of the animation.  Only the first sets mode, tempo, length and octave;
// the others play on with the settings the previous one left.
struct TitleTunePiece {
  int step;
  std::string_view commands;
};
extern const std::array<TitleTunePiece, 4> kTitleTune;

// Draws the screen, runs the animation for 30 steps of 0.4 s or until a key
// (which it takes and drops), and returns with the screen cleared to black in
// colour 7 on 0.  The tune pieces already handed over play on after it returns.
void showTitle(TextConsole& console, TunePlayer& player);
