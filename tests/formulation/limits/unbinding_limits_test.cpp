// Limits that do not bind leave the answer as the program's own solver
// gives it: a dose range of 0 to 1000 Ql on every fertiliser, on the
// generated sets of the solver tests.
#include <gtest/gtest.h>

#include <cmath>

#include "formulation/limits/limited_solver.h"
#include "formulation/simplex_solver.h"
#include "tests/formulation/limits/random_limits.h"

namespace {

MixLimits wideDoses(int candidateCount) {
  MixLimits limits;
  for (int c = 1; c <= candidateCount; ++c) {
    limits.items.push_back({LimitKind::DoseMinimum, c, NutrientForm::nQuick, 0.0});
    limits.items.push_back({LimitKind::DoseMaximum, c, NutrientForm::nQuick, 1000.0});
  }
  return limits;
}

struct Agreement {
  int optimal = 0, infeasible = 0, unbounded = 0, shownTotalOff = 0;
};

// Where the solver answers, the limited answer has its pass and its total:
// within 1e-6 relative of the total of the solver's certified basis (its
// duals times the targets, in double).  The total it shows, T(9, RC) of
// single-precision cells, is counted where it is further than 1e-6 off; where it finds no answer, neither does the
// limited one.  A cost falling without limit is bounded by the range, so
// there the limited answer is not compared.
void expectSameAnswer(const FormulationProblem& problem, Agreement& agreement) {
  const SolveResult plain = solveLeastCost(problem);
  const LimitedAnswer limited = solveWithLimits(problem, identityPositions(), wideDoses(problem.candidateCount));
  if (plain.outcome == SolveOutcome::Infeasible) {
    EXPECT_EQ(limited.outcome, SolveOutcome::Infeasible);
    ++agreement.infeasible;
    return;
  }
  if (plain.outcome != SolveOutcome::Optimal) {
    ++agreement.unbounded;
    return;
  }
  ASSERT_EQ(limited.outcome, SolveOutcome::Optimal);
  EXPECT_EQ(limited.pass, plain.pass);
  ASSERT_TRUE(plain.certificate.holds);
  double total = 0.0;
  for (NutrientForm form : nutrientForms) total += plain.certificate.duals[form] * double(problem.target[form]);
  EXPECT_NEAR(limited.total, total, 1e-6 * std::max(1.0, std::fabs(total)));
  const double shown = double(plain.shownTotal);
  if (std::fabs(limited.total - shown) > 1e-6 * std::max(1.0, std::fabs(shown))) ++agreement.shownTotalOff;
  ++agreement.optimal;
}

TEST(UnbindingLimits, RealisticAnswersAreTheSolversOwn) {
  Agreement agreement;
  for (uint32_t seed = 1; seed <= 1000; ++seed) {
    SCOPED_TRACE(seed);
    expectSameAnswer(random_problems::realisticProblem(seed), agreement);
    if (HasFatalFailure()) return;
  }
  std::printf("realistic: %d optimal (%d shown totals beyond 1e-6), %d without answer\n", agreement.optimal,
              agreement.shownTotalOff, agreement.infeasible);
  EXPECT_GT(agreement.optimal, 500);
}

TEST(UnbindingLimits, HardAnswersAreTheSolversOwn) {
  Agreement agreement;
  for (uint32_t seed = 1; seed <= 1000; ++seed) {
    SCOPED_TRACE(seed);
    expectSameAnswer(random_problems::harderProblem(seed), agreement);
    if (HasFatalFailure()) return;
  }
  std::printf("hard: %d optimal (%d shown totals beyond 1e-6), %d without answer, %d unbounded or unreliable\n",
              agreement.optimal, agreement.shownTotalOff, agreement.infeasible, agreement.unbounded);
  EXPECT_GT(agreement.optimal, 300);
}

}  // namespace
