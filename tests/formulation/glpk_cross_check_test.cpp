// The solver against a general-purpose LP library on seeded random problems:
// the same outcome, in the same pass, at the same cost.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "formulation/simplex_solver.h"
#include "tests/formulation/glpk_reference.h"
#include "tests/formulation/random_problems.h"

namespace {

// The 3000 here and the 400 below are seeds, so a failing seed reproduces its problem by itself.
constexpr int realisticCount = 3000;
constexpr int harderCount = 400;

// The answer put back into the problem, from the report's view alone.
struct Replay {
  bool quantitiesNonNegative = true;
  PerNutrientForm<double> supplied{};
  double cost = 0.0;
};

// Reads the mix off the tableau: a basic candidate's quantity is the right-hand side of its row,
// and a candidate in no row is at zero, so walking the basis covers the whole mix.
Replay replay(const FormulationProblem& problem, const SolveResult& result) {
  Replay out;
  for (int r = 1; r <= 7; ++r) {
    const int c = result.tableau.basis(r);
    // Basis numbers outside 1..candidateCount stand for columns that are not candidates and bring
    // neither nutrients nor cost.
    if (c < 1 || c > problem.candidateCount) continue;
    const double q = result.tableau.rhs(r);
    // Written as a negated comparison so that a NaN quantity is caught too; quantities down to
    // -1e-4 pass as rounding.
    if (!(q >= -1e-4)) out.quantitiesNonNegative = false;
    for (NutrientForm form : nutrientForms) out.supplied[form] += problem.candidates[c].content[form] * q;
    out.cost += problem.candidates[c].costPerQuintal * q;
  }
  return out;
}

// Checks an Optimal result against the problem; "" when it holds.
std::string faultOf(const FormulationProblem& problem, const SolveResult& result) {
  const Replay r = replay(problem, result);
  if (!r.quantitiesNonNegative) return "negative quantity";
  for (NutrientForm form : nutrientForms) {
    const double target = problem.target[form];
    // Relative to the target, with a floor for small ones: a target of 50 allows 0.1, a target of
    // 0 still allows 0.002.
    const double slack = 2e-3 * std::max(1.0, std::fabs(target));
    const double supplied = r.supplied[form];
    // Exact targets must be hit from both sides; minimums may be exceeded by any amount. With a
    // target of 50 and 53 supplied, pass 1 is a fault and pass 2 is not.
    const bool met = result.pass == 1 ? std::fabs(supplied - target) <= slack : supplied >= target - slack;
    if (!met) return "form " + std::to_string(int(form)) + " supplies " + std::to_string(supplied);
  }
  // The cost row carries the cost negated, so the two cancel when they agree: a replayed 250
  // against -250.04 leaves 0.04, within the 0.05 allowed. The negated test also reports a NaN.
  if (!(std::fabs(r.cost + double(result.tableau.costRowRhs())) <= 2e-4 * std::max(1.0, std::fabs(r.cost))))
    return "cost " + std::to_string(r.cost) + " vs " + std::to_string(-result.tableau.costRowRhs());
  return "";
}

// The tolerance scales with b alone, so callers put the reference cost second; below 1 it stays at
// an absolute 1e-4.
bool sameCost(double a, double b) { return std::fabs(a - b) <= 1e-4 * std::max(1.0, std::fabs(b)); }

TEST(GlpkCrossCheck, RealisticCataloguesAgree) {
  int optimal[3] = {}, infeasible = 0, widerCells = 0;
  for (uint32_t seed = 1; seed <= realisticCount; ++seed) {
    const FormulationProblem problem = random_problems::realisticProblem(seed);
    const SolveResult result = solveLeastCost(problem);
    const ReferenceAnswer reference = solveWithGlpk(problem);
    // Checked before the switch, since a failed reference would otherwise land in the default case
    // and demand an Unreliable result.
    ASSERT_NE(reference.status, ReferenceAnswer::Failed) << seed;
    if (result.widerCells != WiderCellsReason::None) ++widerCells;
    switch (reference.status) {
      case ReferenceAnswer::Optimal:
        ASSERT_EQ(result.outcome, SolveOutcome::Optimal) << "seed " << seed;
        ASSERT_EQ(result.pass, reference.pass) << "seed " << seed;
        ASSERT_TRUE(sameCost(-double(result.tableau.costRowRhs()), reference.cost))
            << "seed " << seed << ": " << -result.tableau.costRowRhs() << " vs " << reference.cost;
        ASSERT_EQ(faultOf(problem, result), "") << "seed " << seed;
        ++optimal[result.pass];
        break;
      case ReferenceAnswer::Infeasible:
        ASSERT_EQ(result.outcome, SolveOutcome::Infeasible) << "seed " << seed;
        ++infeasible;
        break;
      // Only Unbounded is left here: a cost without a lower limit must be refused rather than
      // answered.
      default: ASSERT_EQ(result.outcome, SolveOutcome::Unreliable) << "seed " << seed; break;
    }
  }
  std::printf("realistic: %d exact, %d minimums, %d infeasible, %d solved again in double\n", optimal[1], optimal[2],
              infeasible, widerCells);
  // The sample must exercise both passes and the failure.
  EXPECT_GT(optimal[1], realisticCount / 20);
  EXPECT_GT(optimal[2], realisticCount / 5);
  EXPECT_GT(infeasible, 0);
}

// Agreement is only counted and printed here. What can fail the test is an optimal result that
// does not survive its replay or one that undercuts the reference; a refusal, or a reference
// without an optimum, does not.
TEST(GlpkCrossCheck, HarderProblemsGiveOnlyVerifiedAnswers) {
  int outcomes[3] = {}, agree = 0, compared = 0, widerCells = 0;
  for (uint32_t seed = 1; seed <= harderCount; ++seed) {
    const FormulationProblem problem = random_problems::harderProblem(seed);
    const SolveResult result = solveLeastCost(problem);
    // The enum value is the index, and the final printout relies on the order optimal, infeasible,
    // unreliable.
    ++outcomes[int(result.outcome)];
    if (result.widerCells != WiderCellsReason::None) ++widerCells;
    if (result.outcome == SolveOutcome::Optimal) {
      // Done before the reference is consulted, so an optimal result is checked even where the
      // library finds no optimum.
      ASSERT_EQ(faultOf(problem, result), "") << "seed " << seed;
    }
    const ReferenceAnswer reference = solveWithGlpk(problem);
    if (reference.status == ReferenceAnswer::Optimal) {
      ++compared;
      // A verified answer may be a local view of degenerate round-off, but
      // never cheaper than the true optimum by more than the tolerance.
      if (result.outcome == SolveOutcome::Optimal) {
        // One-sided: against a reference of 500 a cost of 499.96 passes and 499.9 does not, while
        // 510 passes and is merely not counted as a match.
        EXPECT_GE(-double(result.tableau.costRowRhs()),
                  reference.cost - 1e-4 * std::max(1.0, std::fabs(reference.cost)))
            << "seed " << seed;
        if (result.pass == reference.pass && sameCost(-double(result.tableau.costRowRhs()), reference.cost)) ++agree;
      }
    }
  }
  std::printf("harder: %d optimal, %d infeasible, %d unreliable; %d of %d reference optima matched; %d solved again\n",
              outcomes[0], outcomes[1], outcomes[2], agree, compared, widerCells);
}

// Against the exact optimum (rational arithmetic) on the sets that stress
// the method: the same outcome in the same pass, every optimal answer within
// 3e-4 of the optimum (float cells may lose that much on such data), every
// answer of the double re-solve within 1e-6, and no answer refused where an
// optimum exists.
constexpr int stressCount = 1000;

struct SetFigures {
  int agree = 0, optimal = 0, fromDouble = 0, refusals = 0;
  double floatError = 0.0, doubleError = 0.0;  // the largest relative error of each kind
};

double relativeError(double cost, double optimum) {
  return std::fabs(cost - optimum) / std::max(1.0, std::fabs(optimum));
}

SetFigures crossCheckExactly(const char* name, FormulationProblem (*make)(uint32_t)) {
  SetFigures figures;
  for (uint32_t seed = 1; seed <= stressCount; ++seed) {
    const FormulationProblem problem = make(seed);
    const SolveResult result = solveLeastCost(problem);
    const ReferenceAnswer reference = solveWithGlpk(problem, GlpkArithmetic::Rational);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function returns
    // figures; a bad seed is reported and the run goes on.
    EXPECT_NE(reference.status, ReferenceAnswer::Failed) << name << " seed " << seed;
    const bool wide = result.widerCells != WiderCellsReason::None;
    if (result.outcome == SolveOutcome::Optimal) {
      ++figures.optimal;
      if (wide) ++figures.fromDouble;
      EXPECT_EQ(faultOf(problem, result), "") << name << " seed " << seed;
    }
    switch (reference.status) {
      case ReferenceAnswer::Optimal: {
        if (result.outcome == SolveOutcome::Unreliable) ++figures.refusals;
        // Leaves the switch without counting agreement or recording an error, so a wrong outcome
        // or pass shows up as agree below stressCount.
        if (result.outcome != SolveOutcome::Optimal || result.pass != reference.pass) break;
        const double error = relativeError(-double(result.tableau.costRowRhs()), reference.cost);
        double& largest = wide ? figures.doubleError : figures.floatError;
        largest = std::max(largest, error);
        // An error of 1e-5 agrees for float cells but not for a result of the double run.
        if (error <= (wide ? 1e-6 : 3e-4)) ++figures.agree;
        break;
      }
      case ReferenceAnswer::Infeasible:
        if (result.outcome == SolveOutcome::Infeasible) ++figures.agree;
        break;
      // Reached by Unbounded, and by Failed, which the EXPECT_NE above has already reported.
      default:
        if (result.outcome == SolveOutcome::Unreliable) ++figures.agree;
        break;
    }
  }
  std::printf(
      "%s: %d of %d agree, %d optimal (%d from the double run), largest error %.2g float, %.2g double, "
      "%d refused\n",
      name, figures.agree, stressCount, figures.optimal, figures.fromDouble, figures.floatError, figures.doubleError,
      figures.refusals);
  return figures;
}

void expectFullAgreement(const SetFigures& figures) {
  EXPECT_EQ(figures.agree, stressCount);
  EXPECT_EQ(figures.refusals, 0);
  EXPECT_LE(figures.floatError, 3e-4);
  EXPECT_LE(figures.doubleError, 1e-6);
  EXPECT_GT(figures.optimal, stressCount / 4);  // the set exercises the answer, not only the failures
}

// This test and the three after it differ only in their generator; the name just labels messages
// and the printed line.
TEST(GlpkCrossCheck, RealisticProblemsMatchTheExactOptimum) {
  expectFullAgreement(crossCheckExactly("realistic", random_problems::realisticProblem));
}

TEST(GlpkCrossCheck, HardProblemsMatchTheExactOptimum) {
  expectFullAgreement(crossCheckExactly("hard", random_problems::hardProblem));
}

TEST(GlpkCrossCheck, NegativeTargetsMatchTheExactOptimum) {
  expectFullAgreement(crossCheckExactly("negative", random_problems::negativeTargetProblem));
}

TEST(GlpkCrossCheck, HundredCandidatesMatchTheExactOptimum) {
  expectFullAgreement(crossCheckExactly("hundred", random_problems::hundredCandidateProblem));
}

}  // namespace
