#include "console/sound/tone_queue.h"

#include <gtest/gtest.h>

TEST(ToneQueue, HoldsThirtyEightEntriesInOrder) {
  ToneQueue queue;
  for (int i = 0; i < 38; ++i) ASSERT_TRUE(queue.push({100 + i, i + 1})) << i;
  EXPECT_TRUE(queue.full());
  EXPECT_FALSE(queue.push({999, 1}));
  EXPECT_EQ(queue.size(), 38);
  EXPECT_EQ(queue.pop(), (ToneEntry{100, 1}));
  // The freed slot takes exactly one more, at the back, across the ring's end.
  EXPECT_TRUE(queue.push({500, 7}));
  EXPECT_FALSE(queue.push({501, 7}));
  for (int i = 1; i < 38; ++i) ASSERT_EQ(queue.pop(), (ToneEntry{100 + i, i + 1})) << i;
  EXPECT_EQ(queue.pop(), (ToneEntry{500, 7}));
  EXPECT_EQ(queue.pop(), std::nullopt);
  EXPECT_TRUE(queue.empty());
}
