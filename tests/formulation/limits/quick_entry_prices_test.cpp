// The entry prices of mixed-integer answers found by the quick search (a
// cheaper mix than the answer's, sought at the cent its line reaches)
// against the trial-by-trial search, which answers the whole question
// again at every cent it tries: on generated problems, and where a mix with
// the fertiliser ties the answer's total exactly at its entry price.
// ZOLMIRA_LONG_TESTS=1 runs twenty times as many.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "formulation/limits/resolved_entry_prices.h"
#include "formulation/limits/trial_entry_price.h"
#include "tests/formulation/limits/random_limits.h"

namespace {

int scaled(int count) {
  const char* longMode = std::getenv("ZOLMIRA_LONG_TESTS");
  return longMode && std::string(longMode) == "1" ? count * 20 : count;
}

struct Generated {
  const char* name;
  int cases;
  FormulationProblem (*problem)(uint32_t seed);
};

FormulationProblem fullCatalogue(uint32_t seed) { return random_problems::gradeCatalogue(seed, maxCandidateCount); }

// Every entry price of the quick search equals the trial-by-trial one;
// returns how many were compared.
int compareEntryPrices(const FormulationProblem& problem, const MixLimits& limits) {
  const CandidatePositions numbers = identityPositions();
  const LimitedAnswer answer = solveWithLimits(problem, numbers, limits);
  if (answer.outcome != SolveOutcome::Optimal || !answer.mixedInteger) return 0;
  int compared = 0;
  for (const LimitedEntryPrice& entry : resolvedEntryPrices(problem, numbers, limits, answer)) {
    const std::optional<double> trial = trialEntryPrice(problem, numbers, limits, answer, entry.candidate);
    EXPECT_TRUE(entry.known) << "candidate " << entry.candidate;
    EXPECT_EQ(entry.price, trial) << "candidate " << entry.candidate;
    ++compared;
  }
  return compared;
}

void compareOnGenerated(const Generated& set) {
  int answers = 0, compared = 0;
  for (uint32_t seed = 0; seed < uint32_t(set.cases); ++seed) {
    SCOPED_TRACE(std::string(set.name) + " seed " + std::to_string(seed));
    const FormulationProblem problem = set.problem(seed + 700000u);
    random_problems::Draw draw(seed * 7919u + 11u);
    const MixLimits limits = randomLimits(draw, problem, true);
    const int here = compareEntryPrices(problem, limits);
    compared += here;
    answers += here > 0 ? 1 : 0;
  }
  EXPECT_GT(compared, 0);
  std::printf("%s: %d entry prices of %d mixed-integer answers as the trial-by-trial search found them\n", set.name,
              compared, answers);
}

TEST(QuickEntryPrices, EqualTheTrialByTrialSearchOnRealisticProblems) {
  compareOnGenerated({"realistic", scaled(150), random_problems::realisticProblem});
}

// Negative costs and contents, copies and empty columns.
TEST(QuickEntryPrices, EqualTheTrialByTrialSearchOnHarderProblems) {
  compareOnGenerated({"harder", scaled(30), random_problems::harderProblem});
}

TEST(QuickEntryPrices, EqualTheTrialByTrialSearchOnFullCatalogues) {
  compareOnGenerated({"full catalogue", scaled(6), fullCatalogue});
}

// A fertiliser with the contents of one the answer uses, kept apart by a
// dose limit of its own, replaces it at no more cost exactly at that one's
// price: there it ties the answer's total and is not used, a cent less it
// is.  The quick search's line lands on the tie itself.
TEST(QuickEntryPrices, StopAtTheTieWithTheFertiliserItWouldReplace) {
  const CandidatePositions numbers = identityPositions();
  int ties = 0;
  for (uint32_t seed = 0; seed < 40 && ties < 5; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    FormulationProblem problem = random_problems::gradeCatalogue(seed + 800000u, 30);
    MixLimits limits;
    limits.items = {{LimitKind::MaxFertilisers, 0, NutrientForm::nQuick, 3.0},
                    {LimitKind::MinimumWhenUsed, 0, NutrientForm::nQuick, 0.5}};
    const LimitedAnswer first = solveWithLimits(problem, numbers, limits);
    if (first.outcome != SolveOutcome::Optimal) continue;
    int used = 0;
    for (int c = 1; c <= problem.candidateCount && used == 0; ++c)
      if (first.dose[size_t(c)] > 0.0) used = c;
    ASSERT_GT(used, 0);
    // Its price on a whole cent, so that the tie falls on one.
    CandidateFertiliser& kept = problem.candidates[size_t(used)];
    const long keptCents = std::lround(double(kept.costPerQuintal) * 100.0);
    kept.costPerQuintal = float(double(keptCents) / 100.0);
    const int copy = ++problem.candidateCount;
    problem.candidates[size_t(copy)] = kept;
    problem.candidates[size_t(copy)].costPerQuintal = float(double(keptCents + 250) / 100.0);
    limits.items.push_back({LimitKind::DoseMaximum, copy, NutrientForm::nQuick, 1000.0});
    const LimitedAnswer answer = solveWithLimits(problem, numbers, limits);
    ASSERT_EQ(answer.outcome, SolveOutcome::Optimal);
    if (answer.dose[size_t(copy)] > 0.0) continue;
    for (const LimitedEntryPrice& entry : resolvedEntryPrices(problem, numbers, limits, answer)) {
      if (entry.candidate != copy) continue;
      ASSERT_TRUE(entry.known && entry.price.has_value());
      EXPECT_EQ(*entry.price, double(keptCents) / 100.0);
      EXPECT_EQ(entry.price, trialEntryPrice(problem, numbers, limits, answer, copy));
      ++ties;
    }
  }
  EXPECT_GT(ties, 0);
}

}  // namespace
