// The certificate in two halves against certifyOptimality whole: the basis
// half made from the first answer on a basis, the targets' half for every
// later one, each field compared by its bits.  The answers are those the
// solver ends on for many sets of targets (grouped by basis, pass and signs
// of the targets), and bases drawn at random with right-hand sides near,
// far from and beside the quantities: singular ones, columns that are no
// variable of the pass, artificial and surplus columns, NaN.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

#include "formulation/basis_certificate.h"
#include "formulation/optimality_certificate.h"
#include "formulation/simplex_solver.h"
#include "tests/formulation/random_problems.h"

namespace {

bool sameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

::testing::AssertionResult sameCertificate(const OptimalityCertificate& a, const OptimalityCertificate& b) {
  bool same = a.dualsUnique == b.dualsUnique && a.holds == b.holds && sameBits(a.total, b.total) &&
              sameBits(a.dualityGap, b.dualityGap);
  for (NutrientForm form : nutrientForms) same = same && sameBits(a.duals[form], b.duals[form]);
  for (size_t c = 0; c < a.quantity.size(); ++c)
    same = same && sameBits(a.quantity[c], b.quantity[c]) && sameBits(a.reducedCost[c], b.reducedCost[c]);
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "holds " << a.holds << " / " << b.holds << ", total " << a.total << " / "
                                       << b.total << ", gap " << a.dualityGap << " / " << b.dualityGap;
}

OptimalityCertificate inHalves(const BasisCertificate& basis, const FormulationProblem& problem,
                               const TableauAnswer& answer) {
  OptimalityCertificate certificate;
  certificate.total = 12.5;  // every field is written, whatever was there
  certificate.holds = true;
  certifyTargets(basis, problem, answer, certificate);
  return certificate;
}

int signsOf(const FormulationProblem& problem) {
  int signs = 0;
  for (NutrientForm form : nutrientForms)
    if (problem.target[form] < 0) signs |= 1 << int(form);
  return signs;
}

TableauAnswer answerOfResult(const SolveResult& result) {
  TableauAnswer answer;
  answer.equalityRows = result.pass == 1 ? nutrientFormCount : 0;
  for (int r = 1; r <= nutrientFormCount; ++r) {
    answer.basis[size_t(r)] = result.tableau.basis(r);
    answer.rhs[size_t(r)] = double(result.tableau.rhs(r));
  }
  answer.costRowRhs = double(result.tableau.costRowRhs());
  return answer;
}

TEST(BasisCertificate, HalvesGiveTheSolversCertificatesBitForBit) {
  using MakeProblem = FormulationProblem (*)(uint32_t);
  const MakeProblem makers[] = {random_problems::realisticProblem, random_problems::negativeTargetProblem,
                                random_problems::harderProblem, random_problems::hundredCandidateProblem};
  long compared = 0, holding = 0, bases = 0;
  for (size_t kind = 0; kind < std::size(makers); ++kind) {
    for (int k = 1; k <= 12; ++k) {
      FormulationProblem problem = makers[kind](uint32_t(4409 * k + int(kind)));
      std::map<std::tuple<std::array<int, nutrientFormCount + 1>, int, int>, BasisCertificate> made;
      for (int line = 1; line <= 400; ++line) {
        const FormulationProblem targets = makers[kind](uint32_t(700000 * k + line));
        problem.target = targets.target;
        const SolveResult result = solveLeastCost(problem);
        if (result.outcome != SolveOutcome::Optimal) continue;
        const TableauAnswer answer = answerOfResult(result);
        const auto key = std::make_tuple(answer.basis, answer.equalityRows, signsOf(problem));
        auto basis = made.find(key);
        if (basis == made.end()) basis = made.emplace(key, certifyBasis(problem, answer)).first;
        const OptimalityCertificate whole = certifyOptimality(problem, answer);
        ASSERT_TRUE(sameCertificate(inHalves(basis->second, problem, answer), whole))
            << kind << " " << k << " " << line;
        ++compared;
        holding += whole.holds;
      }
      bases += long(made.size());
    }
  }
  std::printf("%ld answers on %ld bases equal, %ld of them holding\n", compared, bases, holding);
  EXPECT_GT(holding, compared / 2);
}

TEST(BasisCertificate, DrawnBasesAndRightHandSidesGiveTheSameCertificate) {
  random_problems::Draw draw(2027);
  long compared = 0, agreeing = 0, factored = 0, unfactored = 0;
  for (int k = 1; k <= 300; ++k) {
    FormulationProblem problem =
        (k % 2 ? random_problems::realisticProblem : random_problems::harderProblem)(uint32_t(k));
    const int n = problem.candidateCount;
    // The basis a solve ends on, one of its columns replaced by any from
    // beyond the artificials down to 0 (a repeat makes it singular), or the
    // pass changed under it.
    const SolveResult solved = solveLeastCost(problem);
    TableauAnswer first = answerOfResult(solved);
    if (draw.chance(20)) first.equalityRows = nutrientFormCount - first.equalityRows;
    if (draw.chance(60))
      first.basis[size_t(draw.between(1, nutrientFormCount))] = draw.between(0, n + 2 * nutrientFormCount + 1);
    const BasisCertificate basis = certifyBasis(problem, first);
    (basis.factored ? factored : unfactored) += 1;
    const int signs = signsOf(problem);
    for (int line = 0; line < 40; ++line) {
      const FormulationProblem drawn = random_problems::harderProblem(uint32_t(90000 * k + line));
      for (NutrientForm form : nutrientForms) {
        int16_t target = drawn.target[form];
        if ((target < 0) != bool(signs & (1 << int(form)))) target = int16_t(-target - 1);  // the same signs
        problem.target[form] = target;
      }
      TableauAnswer answer = first;
      // Right-hand sides at the basis' own quantities (from the whole
      // certificate), off by a little or a lot, or not a number.
      const OptimalityCertificate exact = certifyOptimality(problem, first);
      for (int r = 1; r <= nutrientFormCount; ++r) {
        const int c = answer.basis[size_t(r)];
        const double x = c >= 1 && c <= n ? exact.quantity[size_t(c)] : 0.0;
        const int how = draw.between(1, 10);
        answer.rhs[size_t(r)] = how <= 6   ? x
                                : how <= 8 ? x * (1.0 + draw.between(-100, 100) * 1e-6)
                                : how == 9 ? x + draw.between(-50, 50)
                                           : std::numeric_limits<double>::quiet_NaN();
      }
      answer.costRowRhs = draw.chance(80) ? -exact.total : draw.between(-1000, 0);
      const OptimalityCertificate whole = certifyOptimality(problem, answer);
      ASSERT_TRUE(sameCertificate(inHalves(basis, problem, answer), whole)) << k << " " << line;
      ++compared;
      // Drawn bases are seldom the cheapest: what is tried here is the
      // quantities' agreement, the totals and the gaps, right or wrong.
      agreeing += whole.dualsUnique;
    }
  }
  std::printf("%ld drawn answers equal: %ld bases solved, %ld singular or no basis, %ld unique duals\n", compared,
              factored, unfactored, agreeing);
  EXPECT_GT(factored, 30);
  EXPECT_GT(unfactored, 30);
}

}  // namespace
