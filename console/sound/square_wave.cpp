/*
 * Computes square waves in whole numbers, with time counted in input clocks multiplied by the
 * sample rate, so no rounding error builds up along a tone. renderTones turns tick bounds into
 * sample positions and has a SquareWave fill each stretch.
 */
#include "console/sound/square_wave.h"

#include "console/sound/tone_output.h"

int64_t sampleAtTick(int64_t tick, int sampleRate) {
  return (tick * kInputClocksPerTick * sampleRate + kToneInputClock / 2) / kToneInputClock;
}

SquareWave::SquareWave(int frequency, int sampleRate) {
  if (frequency <= 0) return;
  int64_t divisor = kToneInputClock / frequency;
  if (divisor < 2) divisor = 2;
  period_ = divisor * sampleRate;
  // An odd divisor gives its extra clock to the high part: 440 Hz has divisor 2711, so 1356 high
  // and 1355 low.
  high_ = (divisor + 1) / 2 * sampleRate;
}

void SquareWave::render(int64_t first, size_t count, int16_t* out) const {
  for (size_t i = 0; i < count; ++i) {
    if (period_ == 0) {
      out[i] = 0;
      continue;
    }
    // Sample n falls n x 1 193 180 / sampleRate input clocks into the tone.
    int64_t phase = (first + static_cast<int64_t>(i)) * kToneInputClock % period_;
    out[i] = phase < high_ ? kToneAmplitude : static_cast<int16_t>(-kToneAmplitude);
  }
}

std::vector<int16_t> renderTones(const std::vector<ToneEntry>& entries, int sampleRate) {
  std::vector<int16_t> samples;
  int64_t tick = 0;
  for (const ToneEntry& entry : entries) {
    // Both bounds come from the running tick total, so neighbouring tones meet exactly and
    // rounding never accumulates.
    int64_t from = sampleAtTick(tick, sampleRate);
    tick += entry.ticks;
    int64_t to = sampleAtTick(tick, sampleRate);
    size_t start = samples.size();
    samples.resize(static_cast<size_t>(to));
    SquareWave(entry.frequency, sampleRate).render(0, static_cast<size_t>(to - from), samples.data() + start);
  }
  return samples;
}
