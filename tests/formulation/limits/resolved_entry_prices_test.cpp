// The entry prices of mixed-integer answers, each checked by re-pricing the
// fertiliser and answering the question independently (GLPK from the text
// of the problem, both passes): a cent below its price no mix without it is
// as cheap, at its price one is (the answer's total unchanged); with no
// price, one is even at price 0.
#include <gtest/gtest.h>

#include <cmath>

#include "formulation/limits/resolved_entry_prices.h"
#include "tests/formulation/limits/limited_lp_text.h"
#include "tests/formulation/limits/random_limits.h"

namespace {

constexpr int kCases = 60;
constexpr double kTolerance = 1e-7;

FormulationProblem repricedAt(FormulationProblem problem, int candidate, double price) {
  problem.candidates[size_t(candidate)].costPerQuintal = float(price);
  return problem;
}

// Whether some cheapest answer, as the program answers (both passes), leaves
// `candidate` out: the question with it excluded answers in the same pass at
// no more cost.
bool cheapestWithout(const FormulationProblem& problem, const MixLimits& limits, int candidate) {
  const TwoPassAnswer with = solveBothPasses(problem, limits, solveTextWithGlpk);
  MixLimits excluded = limits;
  excluded.items.push_back({LimitKind::Exclusion, candidate, NutrientForm::nQuick, 0.0});
  const TwoPassAnswer without = solveBothPasses(problem, excluded, solveTextWithGlpk);
  EXPECT_EQ(with.answer.status, TextAnswer::Optimal);
  if (without.answer.status != TextAnswer::Optimal || without.pass != with.pass) return false;
  return without.answer.cost <= with.answer.cost + kTolerance * std::max(1.0, with.answer.cost);
}

TEST(ResolvedEntryPrices, EachPriceHoldsToTheCentByAnIndependentSolve) {
  const CandidatePositions numbers = identityPositions();
  int mixed = 0, priced = 0, never = 0;
  for (uint32_t seed = 0; seed < kCases; ++seed) {
    random_problems::Draw draw(seed * 104729u + 3u);
    const FormulationProblem problem = random_problems::realisticProblem(seed + 900000u);
    const MixLimits limits = randomLimits(draw, problem, true);
    const LimitedAnswer answer = solveWithLimits(problem, numbers, limits);
    if (answer.outcome != SolveOutcome::Optimal || !answer.mixedInteger) continue;
    SCOPED_TRACE("seed " + std::to_string(seed));
    ++mixed;
    for (const LimitedEntryPrice& entry : resolvedEntryPrices(problem, numbers, limits, answer)) {
      const int j = entry.candidate;
      SCOPED_TRACE("candidate " + std::to_string(j));
      EXPECT_EQ(answer.dose[size_t(j)], 0.0);
      if (!entry.price) {
        const FormulationProblem free = repricedAt(problem, j, 0.0);
        EXPECT_EQ(solveWithLimits(free, numbers, limits).dose[size_t(j)], 0.0);
        EXPECT_TRUE(cheapestWithout(free, limits, j));
        ++never;
        continue;
      }
      const double price = *entry.price;
      EXPECT_EQ(price, std::round(price * 100.0) / 100.0) << "a price on the cent";
      EXPECT_LE(price, double(problem.candidates[size_t(j)].costPerQuintal) + 1e-9);
      const FormulationProblem below = repricedAt(problem, j, price - 0.01);
      EXPECT_GT(solveWithLimits(below, numbers, limits).dose[size_t(j)], 0.0) << "at " << price - 0.01;
      EXPECT_FALSE(cheapestWithout(below, limits, j)) << "at " << price - 0.01;
      const FormulationProblem at = repricedAt(problem, j, price);
      EXPECT_NEAR(solveWithLimits(at, numbers, limits).total, answer.total, 1e-6 * std::max(1.0, answer.total));
      EXPECT_TRUE(cheapestWithout(at, limits, j)) << "at " << price;
      ++priced;
    }
  }
  EXPECT_GT(priced, 0);
  std::printf("mixed-integer entry prices: %d answers, %d priced, %d at no price\n", mixed, priced, never);
}

TEST(ResolvedEntryPrices, LinearAnswersHaveNone) {
  const FormulationProblem problem = random_problems::realisticProblem(7);
  const LimitedAnswer answer = solveWithLimits(problem, identityPositions(), {});
  ASSERT_FALSE(answer.mixedInteger);
  EXPECT_TRUE(resolvedEntryPrices(problem, identityPositions(), {}, answer).empty());
}

}  // namespace
