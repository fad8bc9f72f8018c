// Pins the solver's digits bit for bit.  The method's answers depend on every
// rounding of every cell, so a faster pivot or a reordered loop that changes a
// single bit anywhere shows up here, even where the answer would still pass
// the check against the problem.  The expected values were taken from the
// straightforward loops over every row and column; they may change only with
// a deliberate change of the method itself.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "formulation/simplex_method.h"
#include "formulation/simplex_solver.h"
#include "tests/formulation/random_problems.h"

namespace {

constexpr uint32_t problemsPerKind = 2000;

// 64-bit FNV-1a over whole numbers, fed one at a time.
struct Digest {
  uint64_t value = 0xCBF29CE484222325ull;
  void add(uint64_t word) {
    for (int byte = 0; byte < 8; ++byte) {
      value ^= (word >> (8 * byte)) & 0xFF;
      value *= 0x100000001B3ull;
    }
  }
  void add(float cell) { add(uint64_t{std::bit_cast<uint32_t>(cell)}); }
  void add(double cell) { add(std::bit_cast<uint64_t>(cell)); }
};

void addView(Digest& digest, const SolveResult& result) {
  digest.add(uint64_t(result.outcome));
  digest.add(uint64_t(result.pass));
  digest.add(uint64_t(result.widerCells));
  digest.add(uint64_t(result.tableau.rhsColumn));
  for (int r = 1; r <= 7; ++r) {
    digest.add(uint64_t(result.tableau.basis(r)));
    digest.add(result.tableau.rhs(r));
  }
  digest.add(result.tableau.costRowRhs());
}

// The cells the method keeps up to date to its end, the basis and how the
// method ended.  Kept: the constraint rows and the cost row, in the columns of
// the candidates, the surplus variables and RC.  Not kept: the artificial
// columns (never chosen, never read) and the phase-one row once its phase is
// over, which the method leaves as they stand.
template <typename Cell>
void addTableau(Digest& digest, const FormulationProblem& problem, simplex::RoundOffPolicy policy) {
  SimplexTableau<Cell> t;
  const simplex::MethodRun run = simplex::runTwoPhase(problem, t, policy);
  digest.add(uint64_t(run.end));
  digest.add(uint64_t(run.pass));
  digest.add(uint64_t(run.pivots));
  digest.add(uint64_t(run.blockedColumns));
  for (int r = 1; r <= 7; ++r) digest.add(uint64_t(t.basis[r]));
  for (int r = 1; r <= simplex::costRow; ++r) {
    if (r == simplex::phaseOneRow) continue;
    for (int c = 1; c <= t.lastNonArtificial; ++c) digest.add(t.at(r, c));
    digest.add(t.at(r, t.rhsColumn));
  }
}

// The duals, reduced costs and verdict of every optimal answer's certificate.
void addCertificate(Digest& digest, const SolveResult& result) {
  if (result.outcome != SolveOutcome::Optimal) return;
  for (double dual : result.certificate.duals) digest.add(dual);
  for (int c = 1; c <= result.candidateCount; ++c) digest.add(result.certificate.reducedCost[size_t(c)]);
  digest.add(uint64_t(result.certificate.holds));
}

template <typename MakeProblem>
uint64_t viewDigest(MakeProblem make) {
  Digest digest;
  for (uint32_t seed = 1; seed <= problemsPerKind; ++seed) addView(digest, solveLeastCost(make(seed)));
  return digest.value;
}

template <typename MakeProblem>
uint64_t certificateDigest(MakeProblem make) {
  Digest digest;
  for (uint32_t seed = 1; seed <= problemsPerKind; ++seed) addCertificate(digest, solveLeastCost(make(seed)));
  return digest.value;
}

template <typename Cell, typename MakeProblem>
uint64_t tableauDigest(MakeProblem make, simplex::RoundOffPolicy policy) {
  Digest digest;
  for (uint32_t seed = 1; seed <= problemsPerKind; ++seed) addTableau<Cell>(digest, make(seed), policy);
  return digest.value;
}

// The views changed last when answers began to need an optimality
// certificate and the double cells began to flush at 1e-12: of the 2,000
// realistic problems 3 float answers failed their certificate and were solved
// again in double (totals within 1e-7); of the harder ones 27 failed it and 16
// double-cell answers changed by the flush (6 of them no longer refused).
// Then strong duality joined the certificate: float answers whose total was
// more than 1e-6 from the worth of the targets at their duals are solved
// again in double.  That changed 1 realistic answer (total 1.2e-6 off), 205
// harder ones and 210 hard ones (up to 9.9e-5 off); every outcome and pass
// stayed, and the mix's own total replaced no double answer's.
TEST(ResultBits, RealisticProblemsGiveTheRecordedViews) {
  EXPECT_EQ(viewDigest(random_problems::realisticProblem), 0xC6E98AE01307D9B9ull);
}

TEST(ResultBits, HarderProblemsGiveTheRecordedViews) {
  EXPECT_EQ(viewDigest(random_problems::harderProblem), 0x40A1927C60240F6ull);
}

// Recorded with the zeros of duals and reduced costs all +0.
TEST(ResultBits, OptimalAnswersCarryTheRecordedCertificates) {
  EXPECT_EQ(certificateDigest(random_problems::realisticProblem), 0x4EF02F7DEE3A55E5ull);
  EXPECT_EQ(certificateDigest(random_problems::hardProblem), 0x5C894FA22BEA39CBull);
}

// Full catalogues of 100 candidates, where most answers are found again in
// double cells, and catalogues with targets below 0: recorded from the method
// as it stood when the solver's speed work began, so that none of it moves a
// bit where the sets above are thin.
TEST(ResultBits, FullCataloguesAndNegativeTargetsGiveTheRecordedBits) {
  EXPECT_EQ(viewDigest(random_problems::hundredCandidateProblem), 0x6AABBB9C2548BDB8ull);
  EXPECT_EQ(certificateDigest(random_problems::hundredCandidateProblem), 0xD57EFA39C0623A40ull);
  EXPECT_EQ(viewDigest(random_problems::negativeTargetProblem), 0x92AF1883806C3633ull);
  EXPECT_EQ(tableauDigest<float>(random_problems::hundredCandidateProblem, simplex::RoundOffPolicy::Report),
            0x784F02D3EA5756FDull);
  EXPECT_EQ(tableauDigest<double>(random_problems::hundredCandidateProblem, simplex::RoundOffPolicy::Tolerate),
            0x14F3B0219C87004ull);
}

// The float tableaux are those of the first method, the double ones those of
// the 1e-12 flush; both were recorded before the method began to skip the
// cells it does not keep.
TEST(ResultBits, RealisticProblemsLeaveTheRecordedTableaux) {
  EXPECT_EQ(tableauDigest<float>(random_problems::realisticProblem, simplex::RoundOffPolicy::Report),
            0x1CCFD8369C51F7B3ull);
  EXPECT_EQ(tableauDigest<double>(random_problems::realisticProblem, simplex::RoundOffPolicy::Tolerate),
            0x21426B0B11766F1Full);
}

TEST(ResultBits, HarderProblemsLeaveTheRecordedTableaux) {
  EXPECT_EQ(tableauDigest<float>(random_problems::harderProblem, simplex::RoundOffPolicy::Report),
            0x80279ECE3082D0FDull);
  EXPECT_EQ(tableauDigest<double>(random_problems::harderProblem, simplex::RoundOffPolicy::Tolerate),
            0x75AF216799E6057Cull);
}

}  // namespace
