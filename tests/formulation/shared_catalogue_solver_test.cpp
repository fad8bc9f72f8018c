// The solver that keeps the ways of one catalogue answers every set of
// targets exactly as solveLeastCost does: every field of the result, bit for
// bit, over many catalogues and many targets each, negative targets, exact
// ones and impossible ones among them, and when its store of tableaux is
// full.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <type_traits>

#include "formulation/shared_catalogue_solver.h"
#include "formulation/simplex_solver.h"
#include "tests/formulation/random_problems.h"

namespace {

using MakeProblem = FormulationProblem (*)(uint32_t);

template <typename Number>
bool sameBits(Number a, Number b) {
  using Bits = std::conditional_t<sizeof(Number) == 4, uint32_t, uint64_t>;
  return std::bit_cast<Bits>(a) == std::bit_cast<Bits>(b);
}

template <typename Number, size_t count>
bool sameBits(const std::array<Number, count>& a, const std::array<Number, count>& b) {
  for (size_t i = 0; i < count; ++i)
    if (!sameBits(a[i], b[i])) return false;
  return true;
}

// Every field of both results, doubles and floats compared by their bits.
::testing::AssertionResult sameResult(const SolveResult& a, const SolveResult& b) {
  const OptimalityCertificate& x = a.certificate;
  const OptimalityCertificate& y = b.certificate;
  const bool same = a.outcome == b.outcome && a.candidateCount == b.candidateCount && a.pass == b.pass &&
                    a.widerCells == b.widerCells && a.costUnbounded == b.costUnbounded &&
                    a.catalogueNumber == b.catalogueNumber && sameBits(a.shownQuantity, b.shownQuantity) &&
                    sameBits(a.shownTotal, b.shownTotal) && a.tableau.rhsColumn == b.tableau.rhsColumn &&
                    a.tableau.basisColumn == b.tableau.basisColumn && sameBits(a.tableau.rowRhs, b.tableau.rowRhs) &&
                    sameBits(a.tableau.costRhs, b.tableau.costRhs) && sameBits(x.duals.byForm, y.duals.byForm) &&
                    sameBits(x.reducedCost, y.reducedCost) && sameBits(x.quantity, y.quantity) &&
                    sameBits(x.total, y.total) && sameBits(x.dualityGap, y.dualityGap) &&
                    x.dualsUnique == y.dualsUnique && x.holds == y.holds;
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "outcome " << int(a.outcome) << " / " << int(b.outcome) << ", pass " << a.pass
                                       << " / " << b.pass << ", total " << a.shownTotal << " / " << b.shownTotal;
}

struct CatalogueCase {
  const char* name;
  MakeProblem catalogue;  // its candidates
  MakeProblem targets;    // its targets, one problem per set
  int catalogues;
  int targetSets;  // per catalogue
};

// clang-format off
const CatalogueCase cases[] = {
    {"realistic",        random_problems::realisticProblem,        random_problems::realisticProblem,     40, 1500},
    {"negative targets", random_problems::realisticProblem,        random_problems::negativeTargetProblem, 20, 1000},
    {"harder",           random_problems::harderProblem,           random_problems::harderProblem,         30, 500},
    {"hard",             random_problems::hardProblem,             random_problems::hardProblem,           30, 500},
    {"100 candidates",   random_problems::hundredCandidateProblem, random_problems::hundredCandidateProblem, 4, 300},
};
// clang-format on

TEST(SharedCatalogueSolver, AnswersAsSolveLeastCostBitForBit) {
  for (const CatalogueCase& set : cases) {
    long compared = 0, inFull = 0;
    for (int k = 1; k <= set.catalogues; ++k) {
      FormulationProblem problem = set.catalogue(uint32_t(7919 * k));
      SharedCatalogueSolver shared;
      for (int line = 1; line <= set.targetSets; ++line) {
        const FormulationProblem targets = set.targets(uint32_t(100000 * k + line));
        problem.target = targets.target;
        problem.targetText = targets.targetText;
        ASSERT_TRUE(sameResult(shared.solve(problem), solveLeastCost(problem)))
            << set.name << ", catalogue " << k << ", line " << line;
        ++compared;
      }
      inFull += shared.solvedInFull();
    }
    std::printf("%s: %ld answers equal, %ld solved in full\n", set.name, compared, inFull);
  }
}

// Once no more tableaux can be kept, the ways beyond them are solved in full,
// with the same answers.
TEST(SharedCatalogueSolver, BeyondItsStoreAnswersTheSame) {
  FormulationProblem problem = random_problems::hundredCandidateProblem(3);
  SharedCatalogueSolver shared;
  int line = 0;
  while (shared.keptTableaux() < SharedCatalogueSolver::kMostTableaux && line < 20000) {
    const FormulationProblem targets = random_problems::hundredCandidateProblem(uint32_t(50000 + ++line));
    problem.target = targets.target;
    ASSERT_TRUE(sameResult(shared.solve(problem), solveLeastCost(problem))) << line;
  }
  ASSERT_EQ(shared.keptTableaux(), SharedCatalogueSolver::kMostTableaux);
  const long before = shared.solvedInFull();
  for (int more = 0; more < 300; ++more) {
    const FormulationProblem targets = random_problems::hundredCandidateProblem(uint32_t(90000 + more));
    problem.target = targets.target;
    ASSERT_TRUE(sameResult(shared.solve(problem), solveLeastCost(problem))) << more;
  }
  EXPECT_GT(shared.solvedInFull(), before);
  EXPECT_EQ(shared.keptTableaux(), SharedCatalogueSolver::kMostTableaux);
}

}  // namespace
