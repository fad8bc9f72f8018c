// The single-voice tone generator in samples: a square wave at its input clock
// of 1 193 180 Hz divided by the whole part of 1 193 180 / frequency, and the
// sample where each tick of a stretch begins.  Sounding outputs render with
// it; checks render the same samples offline.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/sound/tone_queue.h"

constexpr int16_t kToneAmplitude = 6000;

// The first sample of `tick` in a stretch at `sampleRate`, to the nearest
// sample, counted from the stretch's start: tone lengths follow from these
// boundaries, so rounding never accumulates.
int64_t sampleAtTick(int64_t tick, int sampleRate);

class SquareWave {
 public:
  // `frequency` 0 is silence.
  SquareWave(int frequency, int sampleRate);
  // Writes the samples first .. first + count - 1, counted from the tone's
  // start, to `out`.  Each period is high for its first half (the longer half
  // when the divisor is odd), then low.
  void render(int64_t first, size_t count, int16_t* out) const;

 private:
  int64_t period_ = 0;  // in 1 / sampleRate input clocks; 0 for silence
  int64_t high_ = 0;    // the high part of a period, same unit
};

// The samples of a whole stretch of entries, back to back from tick 0.
std::vector<int16_t> renderTones(const std::vector<ToneEntry>& entries, int sampleRate);
