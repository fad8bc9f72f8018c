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
  digest.add(uint64_t(result.rhsColumn));
  for (int r = 1; r <= 7; ++r) {
    digest.add(uint64_t(result.basis(r)));
    digest.add(result.rhs(r));
  }
  digest.add(result.costRowRhs());
}

// Every cell of rows 1..9 and columns 1..RC, the basis and how the method ended.
template <typename Cell>
void addTableau(Digest& digest, const FormulationProblem& problem, simplex::RoundOffPolicy policy) {
  SimplexTableau<Cell> t;
  const simplex::MethodRun run = simplex::runTwoPhase(problem, t, policy);
  digest.add(uint64_t(run.end));
  digest.add(uint64_t(run.pass));
  digest.add(uint64_t(run.pivots));
  digest.add(uint64_t(run.blockedColumns));
  for (int r = 1; r <= 7; ++r) digest.add(uint64_t(t.basis[r]));
  for (int r = 1; r <= simplex::costRow; ++r)
    for (int c = 1; c <= t.rhsColumn; ++c) digest.add(t.at(r, c));
}

template <typename MakeProblem>
uint64_t viewDigest(MakeProblem make) {
  Digest digest;
  for (uint32_t seed = 1; seed <= problemsPerKind; ++seed) addView(digest, solveLeastCost(make(seed)));
  return digest.value;
}

template <typename MakeProblem>
uint64_t tableauDigest(MakeProblem make) {
  Digest digest;
  for (uint32_t seed = 1; seed <= problemsPerKind; ++seed) {
    const FormulationProblem problem = make(seed);
    addTableau<float>(digest, problem, simplex::RoundOffPolicy::Report);
    addTableau<double>(digest, problem, simplex::RoundOffPolicy::Tolerate);
  }
  return digest.value;
}

TEST(ResultBits, RealisticProblemsGiveTheRecordedViews) {
  EXPECT_EQ(viewDigest(random_problems::realisticProblem), 0x69352E76004F0218ull);
}

TEST(ResultBits, HarderProblemsGiveTheRecordedViews) {
  EXPECT_EQ(viewDigest(random_problems::harderProblem), 0xE6E77420A03052CCull);
}

TEST(ResultBits, RealisticProblemsLeaveTheRecordedTableaux) {
  EXPECT_EQ(tableauDigest(random_problems::realisticProblem), 0x06BA540B6B8D77A2ull);
}

TEST(ResultBits, HarderProblemsLeaveTheRecordedTableaux) {
  EXPECT_EQ(tableauDigest(random_problems::harderProblem), 0xBC1DD72B8AA8004Aull);
}

}  // namespace
