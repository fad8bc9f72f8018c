// Tone outputs for the player tests: one that sounds every tone at once and
// records it, one that holds each tone until the test lets it go.
#pragma once

#include <condition_variable>
#include <mutex>
#include <vector>

#include "console/sound/tone_output.h"

struct SoundedTone {
  int frequency;
  int64_t fromTick;
  int64_t toTick;
  bool operator==(const SoundedTone&) const = default;
};

class RecordingToneOutput : public ToneOutput {
 public:
  void begin() override {
    std::lock_guard lock(mutex_);
    ++stretches_;
  }
  void sound(int frequency, int64_t fromTick, int64_t toTick) override {
    std::lock_guard lock(mutex_);
    tones_.push_back({frequency, fromTick, toTick});
  }
  void finish(int64_t) override {}
  void interrupt() override {}
  void cut() override {}

  std::vector<SoundedTone> tones() {
    std::lock_guard lock(mutex_);
    return tones_;
  }
  int stretches() {
    std::lock_guard lock(mutex_);
    return stretches_;
  }

 private:
  std::mutex mutex_;
  std::vector<SoundedTone> tones_;
  int stretches_ = 0;
};

// Each sound() waits for a permit from allow() (or an interrupt).
class GatedToneOutput : public ToneOutput {
 public:
  void begin() override {}
  void sound(int frequency, int64_t fromTick, int64_t toTick) override {
    std::unique_lock lock(mutex_);
    tones_.push_back({frequency, fromTick, toTick});
    changed_.notify_all();
    changed_.wait(lock, [&] { return permits_ > 0 || interrupted_; });
    if (!interrupted_) --permits_;
  }
  void finish(int64_t) override {}
  void interrupt() override {
    std::lock_guard lock(mutex_);
    interrupted_ = true;
    changed_.notify_all();
  }
  void cut() override {
    std::lock_guard lock(mutex_);
    interrupted_ = false;
    ++cuts_;
  }

  void allow(int permits) {
    std::lock_guard lock(mutex_);
    permits_ += permits;
    changed_.notify_all();
  }
  // Waits until `count` tones have been started.
  void waitForStarted(size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return tones_.size() >= count; });
  }
  size_t started() {
    std::lock_guard lock(mutex_);
    return tones_.size();
  }
  int cuts() {
    std::lock_guard lock(mutex_);
    return cuts_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<SoundedTone> tones_;
  int permits_ = 0;
  bool interrupted_ = false;
  int cuts_ = 0;
};
