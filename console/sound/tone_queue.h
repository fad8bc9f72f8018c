// The tones waiting to be sounded, in order.  A plain bounded ring: the tone
// clock guards it with its own lock, so that adding and removing an entry
// never interleave.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

struct ToneEntry {
  int frequency = 0;  // hertz; 0 is silence
  int ticks = 0;      // tone clock ticks, 2048 / 1 193 180 s each
  bool operator==(const ToneEntry&) const = default;
};

class ToneQueue {
 public:
  // 38 entries: the queue is a ring of 192 bytes holding 5-byte entries, and
  // it counts as full once more than 187 bytes are in use.
  static constexpr int kCapacity = 38;

  // Appends at the back; false (and nothing changes) when the queue is full.
  bool push(ToneEntry entry);
  // Takes the front entry; nothing when the queue is empty.
  std::optional<ToneEntry> pop();
  void clear();

  int size() const { return count_; }
  bool empty() const { return count_ == 0; }
  bool full() const { return count_ == kCapacity; }
  // The entry `index` places behind the front (0 is the front); index < size().
  ToneEntry at(int index) const { return ring_[(front_ + index) % kCapacity]; }

 private:
  std::array<ToneEntry, kCapacity> ring_{};
  int front_ = 0;
  int count_ = 0;
};
