/*
 * A ring kept as a front index plus a count, both wrapping within kCapacity.
 */
#include "console/sound/tone_queue.h"

bool ToneQueue::push(ToneEntry entry) {
  if (full()) return false;
  // Front 36 with 3 queued writes slot 39 % 38 = 1.
  ring_[(front_ + count_) % kCapacity] = entry;
  ++count_;
  return true;
}

std::optional<ToneEntry> ToneQueue::pop() {
  if (empty()) return std::nullopt;
  ToneEntry entry = ring_[front_];
  front_ = (front_ + 1) % kCapacity;
  --count_;
  return entry;
}

void ToneQueue::clear() {
  front_ = 0;
  count_ = 0;
}
