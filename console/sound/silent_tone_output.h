// The output used where there is no sound device (a server, a terminal over
// SSH, the tests): it sounds nothing but takes exactly the time the tones
// would, by the steady clock, so the title hands its pieces over at the pace
// a heard tune sets.  It is not audible(): the program does not wait for the
// end of a tune nobody hears.
#pragma once

#include "console/sound/tone_output.h"
#include "console/sound/tone_pacer.h"

class SilentToneOutput : public ToneOutput {
 public:
  void begin() override { pacer_.start(); }
  void sound(int /*frequency*/, int64_t /*fromTick*/, int64_t toTick) override {
    pacer_.sleepUntil(pacer_.at(tickTime(toTick)));
  }
  void finish(int64_t endTick) override { pacer_.sleepUntil(pacer_.at(tickTime(endTick))); }
  void interrupt() override { pacer_.interrupt(); }
  void cut() override { pacer_.clearInterrupt(); }
  bool audible() const override { return false; }

 private:
  TonePacer pacer_;
};
