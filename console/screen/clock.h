// The time of day, so that tests can run the title screen's delays on a fake
// clock.  The console does its sleeping in the terminal's wait.  Never fails.
#pragma once

struct Clock {
  virtual ~Clock() = default;
  // Seconds since local midnight, in hundredths; falls back to 0 at midnight.
  virtual double secondsSinceMidnight() = 0;
};

// The machine's clock.
struct SystemClock : Clock {
  double secondsSinceMidnight() override;
};
