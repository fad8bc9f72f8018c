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
#include "formulation/results_explanation.h"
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
  int optimal = 0, infeasible = 0, conflicts = 0, bindingFigures = 0, entryPrices = 0, cbcRefuted = 0;
};

// Whether `doses` keep every limit of `pass`, by the text with them fixed.
bool keepsTheLimits(const FormulationProblem& problem, const MixLimits& limits, int pass, std::vector<double> doses) {
  doses.resize(size_t(problem.candidateCount) + 1, 0.0);
  return solveTextWithGlpk(limitedLpText(problem, limits, pass, &doses)).status == TextAnswer::Optimal;
}

bool sameAnswer(const TwoPassAnswer& a, const TwoPassAnswer& b) {
  if (a.answer.status != b.answer.status) return false;
  return a.answer.status != TextAnswer::Optimal || (a.pass == b.pass && close(a.answer.cost, b.answer.cost));
}

// coinor-cbc 2.10 now and then calls optimal a mixed-integer answer that
// breaks a row, or stops above the optimum.  Its answer is refuted only by
// proof: its own doses break a limit of their pass, or ours keep every
// limit and are cheaper, or answer an earlier pass.
bool cbcRefuted(const FormulationProblem& problem, const MixLimits& limits, const LimitedAnswer& ours,
                const TwoPassAnswer& cbc) {
  if (cbc.answer.status == TextAnswer::Optimal && !keepsTheLimits(problem, limits, cbc.pass, cbc.answer.doses))
    return true;
  if (ours.outcome != SolveOutcome::Optimal) return false;
  std::vector<double> doses(ours.dose.begin(), ours.dose.begin() + problem.candidateCount + 1);
  if (!keepsTheLimits(problem, limits, ours.pass, doses)) return false;
  return cbc.answer.status == TextAnswer::Infeasible || cbc.pass > ours.pass ||
         (cbc.pass == ours.pass && cbc.answer.cost > ours.total);
}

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
  const bool cbcAgrees = sameAnswer(glpk, cbc);
  if (!cbcAgrees) {
    ASSERT_TRUE(cbcRefuted(problem, limits, ours, cbc)) << "cbc " << cbc.answer.cost << " pass " << cbc.pass;
    ++counts.cbcRefuted;
  }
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
  EXPECT_TRUE(close(ours.total, glpk.answer.cost)) << ours.total << " against GLPK " << glpk.answer.cost;
  if (cbcAgrees) {
    EXPECT_TRUE(close(ours.total, cbc.answer.cost)) << ours.total << " against cbc " << cbc.answer.cost;
  }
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
    // The cent the line writes: a cent below it the fertiliser makes the
    // answer cheaper, a cent above it the answer costs what it does now.
    const CandidateFertiliser& candidate = problem.candidates[size_t(entry.candidate)];
    const double shown = entryPriceShown(candidate, {entry.candidate, EntryKind::BelowPrice, *entry.price});
    repriced.candidates[size_t(entry.candidate)].costPerQuintal = float(shown - 0.01);
    const LimitedAnswer centBelow = solveWithLimits(repriced, numbers, limits);
    ASSERT_EQ(centBelow.outcome, SolveOutcome::Optimal);
    EXPECT_LT(centBelow.total, ours.total - 1e-7 * std::max(1.0, ours.total)) << "shown " << shown;
    repriced.candidates[size_t(entry.candidate)].costPerQuintal = float(shown + 0.01);
    const LimitedAnswer centAbove = solveWithLimits(repriced, numbers, limits);
    ASSERT_EQ(centAbove.outcome, SolveOutcome::Optimal);
    EXPECT_TRUE(close(centAbove.total, ours.total)) << "shown " << shown << ": " << centAbove.total;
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
  std::printf(
      "mixed-integer: %d optimal, %d without answer, %d conflict sets, %d binding figures, %d cbc answers refuted\n",
      counts.optimal, counts.infeasible, counts.conflicts, counts.bindingFigures, counts.cbcRefuted);
}

INSTANTIATE_TEST_SUITE_P(Shards, LimitsCrossCheck, testing::Range(0, kShards));

}  // namespace

// The face's round-off next to a cent is that cent, so "conviene sotto"
// writes it and not the cent below; a price truly off the cent stays.
TEST(LimitedEntryPriceCents, RoundOffNextToACentIsThatCent) {
  const std::pair<double, double> cases[] = {
      {17.999999928, 18.0}, {18.000000072, 18.0}, {double(42.57f), 42.57},
      {17.9999, 17.9999},   {0.004, 0.004},       {1234.565, 1234.565},
  };
  for (const auto& [face, shown] : cases) EXPECT_EQ(onTheCent(face), shown) << face;
}
