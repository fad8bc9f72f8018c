// The certificate of an optimal basis: duals and reduced costs from the
// original data, and the conditions that make a basis the cheapest.
#include "formulation/optimality_certificate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "formulation/simplex_solver.h"
#include "tests/formulation/random_problems.h"

namespace {

struct Candidate {
  std::array<int16_t, nutrientFormCount> content;
  float cost;
};

FormulationProblem problemOf(const std::vector<Candidate>& candidates, std::array<int16_t, nutrientFormCount> target) {
  FormulationProblem problem;
  problem.candidateCount = int(candidates.size());
  for (int c = 1; c <= problem.candidateCount; ++c) {
    problem.candidates[c].content.byForm = candidates[std::size_t(c - 1)].content;
    problem.candidates[c].costPerQuintal = candidates[std::size_t(c - 1)].cost;
  }
  problem.target.byForm = target;
  return problem;
}

// A basis given row by row (rows 1..7), with the quantities the tableau shows.
TableauAnswer answerOf(int equalityRows, std::array<int, nutrientFormCount> basis,
                       std::array<double, nutrientFormCount> quantity) {
  TableauAnswer answer;
  answer.equalityRows = equalityRows;
  for (int r = 1; r <= nutrientFormCount; ++r) {
    answer.basis[std::size_t(r)] = basis[std::size_t(r - 1)];
    answer.rhs[std::size_t(r)] = quantity[std::size_t(r - 1)];
  }
  return answer;
}

using F = NutrientForm;

TEST(OptimalityCertificate, WorkedExampleExactTargets) {
  // One candidate, 20 units of N quick at 10000: rows 2..7 keep their
  // artificial variables (columns 3..8) at zero.
  const FormulationProblem problem = problemOf({{{20, 0, 0, 0, 0, 0, 0}, 10000.0f}}, {100, 0, 0, 0, 0, 0, 0});
  const OptimalityCertificate certificate =
      certifyOptimality(problem, answerOf(7, {1, 3, 4, 5, 6, 7, 8}, {5, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(certificate.holds);
  EXPECT_DOUBLE_EQ(certificate.duals[F::nQuick], 500.0);  // a unit more of N quick costs 1/20 quintal
  for (F form : {F::nMedium, F::nSlow, F::pMedium, F::pSlow, F::kChloride, F::kSulphate})
    EXPECT_EQ(certificate.duals[form], 0.0);
  EXPECT_DOUBLE_EQ(certificate.reducedCost[1], 0.0);
}

TEST(OptimalityCertificate, WorkedExampleMinimums) {
  // Row 4 holds the candidate, row 1 the surplus of row 4 (column 5), the
  // other rows their own surplus columns (N + r).
  const FormulationProblem problem = problemOf({{{10, 0, 0, 20, 0, 0, 0}, 100.0f}}, {100, 0, 0, 100, 0, 0, 0});
  const OptimalityCertificate certificate =
      certifyOptimality(problem, answerOf(0, {5, 3, 4, 1, 6, 7, 8}, {100, 0, 0, 10, 0, 0, 0}));
  EXPECT_TRUE(certificate.holds);
  EXPECT_DOUBLE_EQ(certificate.duals[F::nQuick], 10.0);
  EXPECT_EQ(certificate.duals[F::pMedium], 0.0);  // exceeded anyway: a unit more is free
  EXPECT_DOUBLE_EQ(certificate.reducedCost[1], 0.0);
}

TEST(OptimalityCertificate, DualsOfANegatedRowKeepTheOriginalSign) {
  // -10 x = -50: the target grows towards zero by using less, so it saves.
  const FormulationProblem problem = problemOf({{{-10, 0, 0, 0, 0, 0, 0}, 3.0f}}, {-50, 0, 0, 0, 0, 0, 0});
  const OptimalityCertificate certificate =
      certifyOptimality(problem, answerOf(7, {1, 3, 4, 5, 6, 7, 8}, {5, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(certificate.holds);
  EXPECT_DOUBLE_EQ(certificate.duals[F::nQuick], -0.3);
}

// Two products of N quick and K chloride; A = (10, 10) at 100, B = (10, 0) at
// 200, targets 100 and 50.  With both basic, a = b = 5 at 1500; as minimums
// A alone (a = 10, 1000) is cheaper, which the dual -10 of K chloride shows.
struct BasisCase {
  const char* name;
  int equalityRows;
  std::array<int, nutrientFormCount> basis;
  std::array<double, nutrientFormCount> quantity;
  bool holds;
};

TEST(OptimalityCertificate, HoldsOnlyForTheCheapestBasis) {
  const FormulationProblem problem =
      problemOf({{{10, 0, 0, 0, 0, 10, 0}, 100.0f}, {{10, 0, 0, 0, 0, 0, 0}, 200.0f}}, {100, 0, 0, 0, 0, 50, 0});
  // Pass 1: artificials of row r in column 2 + r; pass 2: surplus in 2 + r,
  // artificial in 9 + r.
  const BasisCase cases[] = {
      {"exact targets: the only mix", 7, {1, 4, 5, 6, 7, 2, 9}, {5, 0, 0, 0, 0, 5, 0}, true},
      {"minimums: both bind, one dual negative", 0, {1, 4, 5, 6, 7, 2, 9}, {5, 0, 0, 0, 0, 5, 0}, false},
      {"minimums: A alone, K chloride exceeded", 0, {1, 4, 5, 6, 7, 8, 9}, {10, 0, 0, 0, 0, 50, 0}, true},
      {"minimums: B alone, A priced out", 0, {2, 4, 5, 6, 7, 8, 9}, {10, 0, 0, 0, 0, -50, 0}, false},
      {"quantities the basis does not give", 7, {1, 4, 5, 6, 7, 2, 9}, {5.01, 0, 0, 0, 0, 4.99, 0}, false},
      {"not a number", 7, {1, 4, 5, 6, 7, 2, 9}, {std::nan(""), 0, 0, 0, 0, 5, 0}, false},
      {"a column beyond the pass", 7, {1, 4, 5, 6, 7, 2, 10}, {5, 0, 0, 0, 0, 5, 0}, false},
      {"the same column twice: singular", 7, {1, 4, 5, 6, 7, 1, 9}, {5, 0, 0, 0, 0, 5, 0}, false},
  };
  for (const BasisCase& k : cases) {
    const OptimalityCertificate certificate = certifyOptimality(problem, answerOf(k.equalityRows, k.basis, k.quantity));
    EXPECT_EQ(certificate.holds, k.holds) << k.name;
  }

  const OptimalityCertificate both = certifyOptimality(problem, answerOf(0, cases[1].basis, cases[1].quantity));
  EXPECT_DOUBLE_EQ(both.duals[F::nQuick], 20.0);
  EXPECT_DOUBLE_EQ(both.duals[F::kChloride], -10.0);
  const OptimalityCertificate alone = certifyOptimality(problem, answerOf(0, cases[3].basis, cases[3].quantity));
  EXPECT_DOUBLE_EQ(alone.duals[F::nQuick], 20.0);
  EXPECT_DOUBLE_EQ(alone.reducedCost[1], 100.0 - 200.0);  // A would save 100 a quintal
  EXPECT_DOUBLE_EQ(alone.reducedCost[2], 0.0);
}

// C = (1) at 1 is basic at the dual 1; D = (1) at a cost just below 1 would
// be cheaper.  Below the relative allowance, 1e-6 of its terms, D is round-off;
// beyond it the basis is not the cheapest.
TEST(OptimalityCertificate, ReducedCostAllowanceIsRelativeToItsTerms) {
  struct AllowanceCase {
    float cost;
    bool holds;
  };
  for (const AllowanceCase k : {AllowanceCase{1.0f, true}, AllowanceCase{0.9999995f, true},
                                AllowanceCase{0.99999f, false}, AllowanceCase{2e3f, true}}) {
    const FormulationProblem problem =
        problemOf({{{1, 0, 0, 0, 0, 0, 0}, 1.0f}, {{1, 0, 0, 0, 0, 0, 0}, k.cost}}, {3, 0, 0, 0, 0, 0, 0});
    const OptimalityCertificate certificate =
        certifyOptimality(problem, answerOf(7, {1, 4, 5, 6, 7, 8, 9}, {3, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(certificate.holds, k.holds) << k.cost;
    EXPECT_DOUBLE_EQ(certificate.reducedCost[2], double(k.cost) - 1.0);
  }
}

// On the solver's own answers: every basic candidate is priced at its cost,
// and the duals value the targets at the total cost (strong duality).
TEST(OptimalityCertificate, SolverAnswersCarryAHoldingCertificate) {
  int certified = 0;
  for (uint32_t seed = 1; seed <= 1000; ++seed) {
    const FormulationProblem problem =
        seed % 2 ? random_problems::realisticProblem(seed) : random_problems::hardProblem(seed);
    const SolveResult result = solveLeastCost(problem);
    if (result.outcome != SolveOutcome::Optimal) continue;
    const OptimalityCertificate& certificate = result.certificate;
    ASSERT_TRUE(certificate.holds) << "seed " << seed;
    double valued = 0.0;
    for (F form : nutrientForms) valued += certificate.duals[form] * problem.target[form];
    const double cost = -double(result.tableau.costRowRhs());
    EXPECT_NEAR(valued, cost, 1e-4 * std::max(1.0, std::fabs(cost))) << "seed " << seed;
    for (int r = 1; r <= nutrientFormCount; ++r) {
      const int c = result.tableau.basis(r);
      if (c < 1 || c > problem.candidateCount) continue;
      const double allowance = 1e-9 * std::max(1.0, double(problem.candidates[c].costPerQuintal));
      EXPECT_NEAR(certificate.reducedCost[std::size_t(c)], 0.0, allowance) << "seed " << seed;
    }
    ++certified;
  }
  EXPECT_GT(certified, 600);
}

}  // namespace
