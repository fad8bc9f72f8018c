// The time of day and sleeping, so that tests can run the title screen's
// delays on a fake clock.
#pragma once

#include <chrono>

struct Clock {
  virtual ~Clock() = default;
  // Seconds since local midnight, in hundredths; falls back to 0 at midnight.
  virtual double secondsSinceMidnight() = 0;
  // Sleeps for about `duration`.
  virtual void sleepFor(std::chrono::milliseconds duration) = 0;
};

// The machine's clock.
struct SystemClock : Clock {
  double secondsSinceMidnight() override;
  void sleepFor(std::chrono::milliseconds duration) override;
};
