// The duals and reduced costs that the results screen shows, against those of
// a general-purpose LP library on the realistic catalogues.  Where the
// optimum is not degenerate the duals are unique and must agree; where it is,
// they are one valid choice among several and must prove the optimum.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "formulation/simplex_solver.h"
#include "tests/formulation/glpk_reference.h"
#include "tests/formulation/random_problems.h"

namespace {

constexpr int realisticCount = 3000;
constexpr int stressCount = 1000;
constexpr double agreement = 1e-6;

double deviation(double ours, double reference) {
  return std::fabs(ours - reference) / std::max(1.0, std::fabs(reference));
}

bool close(double ours, double reference) { return deviation(ours, reference) <= agreement; }

// The largest deviation of the duals and reduced costs from the library's.
double largestDeviation(const FormulationProblem& problem, const OptimalityCertificate& certificate,
                        const ReferenceAnswer& reference) {
  double largest = 0.0;
  for (NutrientForm form : nutrientForms)
    largest = std::max(largest, deviation(certificate.duals[form], reference.rowDual[form]));
  for (int c = 1; c <= problem.candidateCount; ++c)
    largest = std::max(largest, deviation(certificate.reducedCost[size_t(c)], reference.columnDual[size_t(c)]));
  return largest;
}

// Every basic variable positive, none of them artificial: the only case in
// which the duals of the optimum are unique.  A quantity within 1e-4 of the
// largest (the precision the certificate grants the quantities) may be a 0
// that the float cells missed, so it counts as 0.
bool nonDegenerate(const FormulationProblem& problem, const SolveResult& result) {
  const int lastNonArtificial = problem.candidateCount + (result.pass == 2 ? nutrientFormCount : 0);
  double largest = 1.0;
  for (int r = 1; r <= nutrientFormCount; ++r) largest = std::max(largest, std::fabs(double(result.tableau.rhs(r))));
  for (int r = 1; r <= nutrientFormCount; ++r)
    if (result.tableau.basis(r) > lastNonArtificial || !(result.tableau.rhs(r) > 1e-4 * largest)) return false;
  return true;
}

// "" when the shown numbers prove the optimum on their own: each reduced
// cost is the candidate's cost less its contents' worth and at least minus
// its round-off allowance, after the minimums pass no dual is below the
// method's tolerance, and the targets' worth at the duals is the library's
// optimal cost (a feasible dual of the optimal value is an optimal dual).
std::string certificateFault(const FormulationProblem& problem, const SolveResult& result,
                             const ReferenceAnswer& reference) {
  const OptimalityCertificate& certificate = result.certificate;
  double largestDual = 1.0, targetsWorth = 0.0;
  for (NutrientForm form : nutrientForms) {
    largestDual = std::max(largestDual, std::fabs(certificate.duals[form]));
    targetsWorth += certificate.duals[form] * problem.target[form];
    if (result.pass == 2 && !(certificate.duals[form] >= -(1e-5 + 1e-9 * largestDual)))
      return "negative dual after the minimums pass";
  }
  for (int c = 1; c <= problem.candidateCount; ++c) {
    const CandidateFertiliser& candidate = problem.candidates[c];
    double worth = 0.0, worthMagnitude = 0.0, contentMagnitude = 0.0;
    for (NutrientForm form : nutrientForms) {
      worth += certificate.duals[form] * candidate.content[form];
      worthMagnitude += std::fabs(certificate.duals[form] * candidate.content[form]);
      contentMagnitude += std::abs(candidate.content[form]);
    }
    const double cost = candidate.costPerQuintal;
    const double d = certificate.reducedCost[size_t(c)];
    if (!close(d, cost - worth)) return "reduced cost of " + std::to_string(c) + " is not cost less worth";
    if (!(d >= -(1e-6 * (std::fabs(cost) + worthMagnitude) + 1e-9 * largestDual * contentMagnitude)))
      return "reduced cost of " + std::to_string(c) + " below 0: " + std::to_string(d);
  }
  if (!close(targetsWorth, reference.cost))
    return "targets worth " + std::to_string(targetsWorth) + " vs optimum " + std::to_string(reference.cost);
  return "";
}

struct DualTally {
  int optimal = 0, certified = 0, unique = 0, agree = 0, degenerate = 0, proven = 0;
  double worst = 0.0;  // the largest deviation where the duals are unique
};

// Solves `count` problems of one set with both solvers and checks every
// optimal answer's duals and reduced costs.
template <typename MakeProblem>
DualTally crossCheck(const char* set, MakeProblem make, int count, GlpkArithmetic arithmetic) {
  DualTally tally;
  for (uint32_t seed = 1; seed <= uint32_t(count); ++seed) {
    const FormulationProblem problem = make(seed);
    const SolveResult result = solveLeastCost(problem);
    if (result.outcome != SolveOutcome::Optimal || problem.candidateCount == 0) continue;
    const ReferenceAnswer reference = solveWithGlpk(problem, arithmetic);
    EXPECT_EQ(reference.status, ReferenceAnswer::Optimal) << set << " seed " << seed;
    EXPECT_EQ(result.pass, reference.pass) << set << " seed " << seed;
    if (reference.status != ReferenceAnswer::Optimal || result.pass != reference.pass) continue;
    ++tally.optimal;
    // Every answer shown as optimal carries a certificate that holds.
    if (!result.certificate.holds) {
      ADD_FAILURE() << set << " seed " << seed << ": an optimal answer without its certificate";
      continue;
    }
    ++tally.certified;
    if (nonDegenerate(problem, result)) {
      ++tally.unique;
      const double apart = largestDeviation(problem, result.certificate, reference);
      EXPECT_LE(apart, agreement) << set << " seed " << seed;
      if (apart <= agreement) ++tally.agree;
      tally.worst = std::max(tally.worst, apart);
    } else {
      ++tally.degenerate;
      const std::string fault = certificateFault(problem, result, reference);
      EXPECT_EQ(fault, "") << set << " seed " << seed;
      if (fault.empty()) ++tally.proven;
    }
  }
  std::printf(
      "%s duals: %d optimal, %d certified; %d of %d non-degenerate agree to %g (largest deviation %.1e); "
      "%d of %d degenerate proven\n",
      set, tally.optimal, tally.certified, tally.agree, tally.unique, agreement, tally.worst, tally.proven,
      tally.degenerate);
  return tally;
}

TEST(GlpkDualCrossCheck, RealisticCataloguesShowUniqueDualsAndProvenOnes) {
  const DualTally tally =
      crossCheck("realistic", random_problems::realisticProblem, realisticCount, GlpkArithmetic::Floating);
  // The sample must hold both kinds in number.
  EXPECT_GT(tally.unique, 100);
  EXPECT_GT(tally.degenerate, 100);
}

// Contents 0..99, costs up to 99999.99, negative targets, full catalogues:
// against the library's exact arithmetic.
TEST(GlpkDualCrossCheck, HarderSetsShowUniqueDualsAndProvenOnes) {
  crossCheck("hard", random_problems::hardProblem, stressCount, GlpkArithmetic::Rational);
  crossCheck("negative", random_problems::negativeTargetProblem, stressCount, GlpkArithmetic::Rational);
  crossCheck("100 candidates", random_problems::hundredCandidateProblem, stressCount, GlpkArithmetic::Rational);
}

}  // namespace
