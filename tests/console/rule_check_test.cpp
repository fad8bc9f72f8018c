// A broken rule ends the program at once, naming the rule, the condition
// and the place; a kept one costs nothing but the test.
#include <gtest/gtest.h>

#include "console/rule_check.h"

namespace {

int checkedHalf(int even) {
  ZOLMIRA_ASSERT(even % 2 == 0, "test rule 1: only even numbers are halved");
  return even / 2;
}

TEST(RuleCheckDeathTest, ABrokenRuleAbortsNamingTheRuleAndTheCondition) {
  EXPECT_EQ(checkedHalf(8), 4);
  EXPECT_DEATH(checkedHalf(7),
               "zolmira: test rule 1: only even numbers are halved: broken at .*rule_check_test.cpp:[0-9]+ "
               "\\(even % 2 == 0\\)");
}

}  // namespace
