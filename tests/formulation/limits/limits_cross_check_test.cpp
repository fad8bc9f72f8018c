// Generated problems under generated limits, each answer against GLPK and
// coinor-cbc solving the text of the problem on their own; every conflict
// set re-solved for minimality; every binding-limit figure against the two
// solves it stands for, made independently.  ZOLMIRA_LONG_TESTS=1 runs
// twenty times as many.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "formulation/limits/binding_limits.h"
#include "formulation/limits/conflict_set.h"
#include "formulation/limits/entry_prices.h"
#include "formulation/limits/limited_solver.h"
#include "formulation/simplex_solver.h"
#include "tests/formulation/limits/limited_lp_text.h"
#include "tests/formulation/limits/random_limits.h"

namespace {

constexpr int kShards = 10;

int scaled(int count) {
  const char* longMode = std::getenv("ZOLMIRA_LONG_TESTS");
  return longMode && std::string(longMode) == "1" ? count * 20 : count;
}

bool close(double ours, double theirs) { return std::fabs(ours - theirs) <= 1e-6 * std::max(1.0, std::fabs(theirs)); }

bool bothInfeasible(const FormulationProblem& problem, const MixLimits& limits) {
  return solveBothPasses(problem, limits, solveTextWithGlpk).answer.status == TextAnswer::Infeasible;
}

struct Counts {
  int optimal = 0, infeasible = 0, conflicts = 0, bindingFigures = 0, entryPrices = 0;
};

// One generated case: the answer against both references; then its
// conflict set or its binding-limit figures.
void checkCase(uint32_t seed, bool mixedInteger, Counts& counts) {
  random_problems::Draw draw(seed * 7919u + (mixedInteger ? 1u : 0u));
  const FormulationProblem problem = random_problems::realisticProblem(seed + (mixedInteger ? 500000u : 0u));
  const MixLimits limits = randomLimits(draw, problem, mixedInteger);
  const CandidatePositions numbers = identityPositions();
  SCOPED_TRACE("seed " + std::to_string(seed) + (mixedInteger ? " mixed-integer" : " linear"));

  const LimitedAnswer ours = solveWithLimits(problem, numbers, limits);
  const TwoPassAnswer glpk = solveBothPasses(problem, limits, solveTextWithGlpk);
  const TwoPassAnswer cbc = solveBothPasses(problem, limits, solveTextWithCbc);
  ASSERT_NE(glpk.answer.status, TextAnswer::Failed);
  ASSERT_NE(cbc.answer.status, TextAnswer::Failed);
  ASSERT_EQ(glpk.answer.status, cbc.answer.status);
  if (glpk.answer.status == TextAnswer::Infeasible) {
    ASSERT_EQ(ours.outcome, SolveOutcome::Infeasible);
    ++counts.infeasible;
    if (solveLeastCost(problem).outcome != SolveOutcome::Optimal) return;
    const std::vector<size_t> conflict = conflictSet(problem, numbers, limits);
    MixLimits alone;
    for (size_t item : conflict) alone.items.push_back(limits.items[item]);
    EXPECT_TRUE(bothInfeasible(problem, alone));
    for (size_t k = 0; k < alone.items.size(); ++k) EXPECT_FALSE(bothInfeasible(problem, withoutItem(alone, k)));
    ++counts.conflicts;
    return;
  }
  ASSERT_EQ(ours.outcome, SolveOutcome::Optimal);
  EXPECT_EQ(ours.pass, glpk.pass);
  EXPECT_EQ(ours.pass, cbc.pass);
  EXPECT_TRUE(close(ours.total, glpk.answer.cost)) << ours.total << " against GLPK " << glpk.answer.cost;
  EXPECT_TRUE(close(ours.total, cbc.answer.cost)) << ours.total << " against cbc " << cbc.answer.cost;
  ++counts.optimal;

  // Each entry price by re-pricing: a cent below it the fertiliser is used,
  // a cent above it the total stays.
  for (const LimitedEntryPrice& entry : limitedEntryPrices(problem, numbers, limits, ours)) {
    if (!entry.price || *entry.price < 0.02) continue;
    FormulationProblem repriced = problem;
    repriced.candidates[size_t(entry.candidate)].costPerQuintal = float(*entry.price - 0.01);
    const LimitedAnswer below = solveWithLimits(repriced, numbers, limits);
    ASSERT_EQ(below.outcome, SolveOutcome::Optimal);
    EXPECT_GT(below.dose[size_t(entry.candidate)], 0.0) << "candidate " << entry.candidate << " at " << *entry.price;
    repriced.candidates[size_t(entry.candidate)].costPerQuintal = float(*entry.price + 0.01);
    const LimitedAnswer above = solveWithLimits(repriced, numbers, limits);
    ASSERT_EQ(above.outcome, SolveOutcome::Optimal);
    EXPECT_TRUE(close(above.total, ours.total)) << above.total << " against " << ours.total;
    ++counts.entryPrices;
  }

  for (const BindingLimit& binding : bindingLimits(problem, numbers, limits, ours)) {
    MixLimits changed = limits;
    const std::optional<MixLimit> relaxed = relaxedByOne(limits.items[binding.item]);
    changed = relaxed ? limits : withoutItem(limits, binding.item);
    if (relaxed) changed.items[binding.item] = *relaxed;
    const TwoPassAnswer again = solveBothPasses(problem, changed, solveTextWithGlpk);
    if (!binding.saving) {
      EXPECT_NE(again.answer.status, TextAnswer::Optimal);
      continue;
    }
    ASSERT_EQ(again.answer.status, TextAnswer::Optimal);
    EXPECT_EQ(binding.relaxedPass, again.pass);
    EXPECT_NEAR(*binding.saving, glpk.answer.cost - again.answer.cost, 2e-6 * std::max(1.0, glpk.answer.cost));
    ++counts.bindingFigures;
  }
}

class LimitsCrossCheck : public testing::TestWithParam<int> {};

TEST_P(LimitsCrossCheck, LinearAnswersAgreeWithGlpkAndCbc) {
  Counts counts;
  const int total = scaled(1000);
  for (int seed = GetParam(); seed < total; seed += kShards) {
    checkCase(uint32_t(seed), false, counts);
    if (HasFatalFailure()) return;
  }
  std::printf("linear: %d optimal, %d without answer, %d conflict sets, %d binding figures, %d entry prices\n",
              counts.optimal, counts.infeasible, counts.conflicts, counts.bindingFigures, counts.entryPrices);
}

TEST_P(LimitsCrossCheck, MixedIntegerAnswersAgreeWithGlpkAndCbc) {
  Counts counts;
  const int total = scaled(300);
  for (int seed = GetParam(); seed < total; seed += kShards) {
    checkCase(uint32_t(seed), true, counts);
    if (HasFatalFailure()) return;
  }
  std::printf("mixed-integer: %d optimal, %d without answer, %d conflict sets, %d binding figures\n", counts.optimal,
              counts.infeasible, counts.conflicts, counts.bindingFigures);
}

INSTANTIATE_TEST_SUITE_P(Shards, LimitsCrossCheck, testing::Range(0, kShards));

}  // namespace
