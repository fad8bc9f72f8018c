// The sound device as the tone clock drives it.  Time is counted in tone clock
// ticks from the start of a stretch of sound, so that every tone ends where
// the sum of the durations before it says and no error piles up.  All calls
// except interrupt() come from the tone clock's thread.  Real: AlsaToneOutput
// (alsa/, handed out by openToneOutput() in alsa/tone_output_device.h, which
// falls back on SilentToneOutput).  Test fakes: RecordingToneOutput and
// GatedToneOutput (tests/console/sound/fake_tone_outputs.h).  No method
// reports a failure: a failing device loses the sound, never the timing.
#pragma once

#include <chrono>
#include <cstdint>

// 1 193 180 / 2048 ticks per second, about 1.716 ms each.
constexpr int64_t kToneInputClock = 1193180;
constexpr int64_t kInputClocksPerTick = 2048;

// The time from the start of a stretch to the start of `tick`.
constexpr std::chrono::nanoseconds tickTime(int64_t tick) {
  return std::chrono::nanoseconds(tick * kInputClocksPerTick * 1'000'000'000 / kToneInputClock);
}

struct ToneOutput {
  virtual ~ToneOutput() = default;
  // A stretch of sound starts now: its tick 0 is this moment.  Never fails.
  virtual void begin() = 0;
  // Sounds `frequency` Hz (0: silence) from `fromTick` to `toTick` of the
  // stretch.  Returns by the wall clock, between a short lead (under 0.1 s)
  // before the tone's end and that end, or at once once interrupted.  A
  // failing device loses the sound, never the timing.
  virtual void sound(int frequency, int64_t fromTick, int64_t toTick) = 0;
  // Waits until the stretch has sounded up to `endTick`, then leaves the device
  // silent and idle; returns at once once interrupted.  Never fails.
  virtual void finish(int64_t endTick) = 0;
  // From any thread: makes the sound() or finish() under way, and any later
  // one, return at once, until cut() is called.  Never fails.
  virtual void interrupt() = 0;
  // Silences the device at once, dropping what it still holds, and clears an
  // interrupt.  Never fails.
  virtual void cut() = 0;
  // False for an output that sounds nothing (SilentToneOutput, no device):
  // nobody hears the tune end, so nothing need wait for it.  Never fails.
  virtual bool audible() const { return true; }
};
