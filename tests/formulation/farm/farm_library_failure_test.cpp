// A failure inside the library at any of a farm plan's solves: the plan
// is not made or its comparison figure is not told (as when the library
// gives up), never read from the programme the failure took with it; and
// the next plan is the clean one, purchase for purchase.
#include <gtest/gtest.h>

#include "formulation/farm/farm_plan.h"
#include "formulation/library_guard.h"
#include "tests/formulation/farm/random_farms.h"

namespace {

void expectSamePurchases(const FarmPlan& ours, const FarmPlan& theirs) {
  ASSERT_EQ(ours.purchases.size(), theirs.purchases.size());
  for (size_t k = 0; k < ours.purchases.size(); ++k) {
    EXPECT_EQ(ours.purchases[k].candidate, theirs.purchases[k].candidate);
    EXPECT_EQ(ours.purchases[k].bags, theirs.purchases[k].bags);
    EXPECT_EQ(ours.purchases[k].boughtKg, theirs.purchases[k].boughtKg);
    EXPECT_EQ(ours.purchases[k].spreadKg, theirs.purchases[k].spreadKg);
  }
  EXPECT_EQ(ours.cost, theirs.cost);
}

void expectSamePlan(const FarmPlan& ours, const FarmPlan& theirs) {
  ASSERT_EQ(ours.outcome, theirs.outcome);
  expectSamePurchases(ours, theirs);
  EXPECT_EQ(ours.freeDosesCost, theirs.freeDosesCost);
  EXPECT_EQ(ours.perFieldBagsCost, theirs.perFieldBagsCost);
  EXPECT_EQ(ours.roundedUpCost, theirs.roundedUpCost);
}

// A comparison figure the failure hit is not told (-1); any other is the clean one.
void expectToldOrNot(double ours, double theirs) {
  EXPECT_TRUE(ours == -1.0 || ours == theirs) << ours << " against " << theirs;
}

TEST(FarmLibraryFailure, APlanRecoversFromAFailureAtEverySolve) {
  const FarmShape shape{3, 8, 4, 500, false, false};
  int failures = 0, unmade = 0, planned = 0;
  for (uint32_t seed = 1; planned < 12 && seed < 60; ++seed) {
    const FarmQuestion question = randomFarm(seed, shape);
    const FarmPlan clean = planFarm(question);
    if (clean.outcome != FarmOutcome::Planned) continue;
    ++planned;
    SCOPED_TRACE("seed " + std::to_string(seed));
    for (int call = 0;; ++call) {
      const int freed = freedLibraryEnvironments();
      failGuardedCallAfter(call);
      const FarmPlan failed = planFarm(question);
      failGuardedCallAfter(-1);
      if (freedLibraryEnvironments() == freed) break;
      ++failures;
      SCOPED_TRACE("failure at call " + std::to_string(call));
      if (failed.outcome == FarmOutcome::Planned) {
        expectSamePurchases(failed, clean);
        expectToldOrNot(failed.freeDosesCost, clean.freeDosesCost);
        expectToldOrNot(failed.perFieldBagsCost, clean.perFieldBagsCost);
      } else {
        EXPECT_EQ(failed.outcome, FarmOutcome::NoPlan);
        EXPECT_TRUE(failed.purchases.empty());
        ++unmade;
      }
      expectSamePlan(planFarm(question), clean);
      if (HasFatalFailure()) return;
    }
  }
  std::printf("%d plans, %d failures, %d of them leaving no plan\n", planned, failures, unmade);
  EXPECT_EQ(planned, 12);
  EXPECT_GT(unmade, 12);
  EXPECT_GT(failures, unmade);
}

}  // namespace
