/*
 * Exercises Expected through implicit conversion: a function returns a plain value or a Failure,
 * and the caller tests the result as a bool before reading the value or the reason.
 */
#include "console/expected.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

Expected<int, std::string> half(int n) {
  // The test is against 0, not 1, because the remainder keeps the sign of n: -7 % 2 is -1, still
  // odd.
  if (n % 2 != 0) return Failure{std::to_string(n) + " is odd"};
  return n / 2;
}

TEST(Expected, HoldsTheValueOrTheReason) {
  struct Case {
    int n;
    bool holds;
    int value;
    std::string reason;
  };
  const Case cases[] = {{4, true, 2, ""}, {0, true, 0, ""}, {3, false, 0, "3 is odd"}, {-7, false, 0, "-7 is odd"}};
  for (const Case& c : cases) {
    const Expected<int, std::string> answer = half(c.n);
    EXPECT_EQ(static_cast<bool>(answer), c.holds) << c.n;
    EXPECT_EQ(answer.hasValue(), c.holds) << c.n;
    if (c.holds) {
      EXPECT_EQ(*answer, c.value);
    } else {
      EXPECT_EQ(answer.error(), c.reason);
    }
  }
}

TEST(Expected, TheValueAndTheReasonMayBeOfOneType) {
  const Expected<std::string, std::string> taken = std::string("12");
  const Expected<std::string, std::string> refused = Failure{std::string("too long")};
  ASSERT_TRUE(taken);
  EXPECT_EQ(*taken, "12");
  EXPECT_EQ(taken->size(), 2u);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "too long");
}

TEST(Expected, AValueThatOnlyMovesIsHandedOut) {
  Expected<std::unique_ptr<int>, const char*> made = std::make_unique<int>(5);
  ASSERT_TRUE(made);
  // value() is called on an rvalue so that the unique_ptr can be moved out; it has no copy.
  std::unique_ptr<int> taken = std::move(made).value();
  EXPECT_EQ(*taken, 5);
  const Expected<std::unique_ptr<int>, const char*> failed = Failure{"no memory"};
  EXPECT_STREQ(failed.error(), "no memory");
}

}  // namespace
