// The music command language: a text such as "MBT150L8O2DP8>D" read into
// tones and silences for the tone queue.  Pure translation; the player puts
// the result in the queue.
#pragma once

#include <functional>
#include <string_view>

#include "console/sound/tone_queue.h"

enum class Articulation { Normal, Legato, Staccato };

// Kept from one command text to the next; nothing resets them between texts.
struct TuneSettings {
  int tempo = 120;  // quarter notes per minute, 32-255
  int length = 4;   // default note length, 1-64 (4 is a quarter note)
  int octave = 4;   // 0-6
  Articulation articulation = Articulation::Normal;
  bool background = false;  // "MB": play returns once the text is queued
};

// A duration of `units` time units (3072 / 1 193 180 s each) in tone clock ticks.
constexpr int ticksForUnits(int units) { return units + units / 2; }

// Hertz of note `semitone` (C 0 ... B 11; -1 and 12 reach into the octaves
// beside) in `octave`: the octave 6 pitch shifted down, rounding up when the
// last bit shifted out is 1.
int noteFrequency(int semitone, int octave);

// Reads `text` from left to right, updating `settings` and handing every tone
// and silence to `emit` in order.  An unknown command or a number missing or
// out of range raises error 5 and stops the reading there; what was handed
// over before stays handed over.  Returns false when it stopped on an error.
bool interpretTune(std::string_view text, TuneSettings& settings, const std::function<void(ToneEntry)>& emit);
