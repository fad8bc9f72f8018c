// The wall clock of a stretch of sound: when each moment of it is due, and a
// sleep until then that another thread can cut short.  Shared by the outputs
// so that a silent one keeps the very timing a sounding one keeps.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

class TonePacer {
 public:
  using Instant = std::chrono::steady_clock::time_point;

  // The stretch starts now.
  void start() { start_ = std::chrono::steady_clock::now(); }
  // The moment `sinceStart` into the stretch.
  Instant at(std::chrono::nanoseconds sinceStart) const {
    return start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(sinceStart);
  }
  // Sleeps until `deadline`; false (at once) when interrupted.
  bool sleepUntil(Instant deadline);
  // From any thread: the sleep under way and every later one end at once.
  void interrupt();
  void clearInterrupt();
  bool interrupted();

 private:
  Instant start_{};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool interrupted_ = false;
};
