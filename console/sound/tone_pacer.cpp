/*
 * Sleeps to a deadline unless a mutex-guarded flag ends them early; the flag stays set, so later
 * sleeps also return false until clearInterrupt().
 */
#include "console/sound/tone_pacer.h"

bool TonePacer::sleepUntil(Instant deadline) {
  std::unique_lock lock(mutex_);
  wake_.wait_until(lock, deadline, [&] { return interrupted_; });
  return !interrupted_;
}

void TonePacer::interrupt() {
  {
    std::lock_guard lock(mutex_);
    interrupted_ = true;
  }
  wake_.notify_all();
}

void TonePacer::clearInterrupt() {
  std::lock_guard lock(mutex_);
  interrupted_ = false;
}

bool TonePacer::interrupted() {
  std::lock_guard lock(mutex_);
  return interrupted_;
}
