// The tone clock: a worker thread that works off the tone queue through a
// ToneOutput while the program goes on.  Each entry sounds from where the sum
// of the entries before it in the same stretch ends, so the durations never
// drift.  The clock starts on a queue that is full or that a finished command
// text released, and stops (isPlaying false) when the queue runs empty.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "console/sound/tone_output.h"
#include "console/sound/tone_queue.h"

class ToneClock {
 public:
  // Starts the worker; `output` must outlive the clock.
  explicit ToneClock(ToneOutput& output);
  // Cuts any sound and ends the worker.
  ~ToneClock();
  ToneClock(const ToneClock&) = delete;
  ToneClock& operator=(const ToneClock&) = delete;

  // Appends one entry; while the queue is full, starts the clock and waits
  // until it has taken an entry.  With `whileWaiting` set the waiting is its
  // own: it is called, without the queue held, until there is room, and the
  // clock wakes the program thread (console/wake_up.h) each time it takes an
  // entry meanwhile, so `whileWaiting` may sleep in the program's one wait.
  void append(ToneEntry entry, const std::function<void()>& whileWaiting = {});
  // Starts the clock on what is queued (a command text has been read to its end).
  void release();
  // True from release() until the clock has sounded the last queued entry;
  // when it turns false the program thread is woken.
  bool isPlaying() const { return playing_.load(); }
  // Returns once nothing plays any more.
  void waitUntilSilent();
  // Empties the queue and silences the output within milliseconds; returns once silent.
  void stop();
  // Entries waiting in the queue, not yet taken by the clock.
  int queued() const;

 private:
  void run();
  bool startable() const { return released_ && !queue_.empty(); }
  void playStretch(std::unique_lock<std::mutex>& lock);

  ToneOutput& output_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;  // queue, release, stop or playing changed
  ToneQueue queue_;
  bool released_ = false;
  bool stopRequested_ = false;
  bool quit_ = false;
  bool roomAwaited_ = false;  // the program thread sleeps until an entry is taken
  std::atomic<bool> playing_{false};
  std::thread worker_;
};
