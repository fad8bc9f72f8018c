#include "console/sound/tone_clock.h"

#include "console/wake_up.h"

ToneClock::ToneClock(ToneOutput& output) : output_(output), worker_([this] { run(); }) {}

ToneClock::~ToneClock() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
    queue_.clear();
    output_.interrupt();
  }
  changed_.notify_all();
  worker_.join();
}

void ToneClock::append(ToneEntry entry, const std::function<void()>& whileWaiting) {
  std::unique_lock lock(mutex_);
  if (queue_.full()) {
    // A full queue starts the clock even in the middle of a text.
    released_ = true;
    playing_ = true;
    changed_.notify_all();
    if (!whileWaiting) {
      changed_.wait(lock, [&] { return !queue_.full(); });
    } else {
      roomAwaited_ = true;
      while (queue_.full()) {
        // Unlocked: the waiter may stop the tune, or end the program.
        lock.unlock();
        try {
          whileWaiting();
        } catch (...) {
          lock.lock();
          roomAwaited_ = false;
          throw;
        }
        lock.lock();
      }
      roomAwaited_ = false;
    }
  }
  queue_.push(entry);
}

void ToneClock::release() {
  {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return;
    released_ = true;
    playing_ = true;
  }
  changed_.notify_all();
}

void ToneClock::waitUntilSilent() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return !playing_.load(); });
}

void ToneClock::stop() {
  std::unique_lock lock(mutex_);
  queue_.clear();
  released_ = false;
  if (!playing_) return;
  stopRequested_ = true;
  output_.interrupt();
  changed_.notify_all();
  changed_.wait(lock, [&] { return !stopRequested_; });
}

int ToneClock::queued() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void ToneClock::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return quit_ || stopRequested_ || startable(); });
    if (quit_) break;
    if (!stopRequested_) playStretch(lock);
    if (stopRequested_ || quit_) {
      // interrupt() was called under this lock before the request became
      // visible, so cutting here also clears it for the next stretch.
      output_.cut();
      stopRequested_ = false;
    }
    if (!startable()) {
      playing_ = false;
      wakeProgramThread();
    }
    changed_.notify_all();
  }
  output_.cut();
}

// Sounds entries until the queue runs empty or a stop comes.  The lock is
// held only while an entry is taken, never while the output waits.
void ToneClock::playStretch(std::unique_lock<std::mutex>& lock) {
  lock.unlock();
  output_.begin();
  lock.lock();
  int64_t tick = 0;
  while (!stopRequested_ && !quit_) {
    auto entry = queue_.pop();
    if (!entry) {
      // The clock stops here; entries that come later wait for their release.
      released_ = false;
      lock.unlock();
      output_.finish(tick);
      lock.lock();
      return;
    }
    changed_.notify_all();  // room for a waiting append
    if (roomAwaited_) wakeProgramThread();
    lock.unlock();
    output_.sound(entry->frequency, tick, tick + entry->ticks);
    lock.lock();
    tick += entry->ticks;
  }
}
