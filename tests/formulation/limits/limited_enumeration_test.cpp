// Mixed-integer answers on small catalogues against enumeration: every set
// of fertilisers that may be used (within the most number, with the forced
// ones in) is solved as a linear programme with the chosen ones at least at
// their dose when used and the others at 0; the cheapest of them, in the
// pass the program answers in, is the optimum.
#include <gtest/gtest.h>

#include <cmath>

#include "formulation/limits/limited_solver.h"
#include "tests/formulation/limits/limited_lp_text.h"
#include "tests/formulation/limits/random_limits.h"

namespace {

// The least total over every allowed set of used fertilisers in `pass`;
// nothing when no set has an answer.
std::optional<double> cheapestOverSets(const FormulationProblem& problem, const MixLimits& limits, int pass) {
  int most = problem.candidateCount;
  double allWhenUsed = 0.0;
  for (const MixLimit& limit : limits.items) {
    if (limit.kind == LimitKind::MaxFertilisers) most = int(limit.value);
    if (limit.kind == LimitKind::MinimumWhenUsed && limit.number == 0) allWhenUsed = limit.value;
  }
  MixLimits linear;
  std::vector<double> whenUsed(size_t(problem.candidateCount) + 1, allWhenUsed);
  for (const MixLimit& limit : limits.items) {
    if (limit.kind == LimitKind::MinimumWhenUsed && limit.number > 0) whenUsed[size_t(limit.number)] = limit.value;
    if (limit.kind != LimitKind::MaxFertilisers && limit.kind != LimitKind::MinimumWhenUsed)
      linear.items.push_back(limit);
  }
  std::optional<double> best;
  for (unsigned set = 0; set < (1u << problem.candidateCount); ++set) {
    if (std::popcount(set) > most) continue;
    MixLimits chosen = linear;
    for (int c = 1; c <= problem.candidateCount; ++c) {
      if (set & (1u << (c - 1))) {
        chosen.items.push_back({LimitKind::DoseMinimum, c, NutrientForm::nQuick, whenUsed[size_t(c)]});
      } else {
        chosen.items.push_back({LimitKind::Exclusion, c, NutrientForm::nQuick, 0.0});
      }
    }
    // Two minimums on one fertiliser are the larger one; an exclusion beside a forced dose is no set at all.
    const TextAnswer answer = solveTextWithGlpk(limitedLpText(problem, chosen, pass));
    if (answer.status == TextAnswer::Optimal && (!best || answer.cost < *best)) best = answer.cost;
  }
  return best;
}

TEST(LimitedEnumeration, MixedIntegerOptimaAreTheCheapestSets) {
  int compared = 0;
  for (uint32_t seed = 1; compared < 200 && seed < 5000; ++seed) {
    random_problems::Draw draw(seed);
    FormulationProblem problem = random_problems::realisticProblem(seed + 900000u);
    if (problem.candidateCount > 8) problem.candidateCount = draw.between(1, 8);
    const MixLimits limits = randomLimits(draw, problem, true);
    SCOPED_TRACE(seed);
    const LimitedAnswer ours = solveWithLimits(problem, identityPositions(), limits);
    const std::optional<double> exact = cheapestOverSets(problem, limits, 1);
    const std::optional<double> minimums = exact ? exact : cheapestOverSets(problem, limits, 2);
    if (!minimums) {
      EXPECT_EQ(ours.outcome, SolveOutcome::Infeasible);
      continue;
    }
    ASSERT_EQ(ours.outcome, SolveOutcome::Optimal);
    EXPECT_EQ(ours.pass, exact ? 1 : 2);
    EXPECT_NEAR(ours.total, *minimums, 1e-6 * std::max(1.0, *minimums));
    ++compared;
  }
  std::printf("%d mixed-integer optima against enumeration\n", compared);
  EXPECT_EQ(compared, 200);
}

}  // namespace
