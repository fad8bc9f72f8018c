/*
 * Derives the local time of day from the system clock.
 */
#include "console/screen/clock.h"

#include <ctime>

double SystemClock::secondsSinceMidnight() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  // Truncates, so 999'999'999 ns gives 99, never 100.
  int hundredths = static_cast<int>(now.tv_nsec / 10'000'000);
  return (local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec + hundredths / 100.0;
}
